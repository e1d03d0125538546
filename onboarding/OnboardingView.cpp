/*
 * Shows the page of the model's step and draws the background, the change between pages and the
 * header. Clicks and Return go to the model or to a page's button; when the model then emits
 * stepChanged, the view builds a new page and aims its springs at the new step. Each Motion
 * reports through its changed callback, which repaints or places again what reads its value. The
 * old page lives on as a picture, painted under the new page until the transition ends. The view
 * has no layout manager, so it places its children by hand.
 */
#include "onboarding/OnboardingView.h"

#include "look/Glass.h"
#include "look/PressScaleStyle.h"
#include "look/QuietButtonStyle.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "onboarding/MenuBarStep.h"
#include "onboarding/ModesStep.h"
#include "onboarding/OnboardingIntro.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/ReadyStep.h"
#include "onboarding/TweaksStep.h"
#include "onboarding/YourDockStep.h"
#include "platform/Timeline.h"

#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QRadialGradient>

namespace m = Metrics::walkthrough;

// Progress from 0 to 1 over the counted steps: yourDock gives 0/4 = 0, menuBar 2/4 = 0.5 and ready
// 4/4 = 1. The qMax keeps the divisor above zero if just one step is left.
qreal walkthroughGlowFraction(OnboardingStep step) {
    const int n = int(onboardingProgressSteps().size());
    return qreal(onboardingProgressIndex(step).value_or(0)) / qMax(n - 1, 1);
}

// For menuBar the fraction 0.5 gives (0.12 + 0.76 * 0.5, 0.08 + 0.30 * 0.5) = (0.50, 0.23).
QPointF walkthroughGlowCentre(OnboardingStep step) {
    const qreal f = walkthroughGlowFraction(step);
    return {m::glowStartX + m::glowTravelX * f, m::glowStartY + m::glowTravelY * f};
}

QString walkthroughProgressLabel(OnboardingStep step) {
    const auto index = onboardingProgressIndex(step);
    if (!index) return {};
    // Positions count from 0 and the label from 1, so modes at position 1 reads "Paso 2 de 5".
    return QStringLiteral("Paso %1 de %2").arg(*index + 1).arg(onboardingProgressSteps().size());
}

// How the new page comes in: faded by the transition's progress and, unless motion is reduced, grown from
// a little smaller and risen from a little lower, about its centre.
class OnboardingView::Entrance : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void set(qreal opacity, qreal scale, qreal drop) {
        m_opacity = opacity;
        m_scale = scale;
        m_drop = drop;
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap pixmap =
            sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
        const QPointF centre = sourceBoundingRect(Qt::LogicalCoordinates).center();
        painter->save();
        painter->setOpacity(m_opacity);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Transforms act on the picture in reverse order: its centre goes to the origin, it is
        // scaled there, then it is put back m_drop lower. Scaling without the first move would
        // pull the page towards the top left corner.
        painter->translate(centre.x(), centre.y() + m_drop);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_opacity = 1;
    qreal m_scale = 1;
    qreal m_drop = 0;
};

// A spring between two values, sampled from a clock. At rest the value is exactly the target, so
// stopping the clock is enough to end a motion.
class OnboardingView::Motion : public QObject {
public:
    Motion(Spring spring, qreal value, QObject* parent)
        : QObject(parent), m_spring(spring), m_from(value), m_to(value) {
        connect(&m_clock, &platform::Timeline::changed, this, [this] { changed(); });
    }

    std::function<void()> changed = [] {};

    qreal value() const {
        if (!m_clock.isRunning()) return m_to;
        return springState(m_spring, m_from, m_to, 0,
                           std::chrono::duration<double>(m_clock.currentTime()).count())
            .value;
    }
    qreal target() const { return m_to; }
    bool isRunning() const { return m_clock.isRunning(); }

    void animateTo(qreal target, bool animated = true) {
        // Read before the clock stops, because a stopped Motion reports its old target and the
        // value would jump there. A motion redirected halfway goes on from where it stands, with
        // its speed starting again from 0.
        const qreal from = value();
        m_clock.stop();
        m_from = from;
        m_to = target;
        const double settle = springSettleTime(m_spring, from, target);
        if (animated && settle > 0) {
            // At least 1 ms, since a settling time under a millisecond would be cut to 0.
            m_clock.setDuration(platform::Millis(qMax(1, int(settle * 1000))));
            m_clock.start();
        }
        // Also runs when nothing is animated, so that a direct jump is drawn too.
        changed();
    }
    void finish() {
        m_clock.stop();
        changed();
    }

private:
    Spring m_spring;
    qreal m_from;
    qreal m_to;
    platform::Timeline m_clock;
};

// The progress dots: one per progress step, the current one wide in the accent gradient, the passed ones
// brighter than those to come. The wide dot slides to its new place with the pop spring.
class OnboardingView::Dots : public QWidget {
public:
    explicit Dots(QWidget* parent) : QWidget(parent), m_current(new Motion(Theme::bouncySpring, 0, this)) {
        setAttribute(Qt::WA_TranslucentBackground);
        m_current->changed = [this] { update(); };
    }

    void setCurrent(int index, bool animated) { m_current->animateTo(index, animated); }
    Motion* motion() const { return m_current; }

    QSize sizeHint() const override {
        const int n = int(onboardingProgressSteps().size());
        // With five steps: 22 for the wide dot, 4 * 6 for the others and 4 * 6 for the gaps, 70 in
        // all.
        return {int(m::currentDotWidth + (n - 1) * m::dotSize + (n - 1) * m::dotSpacing), int(m::dotSize)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal c = m_current->value();
        const int n = int(onboardingProgressSteps().size());
        qreal x = 0;
        for (int i = 0; i < n; ++i) {
            // How much of the current dot this one is: 1 at the value c, falling to 0 one place
            // away. At c = 1.25, dot 1 gets 0.75 and dot 2 gets 0.25, so they are 18 and 10 wide.
            // Together that is 28, the same as one wide and one small dot, so the row keeps its
            // length while it slides.
            const qreal near = qBound(0.0, 1 - std::abs(i - c), 1.0);
            const qreal w = m::dotSize + (m::currentDotWidth - m::dotSize) * near;
            const QRectF dot(x, (height() - m::dotSize) / 2, w, m::dotSize);
            const QPainterPath shape = capsule(dot);
            const qreal rest = i < c ? m::passedDotOpacity : m::comingDotOpacity;
            // The white fades out by the share with which the gradient fades in, so a dot changes
            // colour without a jump.
            p.fillPath(shape, Theme::withOpacity(Qt::white, rest * (1 - near)));
            if (near > 0) {
                p.setOpacity(near);
                p.fillPath(shape, QBrush(Theme::accentGradient));
                p.setOpacity(1);
            }
            x += w + m::dotSpacing;
        }
    }

private:
    Motion* m_current;
};

// The motions start at rest on the current step's values, so the first page and glow stand in
// place without an animation. The callbacks are set before showPage(), which already runs the
// transition's one, and the header controls exist before refreshHeader() touches them.
OnboardingView::OnboardingView(OnboardingModel& model, bool reduceMotion, QWidget* parent)
    : QWidget(parent), m_model(model), m_reduceMotion(reduceMotion), m_pageStep(model.step()),
      m_transition(new Motion(Theme::smoothSpring, 1, this)),
      m_glowFraction(new Motion(m::backgroundSpring, walkthroughGlowFraction(model.step()), this)),
      m_glowOpacity(new Motion(m::backgroundSpring, model.step() == OnboardingStep::intro ? 0 : 1, this)) {
    setPalette(Theme::darkPalette());
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    m_transition->changed = [this] {
        placePage();
        // The page's effect shows just the incoming page; the leaving picture is painted by the
        // view itself and needs this repaint.
        update();
    };
    m_glowFraction->changed = [this] { update(); };
    m_glowOpacity->changed = [this] { update(); };

    m_back = new PressScaleButton(PressScaleStyle{m::backPressedScale}, this);
    m_back->setToolTip(QStringLiteral("Atrás"));
    m_back->setAccessibleName(QStringLiteral("Atrás"));
    m_back->setFixedSize(int(m::backSize), int(m::backSize));
    m_back->setLabelPainter([](QPainter& p, const QRectF& rect, const PressScaleButton&) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::withOpacity(Qt::white, m::backFillOpacity));
        p.drawEllipse(rect);
        Symbols::paint(p, rect.center(), u"chevron.left", m::backSymbolSize, QFont::Bold, Qt::white);
    });
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_model.back(); });

    m_skip = new QuietButton(QStringLiteral("Saltar"), this);
    connect(m_skip, &QAbstractButton::clicked, this, [this] {
        // On the intro, skipping moves to the first counted page; on later pages it ends the
        // walkthrough without opening the editor.
        if (m_model.step() == OnboardingStep::intro)
            m_model.next();
        else
            m_model.finish(false);
    });

    m_dots = new Dots(this);
    m_dots->setCurrent(onboardingProgressIndex(model.step()).value_or(0), false);

    connect(&model, &OnboardingModel::stepChanged, this, &OnboardingView::stepChanged);
    showPage(false);
    refreshHeader();
}

OnboardingView::~OnboardingView() = default;

// Builds a page as a child of the view. A new step needs a case here as well as a place in
// allOnboardingSteps(), since running past the switch is undefined behaviour.
OnboardingPage* OnboardingView::makePage(OnboardingStep step) {
    switch (step) {
    case OnboardingStep::intro:
        return new OnboardingIntro(m_model, m_reduceMotion, this);
    case OnboardingStep::yourDock:
        return new YourDockStep(m_model, this);
    case OnboardingStep::modes:
        return new ModesStep(m_model, this);
    case OnboardingStep::menuBar:
        return new MenuBarStep(m_model, this);
    case OnboardingStep::tweaks:
        return new TweaksStep(m_model, this);
    case OnboardingStep::ready:
        return new ReadyStep(m_model, this);
    }
    Q_UNREACHABLE();
}

void OnboardingView::stepChanged() {
    const OnboardingStep step = m_model.step();
    if (step == m_pageStep) return;
    // Updated before showPage(), which picks the new page by it.
    m_pageStep = step;
    showPage(true);
    refreshHeader();
    // The intro shares fraction 0 and dot position 0 with yourDock, so going from one to the other
    // fades the glow without moving it.
    m_glowFraction->animateTo(walkthroughGlowFraction(step));
    m_glowOpacity->animateTo(step == OnboardingStep::intro ? 0 : 1);
    m_dots->setCurrent(onboardingProgressIndex(step).value_or(0), true);
}

void OnboardingView::showPage(bool animated) {
    QPixmap leaving;
    if (m_page) {
        // The old page may be inside its own button's click: it is hidden now and deleted later, and what
        // it showed fades out from a picture of it.
        leaving = animated ? m_page->grab() : QPixmap();
        // Hiding also runs the old page's onDisappear(), which stops its scene before the
        // deletion.
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = makePage(m_pageStep);
    // The page owns its effect and takes it along when deleted, so m_entrance has to be replaced
    // together with m_page.
    m_entrance = new Entrance(m_page);
    m_entrance->setEnabled(false);
    m_page->setGraphicsEffect(m_entrance);
    // Puts the page beneath the header controls, which would otherwise be covered and miss their
    // clicks.
    m_page->lower();
    // The transition rests at 1 from the last time, so it is set back to 0 first. That call runs
    // placePage() with the clock stopped, which clears m_leaving; the picture may therefore be
    // stored only after both calls.
    m_transition->animateTo(0, false);
    m_transition->animateTo(1, animated);
    // Kept until the transition ends.
    m_leaving = leaving;
    placePage();
    m_page->show();
    // Hiding the old page can take the focus with it; taking it back keeps Return working. While
    // the view is still hidden, showEvent() does this later.
    if (isVisible()) setFocus();
}

void OnboardingView::refreshHeader() {
    const OnboardingStep step = m_model.step();
    // Hidden on yourDock too, as the model never goes back onto the intro.
    m_back->setVisible(int(step) >= int(OnboardingStep::modes));
    m_dots->setVisible(step != OnboardingStep::intro);
    m_dots->setAccessibleName(walkthroughProgressLabel(step));
    m_skip->setText(step == OnboardingStep::intro ? QStringLiteral("Saltar")
                                                  : QStringLiteral("Saltar bienvenida"));
    m_skip->updateGeometry();
    m_back->raise();
    m_dots->raise();
    m_skip->raise();
    // Comes after the new text, because the skip button's width sets both its own place and that
    // of the dots.
    placeChrome();
}

// Centres the header on one line: with a skip button no taller than 30, the line lies at 18 + 15 =
// 33 and the back button's top at 18.
void OnboardingView::placeChrome() {
    const QSize skip = m_skip->sizeHint();
    const qreal rowHeight = qMax<qreal>(m::backSize, skip.height());
    const qreal cy = m::headerPadTop + rowHeight / 2;
    m_back->move(int(m::headerPadHorizontal), int(cy - m::backSize / 2));
    m_skip->setGeometry(int(width() - m::headerPadHorizontal - skip.width()), int(cy - skip.height() / 2),
                        skip.width(), skip.height());
    // Between the back slot and the skip button, with equal free space on both sides.
    const QSize dots = m_dots->sizeHint();
    // The back slot counts even while the button is hidden, so the dots stay put when it appears.
    // At width 760 with a skip button 60 wide, the free span runs from 52 to 678 and the 70 wide
    // dots start at 330, with 278 free on each side.
    const qreal left = m::headerPadHorizontal + m::backSize;
    const qreal right = width() - m::headerPadHorizontal - skip.width();
    m_dots->setGeometry(int((left + right - dots.width()) / 2), int(cy - dots.height() / 2), dots.width(),
                        dots.height());
}

void OnboardingView::placePage() {
    if (!m_page) return;
    m_page->setGeometry(rect());
    m_entrance->set(pageOpacity(), pageScale(), pageDrop());
    // The effect works just during the transition; at rest the page paints itself directly instead
    // of through a picture.
    m_entrance->setEnabled(m_transition->isRunning());
    if (!m_transition->isRunning()) m_leaving = QPixmap();
}

qreal OnboardingView::pageOpacity() const {
    // Clamped because a spring may run past its target, and an opacity must stay within 0 to 1.
    return qBound(0.0, m_transition->value(), 1.0);
}

qreal OnboardingView::pageScale() const {
    // Halfway in, at 0.5, the page has scale 0.985 + 0.015 * 0.5 = 0.9925 and a drop of 18 * 0.5 =
    // 9.
    return m_reduceMotion ? 1 : m::enterScale + (1 - m::enterScale) * m_transition->value();
}

qreal OnboardingView::pageDrop() const {
    return m_reduceMotion ? 0 : m::enterDrop * (1 - m_transition->value());
}

QWidget* OnboardingView::progressDots() const {
    return m_dots;
}

bool OnboardingView::isTransitioning() const {
    return m_transition->isRunning();
}

qreal OnboardingView::glowOpacity() const {
    return m_glowOpacity->value();
}

QPointF OnboardingView::glowCentre() const {
    // Uses the animated fraction, so the glow passes through the points between two steps.
    const qreal f = m_glowFraction->value();
    return {m::glowStartX + m::glowTravelX * f, m::glowStartY + m::glowTravelY * f};
}

// Each finish() runs the motion's callback, so the page is placed at its end state and the leaving
// picture dropped before this returns.
void OnboardingView::finishMotion() {
    for (Motion* motion : {m_transition, m_glowFraction, m_glowOpacity, m_dots->motion()})
        motion->finish();
}

void OnboardingView::resizeEvent(QResizeEvent*) {
    placeChrome();
    placePage();
}

void OnboardingView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Return reaches the view from wherever the focus is inside it.
    setFocus();
}

void OnboardingView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_page) {
        QAbstractButton* button = m_page->defaultButton();
        // A hidden or disabled button leaves the key to the base class, so it can go on to the
        // parent.
        if (button && button->isVisible() && button->isEnabled()) {
            event->accept();
            button->click();
            // The click may already have replaced the page, so nothing of it is used afterwards.
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

// Paints from back to front: black, the two glows, the leaving picture, then the border. The
// current page is a child widget and so comes on top of all of it.
void OnboardingView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = rect();
    const QPainterPath shape = roundedRect(panel, m::cornerRadius);
    p.save();
    p.setClipPath(shape);
    p.fillRect(panel, Qt::black);

    const qreal glow = qBound(0.0, m_glowOpacity->value(), 1.0);
    if (glow > 0) {
        const QPointF c = glowCentre();
        const QPointF first(panel.left() + c.x() * panel.width(), panel.top() + c.y() * panel.height());
        const QPointF second(panel.left() + (1 - c.x()) * panel.width(), panel.bottom());
        // Adds the glows as light, so they brighten each other where they overlap. Mode and
        // opacity are reset below, or the leaving picture would be added in the same way.
        p.setCompositionMode(QPainter::CompositionMode_Plus);
        p.setOpacity(glow);
        for (const auto& [centre, radius, color, opacity] :
             {std::tuple{first, m::glowRadius, Theme::deepViolet, m::glowOpacity},
              std::tuple{second, m::secondGlowRadius, Theme::lilac, m::secondGlowOpacity}}) {
            QRadialGradient gradient(centre, radius);
            gradient.setColorAt(0, Theme::withOpacity(color, opacity));
            gradient.setColorAt(1, Theme::clear(color));
            p.fillRect(panel, gradient);
        }
        p.setOpacity(1);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }

    if (!m_leaving.isNull() && m_transition->isRunning()) {
        const qreal t = qBound(0.0, m_transition->value(), 1.0);
        p.setOpacity(1 - t);
        // The picture fades and rises as the new page comes in: at t = 0.5 it is half opaque and 5
        // higher.
        const qreal rise = m_reduceMotion ? 0 : m::leaveRise * t;
        p.drawPixmap(QPointF(0, -rise), m_leaving);
        p.setOpacity(1);
    }
    p.restore();

    const qreal inset = 0.5;
    p.setPen(QPen(Theme::withOpacity(Qt::white, m::borderOpacity), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(panel.adjusted(inset, inset, -inset, -inset), m::cornerRadius - inset));
}
