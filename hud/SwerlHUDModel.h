#pragma once

#include "look/Spring.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <chrono>
#include <optional>

// What the switch display shows. Each setter stores an equal value silently and notifies only a change
// (a colour list compares element by element). Main thread only.
class SwerlHUDModel : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, swerling, done };
    Q_ENUM(Phase)

    explicit SwerlHUDModel(QObject* parent = nullptr);

    Phase phase() const { return m_phase; }
    const QString& title() const { return m_title; }
    const QString& symbol() const { return m_symbol; }
    const QList<QColor>& tint() const { return m_tint; }
    bool ok() const { return m_ok; }
    const std::optional<QString>& note() const { return m_note; }
    // On the platform's monotonic clock: where the line's animation starts.
    std::chrono::nanoseconds startedAt() const { return m_startedAt; }
    QSize size() const { return m_size; }

    void setPhase(Phase phase);
    void setTitle(const QString& title);
    void setSymbol(const QString& symbol);
    void setTint(const QList<QColor>& tint);
    void setOk(bool ok);
    void setNote(const std::optional<QString>& note);
    void setStartedAt(std::chrono::nanoseconds startedAt);
    void setSize(QSize size);

    // Work started: shows `title` with `symbol` in `tint`, a fresh line, no outcome yet.
    void begin(const QString& title, const QString& symbol, const QList<QColor>& tint);
    // Work ended with `ok` and, when there was a problem, its text.
    void end(bool ok, const std::optional<QString>& note);

    // The spring a view animates a change into `phase` with; none means at once.
    static std::optional<Spring> springInto(Phase phase);

signals:
    // `from` is the phase before the change.
    void phaseChanged(SwerlHUDModel::Phase phase, SwerlHUDModel::Phase from);
    void titleChanged();
    void symbolChanged();
    void tintChanged();
    void okChanged();
    void noteChanged();
    void startedAtChanged();
    void sizeChanged();

private:
    Phase m_phase = Phase::idle;
    QString m_title;
    QString m_symbol;
    QList<QColor> m_tint;
    bool m_ok = true;
    std::optional<QString> m_note;
    std::chrono::nanoseconds m_startedAt{0};
    QSize m_size;
};
