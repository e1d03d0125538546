#pragma once

#include "engine/DockMode.h"
#include "platform/Clock.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUuid>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class DockEngine;
class ModeStore;
class SwerlDisplay;

// Runs every rewrite of the Dock, one at a time: mode switches, the application of one hidden Dock
// preference, and the return to the Default at quit. A request that comes while one runs is refused
// without a trace. One controller for the whole run, on the main thread.
class SwerlController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isSwerling READ isSwerling NOTIFY isSwerlingChanged)
    Q_PROPERTY(std::optional<QString> lastProblem READ lastProblem NOTIFY lastProblemChanged)

public:
    static inline const QString defaultTitle = QStringLiteral("Default");
    static inline const QString tweakSymbol = QStringLiteral("slider.horizontal.3");
    static inline const QString missingPrefix = QStringLiteral("No encontré: ");
    static inline const QString unconfirmedProblem =
        QStringLiteral("El Dock tardó en tomar el cambio. Revisa que se vea bien.");
    // A switch to the Default with no Default to write leaves the Dock as it is rather than empty it.
    static inline const QString noDefaultProblem =
        QStringLiteral("No hay un Default guardado; dejé el Dock como estaba.");
    // The first switch away from a Dock that cannot be read keeps it: there would be no Default to return to.
    static inline const QString unreadableDockProblem =
        QStringLiteral("No pude leer tu Dock para guardarlo como Default; lo dejé como estaba.");
    // The Dock could be read but its copy as the Default could not be written (a full disk, say).
    static inline const QString defaultNotSavedProblem =
        QStringLiteral("No pude guardar tu Dock como Default; lo dejé como estaba.");
    // A switch whose list never reached the Dock's preferences; missing applications may follow.
    static inline const QString notWrittenProblem =
        QStringLiteral("No pude escribir en las preferencias del Dock; lo dejé como estaba.");
    // What the display notes when a hidden preference could not be stored.
    static inline const QString tweakNotWrittenProblem =
        QStringLiteral("No pude guardar el cambio en las preferencias del Dock.");

    // None is owned. `dock` and `clock` outlive the controller, `store` its work; `hud` may be null (no
    // display) and must outlive the controller when it is not. Installs `dock`'s settle observer, which
    // feeds the store's known tiles for as long as the store lives, replacing any observer set before.
    SwerlController(DockEngine& dock, platform::Clock& clock, ModeStore* store, SwerlDisplay* hud,
                    QObject* parent = nullptr);

    ModeStore* store() const { return m_store; }
    SwerlDisplay* hud() const { return m_hud; }
    bool isSwerling() const { return m_isSwerling; }
    // The problem of the most recent switch; kept until the next switch starts.
    const std::optional<QString>& lastProblem() const { return m_lastProblem; }

    // Switches the Dock to a mode, or to the Default for none. Refused while a switch runs and when the
    // target is already the active mode; reapplyCurrentMode() writes the active mode again. The outcome
    // shows in the store, lastProblem and the display. A list that never reached the Dock's preferences
    // records nothing: the active mode stays as it was.
    QCoro::Task<> swerl(std::optional<QUuid> target);
    // Writes the active mode into the Dock again; nothing in the Default, and nothing while a switch or a
    // tweak runs. A re-apply that is refused or fails leaves the active mode as it was.
    QCoro::Task<> reapplyCurrentMode();
    // Runs `write` (which sets one hidden preference of the Dock, and answers whether it was stored or left
    // pending) between the end of any settle window and a restart of the Dock, with `title` on the display.
    // Refused, without calling `write`, while busy. When the write or the synchronisation after it fails,
    // the Dock is not restarted and the display ends as failed with tweakNotWrittenProblem; when no new
    // Dock comes, it ends as failed with unconfirmedProblem.
    QCoro::Task<> applyTweak(std::function<bool()> write, QString title);
    // Blocking: writes the Default back and signals the Dock, when restoreOnQuit is on, a mode is active
    // and a Default exists. For the quit and power-off paths only. When the Default cannot be stored, the
    // Dock is not signalled and the mode stays active in the store.
    void restoreDefault();

signals:
    void isSwerlingChanged();
    void lastProblemChanged();

private:
    // A switch; `again` writes the target even when it is the active mode.
    QCoro::Task<> switchTo(std::optional<QUuid> target, bool again);
    void setSwerling(bool busy);
    void setLastProblem(const std::optional<QString>& problem);
    void show(const QString& title, const QString& symbol, const QList<QColor>& tint);
    void finish(bool ok);
    // Ends a switch that changed nothing, with `problem`.
    void refuse(const QString& problem);

    DockEngine& m_dock;
    platform::Clock& m_clock;
    QPointer<ModeStore> m_store;
    SwerlDisplay* m_hud;
    bool m_isSwerling = false;
    std::optional<QString> m_lastProblem;
};
