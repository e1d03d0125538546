/*
 * Draws a column of cards whose switches turn on by themselves, staggered in time. The clock's
 * frames call frame(), which compares the elapsed seconds with a schedule and starts a knob spring
 * and a symbol bounce for the rows that have come due. Their change signals ask the list to
 * repaint, and the list reads their current values from the page by row index. Rows, knobs and
 * bounces therefore have to match in number and order.
 */
#include "onboarding/TweaksStep.h"

#include "look/Glass.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/StepScaffold.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>

namespace m = Metrics::tweaksStep;

// Built once on first use, so the reference stays valid for later calls. Its size sets the number
// of cards, springs and scheduled switches, so a row added here needs no other change.
const QList<TweaksStep::Row>& TweaksStep::rows() {
    static const QList<Row> r{
        {"bolt.fill", QStringLiteral("Aparecer al instante"),
         QStringLiteral("Sin la espera de medio segundo del Dock oculto.")},
        {"hare.fill", QStringLiteral("Velocidad al mostrarse"),
         QStringLiteral("Que suba y baje rápido, o sin animación.")},
        {"wand.and.stars", QStringLiteral("Efecto al minimizar"),
         QStringLiteral("Genio, escala… o la «succión» escondida.")},
    };
    return r;
}

// The switches are due at 0.5, 0.85 and 1.2 s. At 0.9 s with three rows the first two conditions
// hold and the third fails, giving 2. Counting from zero each time lets a late frame catch up on
// several switches at once.
int TweaksStep::onCount(double seconds, int count) {
    int on = 0;
    while (on < count && seconds >= m::firstSwitch + m::switchStagger * on)
        ++on;
    return on;
}

// The cards, one per row, in a column at most 560 wide, centred.
class TweaksStep::List : public QWidget {
public:
    explicit List(TweaksStep& page) : QWidget(&page), m_page(page) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Clicks on a card or a switch change nothing.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // The taller of the tile and the two lines of text, plus the padding above and below, so a
    // card is at least 34 + 24 = 58 high.
    static qreal cardHeight() {
        const qreal texts = QFontMetricsF(Theme::systemFont(m::titleSize, QFont::DemiBold)).height() +
                            m::textSpacing + QFontMetricsF(Theme::systemFont(m::detailSize)).height();
        return qMax(m::tileSize, texts) + 2 * m::cardPadding;
    }

    QSize sizeHint() const override {
        const int n = int(rows().size());
        // Three cards have two gaps between them; qMax keeps the gap count from going negative
        // with no rows.
        return {int(m::listMaxWidth), int(n * cardHeight() + qMax(0, n - 1) * m::listSpacing)};
    }

    QRectF cardRect(int i) const {
        // A list 700 wide gives a card of 560 starting at x = 70; below 560 the card takes the
        // whole width.
        const qreal w = qMin<qreal>(width(), m::listMaxWidth);
        const qreal h = cardHeight();
        return {(width() - w) / 2, i * (h + m::listSpacing), w, h};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < rows().size(); ++i)
            paintCard(p, cardRect(i), rows().at(i), i);
    }

private:
    void paintCard(QPainter& p, const QRectF& card, const Row& row, int i) {
        paintGlass(p, roundedRect(card, m::cardRadius), std::nullopt, 0);
        const QRectF inner = card.adjusted(m::cardPadding, m::cardPadding, -m::cardPadding, -m::cardPadding);
        const QRectF tile(inner.left(), inner.center().y() - m::tileSize / 2, m::tileSize, m::tileSize);
        p.fillPath(roundedRect(tile, m::tileRadius), Theme::withOpacity(Qt::white, m::tileFillOpacity));
        const qreal bounce = m_page.m_bounces[i]->scale();
        p.save();
        // With the origin moved to the tile's centre, the bounce scales the symbol in place
        // instead of shifting it.
        p.translate(tile.center());
        p.scale(bounce, bounce);
        Symbols::paint(p, {0, 0}, row.symbol, m::symbolSize, QFont::DemiBold, QBrush(Theme::accentGradient));
        p.restore();

        const QFont title = Theme::systemFont(m::titleSize, QFont::DemiBold);
        const QFont detail = Theme::systemFont(m::detailSize);
        const qreal th = QFontMetricsF(title).height();
        const qreal dh = QFontMetricsF(detail).height();
        const qreal textLeft = tile.right() + m::cardSpacing;
        const qreal textTop = inner.center().y() - (th + m::textSpacing + dh) / 2;
        // What remains between the tile and the switch, with one card spacing on either side of
        // the text.
        const qreal textWidth = inner.right() - m::switchWidth - m::cardSpacing - textLeft;
        p.setFont(title);
        p.setPen(Qt::white);
        p.drawText(QRectF(textLeft, textTop, textWidth, th), Qt::AlignLeft | Qt::AlignVCenter, row.title);
        p.setFont(detail);
        p.setPen(Theme::withOpacity(Qt::white, m::detailOpacity));
        p.drawText(QRectF(textLeft, textTop + th + m::textSpacing, textWidth, dh),
                   Qt::AlignLeft | Qt::AlignVCenter, row.detail);

        const QRectF track(inner.right() - m::switchWidth, inner.center().y() - m::switchHeight / 2,
                           m::switchWidth, m::switchHeight);
        // The value is clamped where it serves as an opacity but not where it places the knob, so
        // a spring that overshoots 1 still carries the knob past its resting place.
        const qreal knob = m_page.m_knobs[i]->value();
        const QPainterPath trackShape = capsule(track);
        p.fillPath(trackShape,
                   Theme::withOpacity(Qt::white, m::switchOffOpacity * (1 - qBound(0.0, knob, 1.0))));
        p.save();
        p.setOpacity(qBound(0.0, knob, 1.0));
        p.fillPath(trackShape, QBrush(Theme::accentGradient));
        p.restore();
        // 38 - 18 - 4 = 16 points of travel: the knob's left edge runs from 2 to 18 within the
        // track and stands at 10 when the value is 0.5.
        const qreal travel = m::switchWidth - m::knobSize - 2 * m::knobInset;
        const QRectF knobRect(track.left() + m::knobInset + travel * knob, track.top() + m::knobInset,
                              m::knobSize, m::knobSize);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(knobRect);
    }

    TweaksStep& m_page;
};

// The list is created before the springs exist, which works because its constructor just keeps a
// reference to the page; paintCard() indexes the springs without a check, so the loop must make
// one pair per row.
TweaksStep::TweaksStep(OnboardingModel& model, QWidget* parent)
    : OnboardingPage(model, parent), m_clock(m::frameInterval, this), m_list(new List(*this)) {
    for (int i = 0; i < rows().size(); ++i) {
        m_knobs.push_back(new SpringAnimation(Theme::bouncySpring, this));
        m_bounces.push_back(new SymbolBounce(this));
        connect(m_knobs.back(), &SpringAnimation::valueChanged, m_list, qOverload<>(&QWidget::update));
        connect(m_bounces.back(), &SymbolBounce::changed, m_list, qOverload<>(&QWidget::update));
    }
    m_scaffold =
        fillWithScaffold(QStringLiteral("Trucos del Dock, sin Terminal"),
                         QStringLiteral("Los ajustes escondidos de macOS que normalmente se hacen con "
                                        "comandos, ahora con un botón. Los encuentras en «Trucos del Dock»."),
                         m_list);
    m_next = makeNextButton();
    m_scaffold->footer()->addStretch(1);
    addSwerlButton(*m_scaffold->footer(), m_next);
    setDefaultButton(m_next);
    connect(&m_clock, &StepClock::frame, this, &TweaksStep::frame);
}

void TweaksStep::onAppear() {
    if (!rows().isEmpty()) m_clock.start();
}

void TweaksStep::onDisappear() {
    m_clock.stop();
}

void TweaksStep::frame() {
    const int due = onCount(m_clock.seconds(), int(rows().size()));
    // m_on keeps what has already been started, so a switch is set off once. If the page appears
    // again the seconds restart from zero, but the switches already on stay on.
    for (; m_on < due; ++m_on) {
        m_knobs[m_on]->animateTo(1);
        m_bounces[m_on]->play();
    }
    // Frames are needed just to start switches. The running springs repaint the list through their
    // own signals.
    if (m_on == rows().size()) m_clock.stop();
}
