#pragma once

#include "engine/SwerlDisplay.h"
#include "hud/SwerlHUDModel.h"
#include "platform/Clock.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace platform {
class Desktop;
}

class QScreen;
class QWidget;
class SwerlHUDView;
class WindowForm;

// A screen's whole area and the part of it windows may use.
struct ScreenFrames {
    QRect frame;
    QRect available;
};

// The screen the display goes on: the first that keeps a band at its bottom edge (the one with the Dock
// at the bottom), else the first screen; none when there are no screens.
std::optional<qsizetype> dockScreenIndex(const QList<ScreenFrames>& screens);
// The display's band: the full width of the screen, 190 high, lying on its bottom edge (over the Dock).
QRect hudBand(const QRect& screenFrame);
// The pause between the end of the work and the fade: longer when there is a note to read.
platform::Millis hideDelay(bool withNote);
// The panel's opacity `elapsed` into its fade.
qreal fadeOpacity(platform::Millis elapsed);

// The floating switch display: a frameless, always-on-top window that never takes focus and lets every
// click through, in a band over the Dock. The switch controller is its only caller.
//
// show() brings it up for new work (cancelling a pending hide); finish() shows the outcome and, after a
// pause, fades it out and hides it. Waiting runs on the platform clock, so tests drive it in virtual time.
class SwerlHUD : public QObject, public SwerlDisplay {
    Q_OBJECT
public:
    // `clock` times the display's pause and fade; `desktop` (none: no X desktop) is the one its window shows
    // on. Both outlive the display.
    SwerlHUD(platform::Clock& clock, platform::Desktop* desktop, QObject* parent = nullptr);
    ~SwerlHUD() override;

    void show(const QString& title, const QString& symbol, const QList<QColor>& tint) override;
    void finish(bool ok, const QString& note) override;

    // The screen the panel goes on, or null when the system reports none.
    static QScreen* dockScreen();

    SwerlHUDModel& model() { return m_model; }
    // Made on the first show and kept for the whole run; null before.
    QWidget* panel() const { return m_panel.get(); }
    SwerlHUDView* view() const { return m_view; }
    // The panel's form on the desktop; null before the first show.
    WindowForm* form() const { return m_form; }
    // 1 while up, down to 0 through the fade.
    qreal alpha() const;

private:
    void createPanel();
    static QCoro::Task<> hideLater(QPointer<SwerlHUD> hud, quint64 generation, bool withNote);

    platform::Clock& m_clock;
    platform::Desktop* m_desktop;
    std::unique_ptr<QWidget> m_panel;
    SwerlHUDView* m_view = nullptr;
    WindowForm* m_form = nullptr;
    SwerlHUDModel m_model;
    // A show moves this on; a pending hide that finds it moved was cancelled.
    quint64 m_generation = 0;
    // The latest hide; one stored before is replaced, not cancelled, and runs to its end.
    std::optional<QCoro::Task<>> m_hideTask;
};
