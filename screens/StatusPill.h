#pragma once

#include "engine/DockMode.h"
#include "look/SpringAnimation.h"
#include "platform/Timeline.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <vector>

class ScreenServices;

namespace Metrics::statusPill {
inline constexpr qreal textSize = 13;
inline constexpr qreal spacing = 8;
inline constexpr qreal dotSize = 8;
inline constexpr qreal ringWidth = 2;
inline constexpr qreal ringScale = 2.4;   // at the end of a pulse
inline constexpr qreal ringOpacity = 0.8; // at the start of a pulse
inline constexpr int pulseMs = 1600;
// The least change of the ring worth drawing: device pixels of its size, and opacity.
inline constexpr qreal ringRedrawPixels = 0.25;
inline constexpr qreal ringRedrawOpacity = 0.01;
inline constexpr qreal insetHorizontal = 14;
inline constexpr qreal insetVertical = 8;
inline constexpr qreal glassTintOpacity = 0.12;
// How near the capsule's edge text that runs into the trailing inset has faded out entirely.
inline constexpr qreal edgeFadeEnd = 4;
inline constexpr int suffixRefreshMs = 1000;
} // namespace Metrics::statusPill

// What the pill says, worked out from the model alone.
namespace StatusPillText {

// A piece of the line, bold or regular.
struct Run {
    QString text;
    bool bold = false;
    friend bool operator==(const Run&, const Run&) = default;
};

inline const QString swerlingText = QStringLiteral("Cambiando el Dock…");

// The pill's colour: lilac in the Default (and for an active id that names no mode), else the first
// colour of the active mode's tint.
QColor color(const std::optional<DockMode>& activeMode);
// The line: the switch running, else "Ahora: " with the Dock's state in bold. A mode's name is a value
// inside the bold part, never read as markup.
QList<Run> runs(bool isSwerling, const std::optional<DockMode>& activeMode);
QString plainText(const QList<Run>& runs);
// "· hace " and how long ago the last switch ended; none before the first switch and while one runs.
std::optional<QString> suffix(bool isSwerling, const std::optional<QDateTime>& lastSwerlAt,
                              const QDateTime& now);
// A duration in its two largest units, as a relative date reads: "5 s", "3 min, 12 s", "2 h, 5 min",
// "4 d, 1 h". Negative durations (a clock set back) read as 0 s.
QString elapsed(qint64 seconds);

} // namespace StatusPillText

// One line on tinted glass saying which Dock is in place, or that a switch is running, after a dot that
// keeps sending out a ring; once a switch has happened, how long ago. It follows the store and the
// switch controller by itself.
class StatusPill : public QWidget {
    Q_OBJECT
public:
    explicit StatusPill(ScreenServices& services, QWidget* parent = nullptr);

    const QList<StatusPillText::Run>& runs() const { return m_runs; }
    const std::optional<QString>& suffix() const { return m_suffix; }
    QColor color() const;
    // The ring's progress through its pulse, 0 to 1.
    qreal pulse() const;
    bool isPulsing() const { return m_pulse.isRunning(); }
    // The area the ring reaches at its largest, in the pill's coordinates.
    QRect ringBounds() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    // What the picture of the pill without its ring shows; drawn again only when any of it changes.
    struct Still {
        QSize size;
        qreal dpr = 0;
        QColor color;
        QColor primary;
        QColor secondary;
        qreal change = 0;
        QList<StatusPillText::Run> runs;
        std::optional<QString> suffix;
        // Only while the change fades them out.
        QList<StatusPillText::Run> previousRuns;
        std::optional<QString> previousSuffix;
        friend bool operator==(const Still&, const Still&) = default;
    };

    QRectF dotRect() const;
    Still stillNow(qreal dpr) const;
    const QImage& still(qreal dpr);
    // The ring at step `step` of the pulse's grid, over ringBounds().
    const QImage& ring(int step, qreal dpr);
    int ringSteps(qreal dpr) const;
    void ringMoved();
    void refresh();
    void refreshSuffix();
    // The width the row needs now; the pill springs to it whenever its text or suffix changes.
    qreal naturalWidth() const;
    void followWidth();
    qreal rowWidth(const QList<StatusPillText::Run>& runs, const std::optional<QString>& suffix) const;
    void paintRow(QPainter& painter, const QList<StatusPillText::Run>& runs,
                  const std::optional<QString>& suffix, qreal opacity) const;

    ScreenServices& m_services;
    QList<StatusPillText::Run> m_runs;
    std::optional<QString> m_suffix;
    QColor m_color;
    // What the pill showed before its last change, faded out as `m_change` runs to 1.
    QList<StatusPillText::Run> m_previousRuns;
    std::optional<QString> m_previousSuffix;
    QColor m_previousColor;
    SpringAnimation m_change;
    SpringAnimation m_width;
    platform::Timeline m_pulse;
    QTimer m_suffixTimer{this};
    QImage m_still;
    Still m_stillShown;
    // The ring's pictures along the pulse's steps, for one colour and pixel ratio, and the pulse as shown.
    std::vector<QImage> m_rings;
    QColor m_ringsColor;
    qreal m_ringsRatio = 0;
    QPointF m_ringsCentre;
    qreal m_ringShown = 0;
};
