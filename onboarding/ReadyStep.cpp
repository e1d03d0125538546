/*
 * Builds the last page of the walkthrough and plays a burst of particles around a mark that grows
 * to full size. Coming on screen starts two sources of frames: m_clock drives the burst until it
 * is over, and m_wave moves the mark's tiles. Both lead to a repaint, and paintEvent() works out
 * the picture from their present state. The two buttons end the walkthrough through the model,
 * with or without the editor.
 */
#include "onboarding/ReadyStep.h"

#include "look/Blur.h"
#include "look/OlaGlyph.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Theme.h"
#include "onboarding/OnboardingModel.h"
#include "platform/Platform.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace m = Metrics::readyStep;

namespace {

QLabel* centredLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Keeps QLabel from guessing at rich text, so any markup in the text would show as written.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

// Maps elapsed time to burst progress, fast at first and slow at the end: half the time gives
// about 0.68. Times outside the burst are held at 0 or 1, and the curve is built once, on first
// use.
qreal ReadyStep::burstProgress(double seconds) {
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment({0, 0}, {0.58, 1}, {1, 1});
        return curve;
    }();
    if (seconds <= 0) return 0;
    if (seconds >= m::burstSeconds) return 1;
    return easeOut.valueForProgress(seconds / m::burstSeconds);
}

// Widget y grows downwards, hence the minus sign: k = 3 gives (radius, 0), right of the mark, and
// k = 6 gives (0, radius), below it. The radius goes evenly from ringBefore to ringAfter with the
// burst value.
QPointF ReadyStep::particleOffset(int k, qreal burst) {
    const qreal radius = m::ringBefore + (m::ringAfter - m::ringBefore) * burst;
    // Particle 0 straight above the mark, the others every 30 degrees clockwise.
    const qreal angle = qDegreesToRadians(30.0 * k);
    return {radius * std::sin(angle), -radius * std::cos(angle)};
}

// The burst's place in the page's column. The page paints the burst itself, centred on it, since the
// particles and the glow reach well beyond its height.
class ReadyStep::Burst : public QWidget {
public:
    explicit Burst(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Fixed, so the column keeps the same place for the burst however far the particles fly.
        setFixedHeight(int(m::burstHeight));
        setAccessibleName(QStringLiteral("Quorvane"));
    }
};

void ReadyStep::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal b = burst();
    // The burst widget is a direct child, so its geometry is already in the page's coordinates and
    // the drawing follows the layout.
    const QPointF centre = QRectF(m_burst->geometry()).center();
    p.setPen(Qt::NoPen);
    if (b < 1) {
        // Particles fade as they move and are left out at 1, when nothing of them would show.
        p.setOpacity(1 - b);
        for (int k = 0; k < m::particles; ++k) {
            p.setBrush(k % 2 ? Theme::deepViolet : Theme::lilac);
            p.drawEllipse(centre + particleOffset(k, b), m::particleSize / 2, m::particleSize / 2);
        }
        p.setOpacity(1);
    }
    const QRectF glow(centre.x() - m::glowSize / 2, centre.y() - m::glowSize / 2, m::glowSize, m::glowSize);
    p.setOpacity(m::glowOpacity);
    paintBlurred(p, QStringLiteral("readyGlow"), glow, m::glowBlur, [&](QPainter& q) {
        q.setPen(Qt::NoPen);
        q.setBrush(QBrush(Theme::accentGradient));
        q.drawEllipse(glow);
    });
    p.setOpacity(1);
    const qreal scale = m::markScaleBefore + (1 - m::markScaleBefore) * b;
    // From here the origin is the mark's centre, so scaling leaves it in place. The glow uses page
    // coordinates and must be drawn before this; drawing added after the mark would have to undo
    // the transform first.
    p.translate(centre);
    p.scale(scale, scale);
    const QRectF mark(-m::markWidth / 2, -m::markHeight / 2, m::markWidth, m::markHeight);
    p.setBrush(QBrush(Theme::brandGradient));
    p.drawPath(OlaGlyph{m_wave.lifts(), Metrics::ola::brandRaisedTile}.path(mark));
}

ReadyStep::ReadyStep(OnboardingModel& model, QWidget* parent)
    : OnboardingPage(model, parent), m_clock(m::frameInterval, this), m_wave(m::markEvery, this),
      m_burst(new Burst(this)) {
    m_close = new QuietButton(QStringLiteral("Cerrar"), this);
    m_editor = new SwerlButton(
        QStringLiteral("Abrir el editor"),
        SwerlButtonStyle{QStringLiteral("arrow.right"), {Theme::violet, Theme::deepViolet}}, this);
    auto* title = centredLabel(QStringLiteral("Todo listo"), Theme::systemFont(m::titleSize, QFont::Bold),
                               Qt::white, this);
    auto* text = centredLabel(
        QStringLiteral("Tu Default quedó guardado. Ahora crea tu primer modo: arrastra tus apps a "
                       "un Dock simulado y aplícalo con un clic."),
        Theme::systemFont(m::textSize), Theme::withOpacity(Qt::white, m::textOpacity), this);
    text->setWordWrap(true);
    text->setFixedWidth(m::textMaxWidth);
    // Depends on the font, the wrapping and the width, so it comes after all three; a change to
    // any of them has to stay above it.
    text->setFixedHeight(text->heightForWidth(m::textMaxWidth));

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(m::spacing);
    stack->addStretch(1);
    stack->addWidget(m_burst);
    stack->addWidget(title);
    stack->addWidget(text, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(m::buttonSpacing);
    buttons->setContentsMargins(0, m::buttonTopPadding, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(m_close, 0, Qt::AlignVCenter);
    addSwerlButton(*buttons, m_editor, Qt::AlignVCenter);
    // The editor button's shadow room reaches over "Cerrar"; the pointer finds "Cerrar" first there.
    m_editor->stackUnder(m_close);
    buttons->addStretch(1);
    stack->addLayout(buttons);
    stack->addStretch(1);

    // Return therefore opens the editor, as the view clicks this button.
    setDefaultButton(m_editor);
    // The constructor's parameter hides the model() method, hence the explicit this.
    connect(m_close, &QAbstractButton::clicked, this, [this] { this->model().finish(false); });
    connect(m_editor, &QAbstractButton::clicked, this, [this] { this->model().finish(true); });
    connect(&m_clock, &StepClock::frame, this, &ReadyStep::frame);
    connect(&m_wave, &OlaWave::frame, this, qOverload<>(&QWidget::update));
}

qreal ReadyStep::burst() const {
    // Until the clock has started, the page shows the burst's first state: particles at ringBefore
    // and the mark at its smallest.
    return m_clock.hasStarted() ? burstProgress(m_clock.seconds()) : 0;
}

// Runs once for a page, through appear(), so the haptic is not repeated when the page is shown
// again.
void ReadyStep::onAppear() {
    platform::performHaptic(platform::HapticPattern::levelChange);
    // The burst plays under reduced motion too; only the mark's own wave follows that setting.
    m_clock.start();
    m_wave.setRunning(true);
}

void ReadyStep::onDisappear() {
    m_clock.stop();
    m_wave.setRunning(false);
}

void ReadyStep::frame() {
    // The clock is stopped before the repaint but the repaint still happens, so the end of the
    // burst is drawn; later repaints come from the wave.
    if (m_clock.seconds() >= m::burstSeconds) m_clock.stop();
    update();
}
