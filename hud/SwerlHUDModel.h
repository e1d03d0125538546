#pragma once

#include "look/Spring.h"
#include "platform/Clock.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>
#include <chrono>
#include <optional>

// The switch display's sizes and times: the model sizes its window by them, the view lays its card out.
namespace Metrics::hud {
inline constexpr int height = 190;
inline constexpr int initialWidth = 800;
// A screen whose usable area ends more than this above its bottom edge keeps a band for the Dock.
inline constexpr int reservedBandTolerance = 1;
inline constexpr qreal trailHeight = 90;
inline constexpr qreal trailBottom = 22;
inline constexpr qreal cardBottom = 116;
inline constexpr qreal cardMaxWidth = 460;
inline constexpr qreal cardSpacing = 10;
inline constexpr qreal cardPadLeading = 8;
inline constexpr qreal cardPadTrailing = 18;
inline constexpr qreal cardPadVertical = 8;
inline constexpr qreal cardTintOpacity = 0.12;
inline constexpr qreal cardShadowOpacity = 0.35;
inline constexpr qreal cardShadowRadius = 20;
inline constexpr qreal cardShadowOffsetY = 6;
// The display floats over whatever the desktop shows; a dark layer under its glass keeps the light text
// readable, as the dark scheme's glass does.
inline constexpr qreal cardUnderlayOpacity = 0.72;
inline constexpr qreal cardEnterScale = 0.9;
inline constexpr qreal cardEnterOffset = 24;
inline constexpr qreal glyphSize = 28;
inline constexpr qreal glyphSymbolSize = 13;
inline constexpr qreal glyphDoneScale = 1.12;
// A replaced symbol shrinks to this while it fades out; the new one grows from it.
inline constexpr qreal symbolSwapScale = 0.6;
inline constexpr qreal titleSize = 14;
inline constexpr qreal statusSize = 11;
inline constexpr qreal statusOpacity = 0.65;
inline constexpr int statusMaxLines = 2;
inline constexpr qreal textSpacing = 1;
inline constexpr std::chrono::milliseconds hideDelay{1100};
inline constexpr std::chrono::milliseconds hideDelayWithNote{2600};
inline constexpr std::chrono::milliseconds fadeDuration{350};
inline constexpr std::chrono::milliseconds fadeFrame{17};
} // namespace Metrics::hud

// What the switch display shows. Each setter stores an equal value silently and notifies only a change
// (a colour list compares element by element). Main thread only.
class SwerlHUDModel : public QObject {
    Q_OBJECT
public:
    enum class Phase { idle, swerling, done };
    Q_ENUM(Phase)

    // `clock` times each switch from its start; it outlives the model.
    explicit SwerlHUDModel(platform::Clock& clock, QObject* parent = nullptr);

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
    platform::Clock& m_clock;
    Phase m_phase = Phase::idle;
    QString m_title;
    QString m_symbol;
    QList<QColor> m_tint;
    bool m_ok = true;
    std::optional<QString> m_note;
    std::chrono::nanoseconds m_startedAt{0};
    QSize m_size;
};
