#include "onboarding/ModesStep.h"

#include "app/AppServices.h"
#include "app/Glass.h"
#include "app/Metrics.h"
#include "app/ModeGlyph.h"
#include "app/QuietButtonStyle.h"
#include "app/SpringAnimation.h"
#include "app/SwerlButtonStyle.h"
#include "app/Theme.h"
#include "engine/AppCatalog.h"
#include "engine/ModeStore.h"
#include "onboarding/GradientLabel.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/StepScaffold.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QtMath>
#include <limits>

namespace m = Metrics::modesStep;

namespace {

// A spring's value `seconds` after it left `from` for `to`; before it left, `from`.
qreal sprung(double from, double to, double seconds) {
    if (seconds <= 0) return from;
    return springState(Theme::bouncySpring, from, to, 0, seconds).value;
}

} // namespace

const std::array<ModesStep::SampleCard, 2>& ModesStep::sampleCards() {
    static const std::array<SampleCard, 2> cards{{
        {QStringLiteral("Trabajo"),
         QStringLiteral("briefcase.fill"),
         ModeTint::aurora,
         {"com.apple.Safari", "com.google.Chrome", "com.microsoft.Word", "com.microsoft.Outlook",
          "com.apple.mail", "com.anthropic.claudefordesktop", "com.openai.codex"}},
        {QStringLiteral("Developer"),
         QStringLiteral("chevron.left.forwardslash.chevron.right"),
         ModeTint::lagoon,
         {"com.apple.Safari", "com.apple.dt.Xcode", "com.apple.Terminal", "com.anthropic.claudefordesktop",
          "com.google.antigravity", "developer.apple.wwdc-Release"}},
    }};
    return cards;
}

QList<DockItem> ModesStep::previewItems(const SampleCard& card, const InstalledAppsByID& byID) {
    QList<DockItem> items;
    for (const QString& id : card.bundleIDs) {
        const auto app = byID.constFind(id);
        if (app == byID.constEnd()) continue;
        DockItem item;
        item.kind = DockItem::Kind::app;
        item.bundleID = app->id;
        item.path = app->path;
        item.name = app->name;
        items.append(item);
    }
    return items;
}

QString ModesStep::subtitle(qsizetype appCount) {
    return QStringLiteral(
               "Crea modos y arrastra a cada uno las apps que quieras. Ya encontré %1 apps en tu Mac: "
               "no tienes que ir a buscarlas a ninguna carpeta.")
        .arg(QString::number(appCount));
}

qreal ModesStep::lift(int index, int count) {
    return m::liftHeight * std::sin(M_PI * (index + 1) / (count + 1));
}

int ModesStep::highlightAt(double seconds) {
    return int(std::floor(qMax(0.0, seconds) / m::highlightPeriod)) % 2;
}

// The two cards side by side, sharing the width.
class ModesStep::Cards : public QWidget {
public:
    explicit Cards(ModesStep& page) : QWidget(&page), m_page(page) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        const qreal h = 2 * m::cardPadding + m::glyphSize + m::cardInnerSpacing + m::iconRowHeight;
        return {int(2 * 280 + m::cardSpacing), int(std::ceil(h * m::activeScale)) + 4};
    }

    QRectF cardRect(int k) const {
        // The active card grows about its centre; room for it stays inside the widget.
        const qreal room = std::ceil(width() / 2 * (m::activeScale - 1)) + 1;
        const qreal w = (width() - 2 * room - m::cardSpacing) / 2;
        const qreal h = 2 * m::cardPadding + m::glyphSize + m::cardInnerSpacing + m::iconRowHeight;
        return {room + k * (w + m::cardSpacing), (height() - h) / 2, w, h};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const InstalledAppsByID& byID = m_page.model().services().catalog().byID();
        const double since = m_page.sinceChange();
        for (int k = 0; k < 2; ++k) {
            const SampleCard& card = sampleCards()[k];
            const bool active = k == m_page.m_highlight;
            const qreal target = active ? 1 : 0;
            const qreal a = m_page.m_changedAt ? sprung(1 - target, target, since) : target;
            paintCard(p, cardRect(k), card, previewItems(card, byID), a, active, since);
        }
    }

private:
    void paintCard(QPainter& p, const QRectF& rect, const SampleCard& card, const QList<DockItem>& items,
                   qreal a, bool active, double since) {
        // `a` runs from 0 (resting) to 1 (active), springing; `active` is where it is heading.
        const QList<QColor> tint = ModeTints::colors(card.tint);
        p.save();
        const qreal scale = m::restScale + (m::activeScale - m::restScale) * a;
        p.translate(rect.center());
        p.scale(scale, scale);
        p.translate(-rect.center());

        const QPainterPath shape = roundedRect(rect, m::cardRadius);
        paintGlass(p, shape, tint.first(),
                   qMax(0.0, m::restTintOpacity + (m::activeTintOpacity - m::restTintOpacity) * a));
        const qreal border = m::borderWidth * qMax(0.0, a);
        if (border > 0.01) {
            p.setPen(QPen(QBrush(Theme::topLeadingToBottomTrailing(tint)), border));
            p.setBrush(Qt::NoBrush);
            p.drawPath(roundedRect(rect.adjusted(border / 2, border / 2, -border / 2, -border / 2),
                                   m::cardRadius - border / 2));
        }

        const QRectF inner = rect.adjusted(m::cardPadding, m::cardPadding, -m::cardPadding, -m::cardPadding);
        const QRectF disc(inner.left(), inner.top(), m::glyphSize, m::glyphSize);
        paintGlyphDisc(p, disc, {card.symbol, Metrics::modeGlyph::symbolFactor, tint, tint.first()},
                       qBound(0.0, a, 1.0));
        p.setPen(Qt::white);
        p.setFont(Theme::systemFont(m::titleSize, QFont::DemiBold));
        p.drawText(QRectF(disc.right() + m::headerSpacing, disc.top(), inner.width(), disc.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, card.title);
        // The badge grows in on the card that becomes active and shrinks away on the other.
        if (a > 0.01) paintBadge(p, inner, disc, tint, qBound(0.0, a, 1.0));

        const qreal rowTop = disc.bottom() + m::cardInnerSpacing;
        const qreal cy = rowTop + m::iconRowHeight / 2;
        const int n = int(items.size());
        for (int i = 0; i < n; ++i) {
            const qreal liftTarget = active ? lift(i, n) : 0;
            const qreal liftFrom = active ? 0 : lift(i, n);
            const qreal raised =
                m_page.m_changedAt ? sprung(liftFrom, liftTarget, since - m::liftStagger * i) : liftTarget;
            p.save();
            p.translate(inner.left() + m::iconSize / 2 + i * (m::iconSize + m::iconSpacing), cy - raised);
            m_images.paintCentred(p, items.at(i), m::iconSize);
            p.restore();
        }
        p.restore();
    }

    void paintBadge(QPainter& p, const QRectF& inner, const QRectF& disc, const QList<QColor>& tint,
                    qreal a) {
        const QFont font = Theme::systemFont(m::badgeTextSize, QFont::Bold);
        const QFontMetricsF metrics(font);
        const QString text = QStringLiteral("Activo");
        const QSizeF size(metrics.horizontalAdvance(text) + 2 * m::badgePadHorizontal,
                          metrics.height() + 2 * m::badgePadVertical);
        const QRectF badge(inner.right() - size.width(), disc.center().y() - size.height() / 2, size.width(),
                           size.height());
        p.save();
        p.setOpacity(a);
        p.translate(badge.center());
        p.scale(qMax(0.00001, a), qMax(0.00001, a));
        p.translate(-badge.center());
        p.fillPath(capsule(badge), QBrush(Theme::topLeadingToBottomTrailing(tint)));
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(badge, Qt::AlignCenter, text);
        p.restore();
    }

    ModesStep& m_page;
    DockItemImages m_images;
};

ModesStep::ModesStep(OnboardingModel& model, QWidget* parent)
    : OnboardingPage(model, parent), m_clock(m::frameInterval, this), m_cards(new Cards(*this)) {
    m_scaffold = fillWithScaffold(QStringLiteral("Un Dock para cada momento"), subtitle(0), m_cards);
    m_create = new QuietButton(QStringLiteral("Crear estos dos modos de ejemplo"));
    m_confirmation = new GradientLabel(QStringLiteral("checkmark.circle.fill"),
                                       QStringLiteral("Tus modos de ejemplo están listos para editar"),
                                       Theme::systemFont(m::confirmationSize, QFont::Medium),
                                       QBrush(Theme::accentGradient));
    m_next = makeNextButton();
    m_scaffold->footer()->addWidget(m_create);
    m_scaffold->footer()->addWidget(m_confirmation);
    m_scaffold->footer()->addStretch(1);
    addSwerlButton(*m_scaffold->footer(), m_next);
    setDefaultButton(m_next);

    connect(m_create, &QAbstractButton::clicked, this, [this] { this->model().createExamples(); });
    connect(&model, &OnboardingModel::examplesCreatedChanged, this, &ModesStep::refreshFooter);
    ModeStore& store = model.services().store();
    connect(&store, &ModeStore::modesChanged, this, &ModesStep::refreshFooter);
    AppCatalog& catalog = model.services().catalog();
    connect(&catalog, &AppCatalog::appsChanged, this, &ModesStep::refreshSubtitle);
    connect(&catalog, &AppCatalog::byIDChanged, m_cards, qOverload<>(&QWidget::update));
    connect(&m_clock, &StepClock::frame, this, &ModesStep::frame);
    refreshFooter();
    refreshSubtitle();
}

bool ModesStep::showsConfirmation() const {
    return !model().services().store().modes().isEmpty() || model().examplesCreated();
}

void ModesStep::refreshFooter() {
    const bool done = showsConfirmation();
    m_create->setVisible(!done);
    m_confirmation->setVisible(done);
}

void ModesStep::refreshSubtitle() {
    m_scaffold->setSubtitle(subtitle(model().services().catalog().apps().size()));
}

double ModesStep::sinceChange() const {
    if (!m_changedAt || motionReduced()) return std::numeric_limits<double>::infinity();
    return m_clock.seconds() - *m_changedAt;
}

void ModesStep::onAppear() {
    m_clock.start();
}

void ModesStep::onDisappear() {
    m_clock.stop();
}

void ModesStep::frame() {
    const double now = m_clock.seconds();
    const int due = highlightAt(now);
    if (due != m_highlight) {
        m_highlight = due;
        m_changedAt = now;
    }
    // Only while the springs of the last change still move.
    if (m_changedAt && now - *m_changedAt < 1.5) m_cards->update();
}
