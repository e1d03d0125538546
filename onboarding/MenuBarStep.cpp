/*
 * Plays a looping scene of a mode being picked from a menu-bar panel. The clock's seconds are
 * wrapped into a phase, and the phase gives a state from which the stage paints the bar, panel and
 * trail. The rows are the exception: each frame only gives their springs new targets, and the
 * stage reads the springs' current values. Both the clock's frames and the springs' changes ask
 * the stage to repaint.
 */
#include "onboarding/MenuBarStep.h"

#include "engine/ModeTint.h"
#include "look/Blur.h"
#include "look/DefaultGlyph.h"
#include "look/Glass.h"
#include "look/Layer.h"
#include "look/MenuBarGlyph.h"
#include "look/Metrics.h"
#include "look/ModeGlyph.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "onboarding/Easing.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/StepScaffold.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace m = Metrics::menuBarStep;

MenuBarStep::StageState MenuBarStep::stageState(double t) {
    // `a` opens the panel from 0.5 to 0.8 s and `b` closes it from 2.4 to 2.7 s. Their product `a
    // * (1 - b)` is the panel's opacity. The offset follows `a` alone, so the panel drops in but
    // fades out in place.
    const double a = clampUnit((t - 0.5) / (0.8 - 0.5));
    const double b = clampUnit((t - 2.4) / (2.7 - 2.4));
    // In order: the press lasts from 1.3 to 1.6 s, and the pick holds from then to the end of the
    // run. The trail widens from 2.5 to 3 s, being 180 wide at 2.75, and fades from 3.6 to 4.1 s.
    // It is therefore gone before the run restarts at 4.2.
    return {
        t > 1.6,
        1.3 < t && t < 1.6,
        1.6 < t && t < 2.6,
        t < 0.6 ? 0.0 : m::highlightOpacity,
        a * (1 - b),
        -m::panelDrop * (1 - easeInOutCubic(a)),
        m::trailLength * easeInOutCubic(clampUnit((t - 2.5) * 2)),
        1 - clampUnit((t - 3.6) / (4.1 - 3.6)),
    };
}

double MenuBarStep::phase(double seconds) {
    // `fmod` keeps the sign of its first argument, so negative seconds are raised to 0 first. At 9
    // s the phase is 0.6, two full runs having passed.
    return std::fmod(std::max(seconds, 0.0), m::period);
}

namespace {

struct Row {
    QString name;
    std::optional<QString> symbol; // none: the Default's glyph
    ModeTint tint;
};

// The order is shared with the page's spring arrays: row i is drawn with `m_active[i]` and
// `m_pressed[i]`, and `frame` picks row 1.
const std::array<Row, 3>& rows() {
    static const std::array<Row, 3> r{{
        {QStringLiteral("Default"), std::nullopt, ModeTint::graphite},
        {QStringLiteral("Trabajo"), QStringLiteral("briefcase.fill"), ModeTint::aurora},
        {QStringLiteral("Developer"), QStringLiteral("chevron.left.forwardslash.chevron.right"),
         ModeTint::lagoon},
    }};
    return r;
}

qreal rowHeight() {
    // The taller of disc and text decides, so a font with a high line grows the row instead of
    // being cut.
    return qMax(m::rowGlyphSize, QFontMetricsF(Theme::systemFont(m::rowTextSize, QFont::DemiBold)).height()) +
           2 * m::rowPadVertical;
}

} // namespace

// The simulated screen corner: menu bar, panel and trail, drawn for the current phase.
class MenuBarStep::Stage : public QWidget {
public:
    explicit Stage(MenuBarStep& page) : QWidget(&page), m_page(page) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(m::stageHeight));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Taken once per paint, so that bar, panel and trail all show the same moment.
        const StageState s = m_page.state();
        const QRectF stage = rect();
        const QPainterPath shape = roundedRect(stage, m::stageRadius);
        p.fillPath(shape, Theme::withOpacity(Qt::white, m::stageFillOpacity));
        p.save();
        // The clip keeps the square-cornered bar inside the stage's rounded corners. The trail is
        // painted after the restore, so this clip does not cut its shadow and blur.
        p.setClipPath(shape);
        paintMenuBar(p, QRectF(0, 0, width(), m::barHeight), s);
        paintPanel(p, s);
        p.restore();
        paintTrail(p, s);
        p.setPen(QPen(Theme::withOpacity(Qt::white, m::stageBorderOpacity), 1));
        p.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path. Insetting the path by half of that, and its radius
        // with it, keeps the whole border inside the widget.
        p.drawPath(roundedRect(stage.adjusted(0.5, 0.5, -0.5, -0.5), m::stageRadius - 0.5));
    }

private:
    // Lays the bar out from right to left: `x` is the left edge of the item placed last, and each
    // item first moves it by the spacing and its own width. The clock comes first, then the glyph,
    // the battery and the wifi symbol.
    void paintMenuBar(QPainter& p, const QRectF& bar, const StageState& s) {
        p.fillRect(bar, Theme::withOpacity(Qt::white, m::barFillOpacity));
        const QFont font = Theme::systemFont(m::barTextSize, QFont::Medium);
        const QFontMetricsF metrics(font);
        const QString clock = QStringLiteral("mar 9:41");
        qreal x = bar.right() - m::barPadding - metrics.horizontalAdvance(clock);
        p.setFont(font);
        p.setPen(Theme::withOpacity(Qt::white, m::clockOpacity));
        p.drawText(QRectF(x, bar.top(), metrics.horizontalAdvance(clock) + 1, bar.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, clock);

        namespace g = Metrics::menuBarGlyph;
        // The padding belongs to the box, so the highlight reaches beyond the glyph on every side
        // while the image keeps its own size.
        const QSizeF box(g::width + 2 * m::glyphPadding, g::height + 2 * m::glyphPadding);
        x -= m::barSpacing + box.width();
        const QRectF glyphBox(x, bar.center().y() - box.height() / 2, box.width(), box.height());
        if (s.iconHighlight > 0)
            p.fillPath(roundedRect(glyphBox, m::glyphRadius), Theme::withOpacity(Qt::white, s.iconHighlight));
        p.drawImage(
            QRectF(glyphBox.left() + m::glyphPadding, glyphBox.top() + m::glyphPadding, g::width, g::height),
            MenuBarGlyph::image(s.glyphSwitching, targetPixelRatio(p), Qt::white));

        for (const char* symbol : {"battery.75percent", "wifi"}) {
            x -= m::barSpacing + m::barTextSize;
            p.save();
            p.setOpacity(m::barSymbolOpacity);
            Symbols::paint(p, {x + m::barTextSize / 2, bar.center().y()}, QString::fromLatin1(symbol),
                           m::barTextSize, QFont::Medium, Qt::white);
            p.restore();
        }
    }

    void paintPanel(QPainter& p, const StageState& s) {
        if (s.panelOpacity <= 0) return;
        const qreal rh = rowHeight();
        // Three rows have two gaps between them; the loop below steps by the same row height and
        // spacing, so the last row ends one padding above the panel's bottom.
        const qreal h = 2 * m::panelPadding + 3 * rh + 2 * m::panelSpacing;
        const QRectF panel(width() - m::panelTrailing - m::panelWidth,
                           m::barHeight + m::panelTop + s.panelOffset, m::panelWidth, h);
        p.save();
        p.setOpacity(s.panelOpacity);
        paintGlass(p, roundedRect(panel, m::panelRadius), std::nullopt, 0);
        qreal y = panel.top() + m::panelPadding;
        for (int i = 0; i < 3; ++i, y += rh + m::panelSpacing)
            paintRow(p, QRectF(panel.left() + m::panelPadding, y, panel.width() - 2 * m::panelPadding, rh),
                     i);
        p.restore();
    }

    void paintRow(QPainter& p, const QRectF& rect, int i) {
        const Row& row = rows()[i];
        const QList<QColor> tint = ModeTints::colors(row.tint);
        // The bouncy spring can pass its ends, and the opacities below need a value from 0 to 1.
        const qreal active = qBound(0.0, m_page.m_active[i]->value(), 1.0);
        // A full press gives 0.95 and half a press 0.975. The translations around the scaling keep
        // the row's centre where it is.
        const qreal scale = 1 + (m::rowPressedScale - 1) * m_page.m_pressed[i]->value();
        p.save();
        p.translate(rect.center());
        p.scale(scale, scale);
        p.translate(-rect.center());
        const QPainterPath shape = roundedRect(rect, m::rowRadius);
        // The rest fill fades out as the tint fades in, so a row halfway between the two states
        // shows both at half strength.
        p.fillPath(shape, Theme::withOpacity(Qt::white, m::rowRestOpacity * (1 - active)));
        p.fillPath(shape, Theme::withOpacity(tint.first(), m::rowActiveOpacity * active));
        const QRectF disc(rect.left() + m::rowPadHorizontal, rect.center().y() - m::rowGlyphSize / 2,
                          m::rowGlyphSize, m::rowGlyphSize);
        const GlyphDisc glyph = row.symbol ? GlyphDisc::forMode(*row.symbol, row.tint) : DefaultGlyph::disc();
        paintGlyphDisc(p, disc, glyph, active);
        p.setPen(Qt::white);
        p.setFont(Theme::systemFont(m::rowTextSize, QFont::DemiBold));
        p.drawText(QRectF(disc.right() + m::rowSpacing, rect.top(), rect.width(), rect.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, row.name);
        if (active > 0.01) {
            // `setOpacity` replaces the painter's opacity, so the current one is multiplied in.
            // Without it the checkmark would stay visible while the panel fades.
            p.setOpacity(p.opacity() * active);
            Symbols::paint(p, {rect.right() - m::rowPadHorizontal - m::rowCheckSize / 2, rect.center().y()},
                           u"checkmark", m::rowCheckSize, QFont::Bold,
                           QBrush(Theme::topLeadingToBottomTrailing(tint)));
        }
        p.restore();
    }

    void paintTrail(QPainter& p, const StageState& s) {
        if (s.trailWidth <= 0.01 || s.trailOpacity <= 0) return;
        // Placed by its middle, so the trail grows to both sides at once.
        const QRectF trail(width() / 2 - s.trailWidth / 2, height() - m::trailBottom - m::trailHeight,
                           s.trailWidth, m::trailHeight);
        p.save();
        p.setOpacity(s.trailOpacity);
        const QPainterPath shape = capsule(trail);
        paintShadow(p, shape, Theme::deepViolet, m::trailShadowRadius);
        const QLinearGradient fill = Theme::leadingToTrailing(ModeTints::colors(ModeTint::aurora));
        paintBlurred(p, QStringLiteral("menuBarTrail"), trail, m::trailBlur,
                     [&](QPainter& q) { q.fillPath(shape, QBrush(fill)); });
        p.restore();
    }

    MenuBarStep& m_page;
};

MenuBarStep::MenuBarStep(OnboardingModel& model, QWidget* parent)
    : OnboardingPage(model, parent), m_clock(m::frameInterval, this), m_stage(new Stage(*this)) {
    for (int i = 0; i < 3; ++i) {
        // Row 0 starts active, which is the state at phase 0, so the first frame has nothing to
        // animate.
        m_active[i] = new SpringAnimation(Theme::bouncySpring, this, i == 0 ? 1 : 0);
        m_pressed[i] = new SpringAnimation(Theme::quickSpring, this);
        connect(m_active[i], &SpringAnimation::valueChanged, m_stage, qOverload<>(&QWidget::update));
        connect(m_pressed[i], &SpringAnimation::valueChanged, m_stage, qOverload<>(&QWidget::update));
    }
    m_scaffold = fillWithScaffold(
        QStringLiteral("Cambia con un clic"),
        QStringLiteral("Quorvane vive en la barra de menús. Abre su panel y elige un modo, o "
                       "presiona su número. La estela te avisa que el Dock está cambiando."),
        m_stage);
    m_next = makeNextButton();
    m_scaffold->footer()->addStretch(1);
    addSwerlButton(*m_scaffold->footer(), m_next);
    setDefaultButton(m_next);
    connect(&m_clock, &StepClock::frame, this, &MenuBarStep::frame);
}

void MenuBarStep::onAppear() {
    m_clock.start();
    // Sets the row targets at once instead of waiting for the clock's first frame.
    frame();
}

void MenuBarStep::onDisappear() {
    m_clock.stop();
}

// Repeats the targets for the current phase on every frame. When the run wraps, `picked` turns
// false and the springs move back to row 0 while the panel is still hidden, as it opens only at
// 0.5 s. Row 2 and the other rows' presses are not given targets and stay at rest.
void MenuBarStep::frame() {
    const StageState s = state();
    m_active[0]->animateTo(s.picked ? 0 : 1);
    m_active[1]->animateTo(s.picked ? 1 : 0);
    m_pressed[1]->animateTo(s.pressed ? 1 : 0);
    m_stage->update();
}
