/*
 * Holds what the switch display shows and signals its changes. begin() fills in a new switch and
 * end() its outcome; both set the phase last, so a slot on phaseChanged already reads the matching
 * title, result and note. The setters stay silent when the value is unchanged, so showing the same
 * title again causes no titleChanged.
 */
#include "hud/SwerlHUDModel.h"

#include "engine/Brand.h"
#include "look/Theme.h"
#include "platform/MainThread.h"

SwerlHUDModel::SwerlHUDModel(platform::Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_symbol(Brand::defaultSymbol), m_tint(Theme::brandPair),
      m_startedAt(clock.now()), m_size(Metrics::hud::initialWidth, Metrics::hud::height) {}

void SwerlHUDModel::setPhase(Phase phase) {
    if (m_phase == phase) return;
    // Kept because the field already holds the new phase when the signal, which carries both, goes
    // out.
    const Phase from = m_phase;
    m_phase = phase;
    emit phaseChanged(phase, from);
}

void SwerlHUDModel::setTitle(const QString& title) {
    if (m_title == title) return;
    m_title = title;
    emit titleChanged();
}

void SwerlHUDModel::setSymbol(const QString& symbol) {
    if (m_symbol == symbol) return;
    m_symbol = symbol;
    emit symbolChanged();
}

void SwerlHUDModel::setTint(const QList<QColor>& tint) {
    if (m_tint == tint) return;
    m_tint = tint;
    emit tintChanged();
}

void SwerlHUDModel::setOk(bool ok) {
    if (m_ok == ok) return;
    m_ok = ok;
    emit okChanged();
}

// No note and an empty note are different values here, so going from one to the other signals.
void SwerlHUDModel::setNote(const std::optional<QString>& note) {
    if (m_note == note) return;
    m_note = note;
    emit noteChanged();
}

void SwerlHUDModel::setStartedAt(std::chrono::nanoseconds startedAt) {
    if (m_startedAt == startedAt) return;
    m_startedAt = startedAt;
    emit startedAtChanged();
}

void SwerlHUDModel::setSize(QSize size) {
    if (m_size == size) return;
    m_size = size;
    emit sizeChanged();
}

void SwerlHUDModel::begin(const QString& title, const QString& symbol, const QList<QColor>& tint) {
    QUORVANE_ASSERT_MAIN_THREAD();
    setTitle(title);
    setSymbol(symbol);
    // The glyph, the line and the card all take colours from the tint; none given falls back to the brand's.
    setTint(tint.isEmpty() ? Theme::brandPair : tint);
    setOk(true);
    setNote(std::nullopt);
    // A second begin() while still swerling emits no phaseChanged; the new start time is what
    // marks the restart.
    setStartedAt(m_clock.now());
    setPhase(Phase::swerling);
}

void SwerlHUDModel::end(bool ok, const std::optional<QString>& note) {
    QUORVANE_ASSERT_MAIN_THREAD();
    setOk(ok);
    setNote(note);
    setPhase(Phase::done);
}

std::optional<Spring> SwerlHUDModel::springInto(Phase phase) {
    switch (phase) {
    case Phase::swerling:
        return Theme::smoothSpring;
    case Phase::done:
        return Theme::bouncySpring;
    case Phase::idle:
        break;
    }
    // Reached for idle, which is entered without a spring.
    return std::nullopt;
}
