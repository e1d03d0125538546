/*
 * Shows the current Dock state as a glass capsule with a coloured dot, a pulsing ring and a text
 * that may end in the time since the last switch. Store and controller signals lead to refresh(),
 * which rebuilds the text and colour and starts a cross-fade when they differ. Separate animations
 * drive the fade, the width and the ring. Painting copies cached pictures: still() redraws the
 * capsule when something it depends on changes, and ring() keeps one picture for each step of the
 * pulse.
 */
#include "screens/StatusPill.h"

#include "engine/ModeStore.h"
#include "engine/ModeTint.h"
#include "engine/SwerlController.h"
#include "look/Glass.h"
#include "look/Layer.h"
#include "look/Mix.h"
#include "look/Theme.h"
#include "platform/Clock.h"
#include "services/ScreenServices.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::statusPill;

namespace StatusPillText {

// Takes the first of the tint's colours, so a tint must have at least one.
QColor color(const std::optional<DockMode>& activeMode) {
    return activeMode ? ModeTints::colors(activeMode->tint).first() : Theme::lilac;
}

// A running switch hides the mode, even when one is active. The flag of each run makes it bold, so
// only the part after "Ahora: " stands out.
QList<Run> runs(bool isSwerling, const std::optional<DockMode>& activeMode) {
    if (isSwerling) return {{swerlingText, false}};
    const QString now = QStringLiteral("Ahora: ");
    if (!activeMode) return {{now, false}, {QStringLiteral("tu Dock Default"), true}};
    return {{now, false}, {QStringLiteral("Modo ") + activeMode->name, true}};
}

QString plainText(const QList<Run>& runs) {
    QString text;
    for (const Run& run : runs)
        text += run.text;
    return text;
}

std::optional<QString> suffix(bool isSwerling, const std::optional<QDateTime>& lastSwerlAt,
                              const QDateTime& now) {
    if (isSwerling || !lastSwerlAt) return std::nullopt;
    return QStringLiteral("· hace ") + elapsed(lastSwerlAt->secsTo(now));
}

// Gives the largest unit that fits and the one directly below it, dropping the rest: 3725 gives "1
// h, 2 min", and 86460 gives "1 d" because it holds no full hour beyond the day. A negative span,
// from a clock set back, counts as 0.
QString elapsed(qint64 seconds) {
    struct Unit {
        qint64 seconds;
        const char* name;
    };
    static constexpr Unit units[] = {{86400, "d"}, {3600, "h"}, {60, "min"}, {1, "s"}};
    const qint64 total = qMax<qint64>(0, seconds);
    for (std::size_t i = 0; i < std::size(units); ++i) {
        const Unit& unit = units[i];
        // The one-second unit is never skipped, so 0 gives "0 s".
        if (total < unit.seconds && unit.seconds > 1) continue;
        const qint64 count = total / unit.seconds;
        QString text = QStringLiteral("%1 %2").arg(count).arg(QLatin1String(unit.name));
        if (i + 1 < std::size(units)) {
            const Unit& next = units[i + 1];
            const qint64 rest = (total % unit.seconds) / next.seconds;
            if (rest > 0) text += QStringLiteral(", %1 %2").arg(rest).arg(QLatin1String(next.name));
        }
        return text;
    }
    return QStringLiteral("0 s");
}

} // namespace StatusPillText

namespace {

QFont runFont(bool bold) {
    return Theme::systemFont(m::textSize, bold ? QFont::Bold : QFont::Normal);
}

QFont suffixFont() {
    return Theme::systemFont(m::textSize);
}

} // namespace

StatusPill::StatusPill(ScreenServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_change(Theme::smoothSpring, this, 1),
      m_width(Theme::smoothSpring, this) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_pulse.setDuration(std::chrono::milliseconds(m::pulseMs));
    m_pulse.setEasingCurve(QEasingCurve::OutCubic);
    m_pulse.setLoopCount(-1);
    // Each step of the ring repaints the ring alone: the pill is see-through, so a wider update would
    // repaint everything under it as often.
    connect(&m_pulse, &platform::Timeline::changed, this, &StatusPill::ringMoved);
    connect(&m_change, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // sizeHint() reads the animated width, so the layout must be told at each step for the pill to
    // grow or shrink.
    connect(&m_width, &SpringAnimation::valueChanged, this, [this] {
        updateGeometry();
        update();
    });
    m_suffixTimer.setInterval(m::suffixRefreshMs);
    connect(&m_suffixTimer, &QTimer::timeout, this, &StatusPill::refreshSuffix);

    // Each of these signals runs the same refresh(), which reads everything anew, so their order
    // does not matter.
    ModeStore& store = services.store();
    connect(&store, &ModeStore::activeModeChanged, this, &StatusPill::refresh);
    connect(&store, &ModeStore::activeModeIDChanged, this, &StatusPill::refresh);
    connect(&store, &ModeStore::lastSwerlAtChanged, this, &StatusPill::refresh);
    connect(&services.swerler(), &SwerlController::isSwerlingChanged, this, &StatusPill::refresh);

    // The first state is set directly; going through refresh() would cross-fade from an empty row.
    const std::optional<DockMode> active = store.activeMode();
    const bool swerling = services.swerler().isSwerling();
    m_runs = StatusPillText::runs(swerling, active);
    m_color = StatusPillText::color(active);
    m_suffix = StatusPillText::suffix(swerling, store.lastSwerlAt(), m_services.clock().wallNow());
    setAccessibleName(StatusPillText::plainText(m_runs));
    m_width.jumpTo(naturalWidth());
}

void StatusPill::refresh() {
    const ModeStore& store = m_services.store();
    const std::optional<DockMode> active = store.activeMode();
    const bool swerling = m_services.swerler().isSwerling();
    const QList<StatusPillText::Run> runs = StatusPillText::runs(swerling, active);
    const QColor color = StatusPillText::color(active);
    const std::optional<QString> suffix =
        StatusPillText::suffix(swerling, store.lastSwerlAt(), m_services.clock().wallNow());
    // Only the presence of the suffix is compared. Its text counts on by itself, and a step from
    // "59 s" to "1 min" must not start a cross-fade.
    if (runs == m_runs && color == m_color && suffix.has_value() == m_suffix.has_value()) {
        m_suffix = suffix;
        followWidth();
        update();
        return;
    }
    // A change of text or colour cross-fades from what is drawn now.
    m_previousRuns = m_runs;
    m_previousSuffix = m_suffix;
    // Read before m_color and m_change are altered, since color() mixes from both. A change
    // halfway through a fade thus starts from the half-mixed colour on screen and does not jump.
    m_previousColor = this->color();
    m_runs = runs;
    m_color = color;
    m_suffix = suffix;
    setAccessibleName(StatusPillText::plainText(m_runs));
    m_change.jumpTo(0);
    m_change.animateTo(1);
    // A hidden pill leaves the timer to showEvent(). When the suffix goes away, the timer stops at
    // its next tick in refreshSuffix().
    if (isVisible() && m_suffix) m_suffixTimer.start();
    followWidth();
    update();
}

void StatusPill::refreshSuffix() {
    const ModeStore& store = m_services.store();
    m_suffix = StatusPillText::suffix(m_services.swerler().isSwerling(), store.lastSwerlAt(),
                                      m_services.clock().wallNow());
    if (!m_suffix) m_suffixTimer.stop();
    followWidth();
    update();
}

qreal StatusPill::naturalWidth() const {
    return rowWidth(m_runs, m_suffix) + 2 * m::insetHorizontal;
}

void StatusPill::followWidth() {
    // A suffix that counts on ("· hace 59 s", "· hace 1 min") changes the width as much as a new text.
    m_width.animateTo(naturalWidth());
}

// The value is bounded because a spring may pass its target, and a mix beyond 1 would leave the
// range between the two colours.
QColor StatusPill::color() const {
    const qreal t = qBound(0.0, m_change.value(), 1.0);
    return t >= 1 ? m_color : mix(m_previousColor, m_color, t);
}

qreal StatusPill::pulse() const {
    return isPulsing() ? m_pulse.progress() : 0;
}

// Must add up the same advances and gaps as paintRow(); a difference would cut the text or leave a
// gap at the end.
qreal StatusPill::rowWidth(const QList<StatusPillText::Run>& runs,
                           const std::optional<QString>& suffix) const {
    qreal width = m::dotSize + m::spacing;
    for (const StatusPillText::Run& run : runs)
        width += QFontMetricsF(runFont(run.bold)).horizontalAdvance(run.text);
    if (suffix) width += m::spacing + QFontMetricsF(suffixFont()).horizontalAdvance(*suffix);
    return width;
}

// The width is the animated one, not the natural one. The height follows the bold font, or the dot
// if that is taller, so it stays the same when the runs change.
QSize StatusPill::sizeHint() const {
    const qreal textHeight = qMax(QFontMetricsF(runFont(true)).height(), qreal(m::dotSize));
    return {qCeil(m_width.value()), qCeil(textHeight + 2 * m::insetVertical)};
}

void StatusPill::paintRow(QPainter& painter, const QList<StatusPillText::Run>& runs,
                          const std::optional<QString>& suffix, qreal opacity) const {
    if (opacity <= 0) return;
    painter.save();
    // Multiplied with the painter's own opacity, so a row fades within whatever is already set.
    painter.setOpacity(painter.opacity() * opacity);
    // While the pill springs wider than it was, the row is already at its new length: what lies past
    // the inset fades out towards the capsule's edge instead of being cut there.
    const auto pen = [this](const QColor& colour) {
        QLinearGradient fade(width() - m::insetHorizontal, 0, width() - m::edgeFadeEnd, 0);
        fade.setColorAt(0, colour);
        fade.setColorAt(1, Theme::withOpacity(colour, 0));
        return QPen(QBrush(fade), 1);
    };
    const qreal midY = height() / 2.0;
    qreal x = m::insetHorizontal + m::dotSize + m::spacing;
    painter.setPen(pen(Theme::primary(palette())));
    for (const StatusPillText::Run& run : runs) {
        const QFont font = runFont(run.bold);
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        // Centres the text box on the middle line: with an ascent of 12 and a descent of 4 the
        // baseline lies 4 below it, and the box reaches 8 either way.
        painter.drawText(QPointF(x, midY + (metrics.ascent() - metrics.descent()) / 2), run.text);
        x += metrics.horizontalAdvance(run.text);
    }
    if (suffix) {
        const QFont font = suffixFont();
        const QFontMetricsF metrics(font);
        painter.setFont(font);
        painter.setPen(pen(Theme::secondary(palette())));
        painter.drawText(QPointF(x + m::spacing, midY + (metrics.ascent() - metrics.descent()) / 2), *suffix);
    }
    painter.restore();
}

QRectF StatusPill::dotRect() const {
    return {m::insetHorizontal, (height() - m::dotSize) / 2.0, m::dotSize, m::dotSize};
}

// Does not depend on the pulse, so one rectangle serves as the area to repaint and as the size of
// each ring picture.
QRect StatusPill::ringBounds() const {
    // The ring at its largest, its stroke and the antialiased edge included.
    const qreal reach = m::dotSize * m::ringScale / 2 + m::ringWidth * m::ringScale / 2 + 1;
    const QPointF centre = dotRect().center();
    return QRectF(centre.x() - reach, centre.y() - reach, 2 * reach, 2 * reach).toAlignedRect();
}

int StatusPill::ringSteps(qreal dpr) const {
    // Steps of the pulse each as small as the least change of the ring worth drawing, by size or by
    // opacity, whichever comes first.
    const qreal bySize = m::ringRedrawPixels / (m::dotSize * (m::ringScale - 1) * dpr);
    const qreal byOpacity = m::ringRedrawOpacity / m::ringOpacity;
    return qCeil(1 / qMin(bySize, byOpacity));
}

void StatusPill::ringMoved() {
    // The ring is drawn at the nearest step of the pulse: a step it would not visibly change is left
    // out, and every picture of it along the pulse is drawn once.
    const int steps = ringSteps(devicePixelRatioF());
    // With 34 steps, a pulse of 0.50 and one of 0.51 both round to step 17, so the second repaints
    // nothing; 0.52 moves on to step 18.
    const qreal shown = qreal(qRound(pulse() * steps)) / steps;
    if (shown == m_ringShown) return;
    m_ringShown = shown;
    update(ringBounds());
}

// Gathers what the still picture depends on. Anything new that still() draws must be added here,
// or an outdated picture is reused.
StatusPill::Still StatusPill::stillNow(qreal dpr) const {
    Still now{size(),
              dpr,
              color(),
              Theme::primary(palette()),
              Theme::secondary(palette()),
              qBound(0.0, m_change.value(), 1.0),
              m_runs,
              m_suffix,
              {},
              std::nullopt};
    // The outgoing row counts only while it is fading; after that it must not make equal pictures
    // look different.
    if (now.change < 1) {
        now.previousRuns = m_previousRuns;
        now.previousSuffix = m_previousSuffix;
    }
    return now;
}

const QImage& StatusPill::still(qreal dpr) {
    Still now = stillNow(dpr);
    if (now == m_stillShown && !m_still.isNull()) return m_still;
    m_stillShown = std::move(now);
    const qreal t = m_stillShown.change;
    const QColor first = m_stillShown.color;
    // Sized in device pixels; the ratio set next lets the drawing below go on in widget
    // coordinates.
    m_still = QImage((QSizeF(size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_still.setDevicePixelRatio(dpr);
    m_still.fill(Qt::transparent);
    QPainter p(&m_still);
    p.setRenderHint(QPainter::Antialiasing);
    paintGlass(p, capsule(rect()), first, m::glassTintOpacity);
    const QRectF dot = dotRect();
    p.setPen(Qt::NoPen);
    p.setBrush(first);
    p.drawEllipse(dot);
    if (t < 1) paintRow(p, m_previousRuns, m_previousSuffix, 1 - t);
    paintRow(p, m_runs, m_suffix, t);
    return m_still;
}

// Pictures are made when a step is first shown. A new colour, pixel ratio, centre or step count
// drops them all, so during a colour fade they are redrawn as the colour moves. The returned
// reference holds only until the list is next rebuilt.
const QImage& StatusPill::ring(int step, qreal dpr) {
    const QColor first = color();
    const int steps = ringSteps(dpr);
    const QRect bounds = ringBounds();
    // Measured from the corner of the bounds, so moving the dot by whole pixels keeps the
    // pictures; only a different fraction makes them wrong.
    const QPointF centre = dotRect().center() - bounds.topLeft();
    if (first != m_ringsColor || dpr != m_ringsRatio || centre != m_ringsCentre ||
        int(m_rings.size()) != steps + 1) {
        // One more than the steps, because both ends, 0 and steps, have a picture.
        m_rings.assign(std::size_t(steps + 1), QImage());
        m_ringsColor = first;
        m_ringsRatio = dpr;
        m_ringsCentre = centre;
    }
    step = qBound(0, step, steps);
    QImage& picture = m_rings[std::size_t(step)];
    if (!picture.isNull()) return picture;
    picture = QImage((QSizeF(bounds.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(dpr);
    picture.fill(Qt::transparent);
    const qreal pulse = qreal(step) / steps;
    const qreal opacity = m::ringOpacity * (1 - pulse);
    // At the last step the ring has faded out. The transparent picture is not null, so it is kept
    // like the others.
    if (opacity <= 0) return picture;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // Shifts the origin so that dotRect(), in widget coordinates, lands at the right place in the
    // small picture.
    p.translate(-bounds.topLeft());
    const qreal side = m::dotSize * (1 + (m::ringScale - 1) * pulse);
    QRectF circle(0, 0, side, side);
    circle.moveCenter(dotRect().center());
    p.setOpacity(opacity);
    // The stroke scales with the ring, as a scaled view's does.
    p.setPen(QPen(first, m::ringWidth * side / m::dotSize));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    return picture;
}

void StatusPill::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal dpr = targetPixelRatio(p);
    // The glass, the dot and the text stand still while the ring pulses: they are drawn once and
    // copied, and the ring is a copy of its picture at its step.
    copyExposed(p, event->region(), still(dpr), dpr);
    const QRect bounds = ringBounds();
    if (!event->region().intersects(bounds)) return;
    // Uses the step stored by ringMoved() rather than the live pulse, so the picture matches the
    // step for which the repaint was requested.
    const qreal pulse = isPulsing() ? m_ringShown : 0;
    p.drawImage(bounds.topLeft(), ring(qRound(pulse * ringSteps(dpr)), dpr));
}

void StatusPill::showEvent(QShowEvent*) {
    if (!m_pulse.isRunning()) m_pulse.start();
    if (m_suffix) m_suffixTimer.start();
}

// Nothing ticks while the pill is hidden; showEvent() starts the pulse again, and the timer if
// there is a suffix.
void StatusPill::hideEvent(QHideEvent*) {
    m_pulse.stop();
    m_suffixTimer.stop();
}
