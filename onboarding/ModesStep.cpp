/*
 * Shows two sample mode cards that take turns being active, and a footer whose create button gives
 * way to a confirmation. A slow timer flips the highlight and notes the time; the clock's frames
 * then repaint the cards until the change has settled, and each paint works out the springs from
 * the time passed. The footer has its own spring, driven by the mode store and the model. The
 * cards float over an empty slot in the scaffold's layout and follow its geometry.
 */
#include "onboarding/ModesStep.h"

#include "engine/AppCatalog.h"
#include "engine/ModeStore.h"
#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/ModeGlyph.h"
#include "look/ModeTile.h"
#include "look/OpacityFade.h"
#include "look/QuietButtonStyle.h"
#include "look/Spring.h"
#include "look/SpringAnimation.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Theme.h"
#include "onboarding/DockItemImage.h"
#include "onboarding/GradientLabel.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/StepScaffold.h"
#include "services/ScreenServices.h"

#include <QEvent>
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

qreal cardHeight() {
    // Must match the vertical layout in `paintCard`: padding, disc, gap, icon row, padding.
    return 2 * m::cardPadding + m::glyphSize + m::cardInnerSpacing + m::iconRowHeight;
}

// Room beyond the cards' place for the active card, grown about its centre, and its border.
qreal cardOutset(qreal placeWidth) {
    const qreal card = (placeWidth - m::cardSpacing) / 2;
    // Growth about the centre falls half on each side: a card 300 wide at scale 1.1 would reach 15
    // further left and right. The border and one spare unit are added, and rounding up keeps the
    // result whole for the widget's geometry.
    return std::ceil(card * (m::activeScale - 1) / 2 + m::borderWidth) + 1;
}

// The footer's leading place, where the confirmation takes over from the create button: both lie at its
// leading edge, centred, each at its own size, and the place is as large as the larger of them so the
// footer does not move when one replaces the other.
class SwapPlace : public QWidget {
public:
    SwapPlace(QWidget* first, QWidget* second) {
        setAttribute(Qt::WA_TranslucentBackground);
        // Both widgets become children here, so this place owns them, and `sizeHint` and `place`
        // find them as its direct children.
        first->setParent(this);
        second->setParent(this);
    }

    QSize sizeHint() const override {
        QSize size;
        // Hidden children are found too, so the size stays the same when only one of the two is
        // showing. The search stops at direct children, so that parts inside them are not
        // measured.
        for (const QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            size = size.expandedTo(child->sizeHint());
        return size;
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* event) override {
        // There is no layout object here, so a child whose size hint changes is dealt with by
        // hand: the new hint is passed up to the footer's layout and the children are placed
        // again.
        if (event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            place();
        }
        return QWidget::event(event);
    }

private:
    void place() {
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QSize hint = child->sizeHint();
            // The hint is used even when this place is higher: a child 20 high in a place of 30
            // starts at 5.
            child->setGeometry(0, (height() - hint.height()) / 2, hint.width(), hint.height());
        }
    }
};

} // namespace

// A card's index here is also its index in `cardRows`, `cardRect` and `m_highlight`.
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
        // An application that is not installed is left out without a gap, so a card's icon count
        // depends on the Mac and may be 0.
        if (app == byID.constEnd()) continue;
        items.append(DockItem::fromApp(*app));
    }
    return items;
}

QList<ModeCardRow> ModesStep::cardRows(const InstalledAppsByID& byID, int highlight) {
    QList<ModeCardRow> rows;
    for (int k = 0; k < int(sampleCards().size()); ++k) {
        const SampleCard& card = sampleCards()[k];
        ModeCardRow row;
        row.title = card.title;
        row.symbol = card.symbol;
        row.tint = card.tint;
        row.items = previewItems(card, byID);
        // With a highlight of 0 or 1 exactly one card is active, which the painting relies on when
        // it starts each spring from the opposite state.
        row.active = k == highlight;
        rows.append(row);
    }
    return rows;
}

QString ModesStep::subtitle(qsizetype appCount) {
    return QStringLiteral(
               "Crea modos y arrastra a cada uno las apps que quieras. Ya encontré %1 apps en tu Mac: "
               "no tienes que ir a buscarlas a ninguna carpeta.")
        .arg(QString::number(appCount));
}

qreal ModesStep::lift(int index, int count) {
    // Raises the icons in an arch. With three icons the factors are 0.71, 1 and 0.71; the added
    // ones keep the outer icons from a factor of 0, so they rise as well.
    return m::liftHeight * std::sin(M_PI * (index + 1) / (count + 1));
}

// The two cards side by side, sharing the width of their place, with room around it for the active card
// to grow; it only draws and takes no pointer events.
class ModesStep::Cards : public QWidget {
public:
    Cards(ModesStep& page, QWidget* parent) : QWidget(parent), m_page(page) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Lies over `place`, in the parent's coordinates, reaching `outset` beyond it on every side.
    void cover(const QRect& place, int outset) {
        // `cardRect` subtracts this outset from the widget's width again, so it must be set
        // together with the geometry.
        m_outset = outset;
        setGeometry(place.adjusted(-outset, -outset, outset, outset));
        raise();
    }

    QRectF cardRect(int k) const {
        // Taking the outset off both sides gives back the slot's width. For a slot 620 wide and a
        // spacing of 20, each card is 300 wide and the second starts 320 after the first.
        const qreal w = (width() - 2 * m_outset - m::cardSpacing) / 2;
        return {m_outset + k * (w + m::cardSpacing), qreal(m_outset), w, cardHeight()};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const InstalledAppsByID& byID = m_page.model().services().catalog().byID();
        const double since = m_page.sinceChange();
        // Rows and items are made afresh for every paint, so a change in the catalogue shows at
        // the next one; the icon images themselves come from `m_images`.
        const QList<ModeCardRow> rows = cardRows(byID, m_page.m_highlight);
        for (int k = 0; k < int(rows.size()); ++k) {
            const qreal target = rows.at(k).active ? 1 : 0;
            // The start is the other end state, not the spring's value at the moment of the
            // change. Before the first change both cards are drawn at their targets, without
            // motion.
            const qreal a = m_page.m_changedAt ? sprung(1 - target, target, since) : target;
            paintCard(p, cardRect(k), rows.at(k), a, since);
        }
    }

private:
    void paintCard(QPainter& p, const QRectF& rect, const ModeCardRow& card, qreal a, double since) {
        // `a` runs from 0 (resting) to 1 (active), springing; `card.active` is where it is heading.
        const bool active = card.active;
        const QList<DockItem>& items = card.items;
        const QList<QColor> tint = ModeTile::colors(card);
        p.save();
        // `a` is not limited here, so the spring's overshoot shows as a card growing briefly past
        // its active size. Opacities and the disc's state below are limited, since they have no
        // meaning outside their range.
        const qreal scale = m::restScale + (m::activeScale - m::restScale) * a;
        p.translate(rect.center());
        p.scale(scale, scale);
        p.translate(-rect.center());

        const QPainterPath shape = roundedRect(rect, m::cardRadius);
        paintGlass(p, shape, tint.first(),
                   qMax(0.0, m::restTintOpacity + (m::activeTintOpacity - m::restTintOpacity) * a));
        // An undershoot below 0 would give a negative pen width, hence the lower limit.
        const qreal border = m::borderWidth * qMax(0.0, a);
        if (border > 0.01) {
            p.setPen(QPen(QBrush(Theme::topLeadingToBottomTrailing(tint)), border));
            p.setBrush(Qt::NoBrush);
            // Moving the path in by half the pen's width keeps the border's outer edge on the
            // card's own edge while it thickens.
            p.drawPath(roundedRect(rect.adjusted(border / 2, border / 2, -border / 2, -border / 2),
                                   m::cardRadius - border / 2));
        }

        const QRectF inner = rect.adjusted(m::cardPadding, m::cardPadding, -m::cardPadding, -m::cardPadding);
        const QRectF disc(inner.left(), inner.top(), m::glyphSize, m::glyphSize);
        paintGlyphDisc(p, disc, ModeTile::glyph(card), qBound(0.0, a, 1.0));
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
            // Moves the origin to the icon's centre, where `paintCentred` draws. Y grows
            // downwards, so the lift is subtracted.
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
        // Pinned to the inner right edge and centred on the disc's height. The scaling below works
        // about the badge's centre, so it grows in place.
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
    // Must stay declared after `m_page`: members are initialised in the order of declaration, and
    // this initialiser reads the page.
    DockItemImages m_images{m_page.model().services().workspace()};
    int m_outset = 0;
};

ModesStep::ModesStep(OnboardingModel& model, QWidget* parent)
    : OnboardingPage(model, parent), m_clock(m::frameInterval, this), m_swap(Theme::bouncySpring, this, 0),
      m_slot(new QWidget) {
    m_cycle.setInterval(std::chrono::milliseconds(qRound(m::highlightPeriod * 1000)));
    connect(&m_cycle, &platform::FrameTimer::timeout, this, &ModesStep::tick);
    m_slot->setFixedHeight(int(std::ceil(cardHeight())));
    m_slot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_scaffold = fillWithScaffold(QStringLiteral("Un Dock para cada momento"), subtitle(0), m_slot);
    // A child of the scaffold and not of the slot, because a widget clips its children: inside the
    // slot the active card would be cut off where it grows beyond it.
    m_cards = new Cards(*this, m_scaffold);
    // Installed only once `m_cards` exists, since the filter places the cards through that
    // pointer.
    m_slot->installEventFilter(this);
    m_create = new QuietButton(QStringLiteral("Crear estos dos modos de ejemplo"));
    m_confirmation = new GradientLabel(QStringLiteral("checkmark.circle.fill"),
                                       QStringLiteral("Tus modos de ejemplo están listos para editar"),
                                       Theme::systemFont(m::confirmationSize, QFont::Medium),
                                       QBrush(Theme::accentGradient));
    m_next = makeNextButton();
    m_scaffold->footer()->addWidget(new SwapPlace(m_create, m_confirmation));
    m_scaffold->footer()->addStretch(1);
    addSwerlButton(*m_scaffold->footer(), m_next);
    setDefaultButton(m_next);

    // Inside the constructor, `model` alone names the parameter; `this->` reaches the page's
    // accessor, so the lambda captures nothing but the page.
    connect(m_create, &QAbstractButton::clicked, this, [this] { this->model().createExamples(); });
    connect(&model, &OnboardingModel::examplesCreatedChanged, this, &ModesStep::refreshFooter);
    ModeStore& store = model.services().store();
    connect(&store, &ModeStore::modesChanged, this, &ModesStep::refreshFooter);
    AppCatalog& catalog = model.services().catalog();
    connect(&catalog, &AppCatalog::appsChanged, this, &ModesStep::refreshSubtitle);
    // Connected apart from the subtitle: the text needs only the number of applications, while the
    // cards look theirs up by identifier.
    connect(&catalog, &AppCatalog::byIDChanged, m_cards, qOverload<>(&QWidget::update));
    connect(&m_clock, &StepClock::frame, this, &ModesStep::frame);
    connect(&m_swap, &SpringAnimation::valueChanged, this, &ModesStep::showSwap);
    // The page opens with whichever the store calls for, without a fade.
    m_swap.jumpTo(showsConfirmation() ? 1 : 0);
    // Called directly, so the footer's first state is set even if the jump leaves the spring's
    // value as it was.
    showSwap();
    refreshSubtitle();
}

bool ModesStep::showsConfirmation() const {
    // Any mode in the store is enough, not only the examples, so someone who already has modes
    // sees the confirmation from the start.
    return !model().services().store().modes().isEmpty() || model().examplesCreated();
}

void ModesStep::refreshFooter() {
    m_swap.animateTo(showsConfirmation() ? 1 : 0);
}

// Applies the spring's value to both widgets. At rest only one is visible. While it moves both
// are: on the way to 1, a value of 0.3 shows the button at 0.7 and the confirmation at 0.3. Clicks
// follow the target instead of the value, so the button stops taking them as soon as the swap
// begins.
void ModesStep::showSwap() {
    const qreal t = m_swap.value();
    const bool settled = !m_swap.isRunning();
    const bool confirming = m_swap.target() >= 1;
    m_create->setVisible(!(settled && confirming));
    m_confirmation->setVisible(!settled || confirming);
    // The button on its way out takes no clicks.
    m_create->setAttribute(Qt::WA_TransparentForMouseEvents, confirming);
    showAtOpacity(*m_create, 1 - t, settled);
    showAtOpacity(*m_confirmation, t, settled);
}

void ModesStep::refreshSubtitle() {
    m_scaffold->setSubtitle(subtitle(model().services().catalog().apps().size()));
}

QRectF ModesStep::cardFrame(int k) const {
    // `cardRect` is in the cards widget's coordinates; adding its position gives those of the
    // scaffold, its parent.
    return m_cards->cardRect(k).translated(m_cards->pos());
}

void ModesStep::placeCards() {
    m_cards->cover(m_slot->geometry(), int(cardOutset(m_slot->width())));
}

bool ModesStep::eventFilter(QObject* watched, QEvent* event) {
    // The layout moves only the slot, so the cards are placed again whenever it moves or changes
    // size. The event is then passed on, and the slot still handles it itself.
    if (watched == m_slot && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) placeCards();
    return OnboardingPage::eventFilter(watched, event);
}

double ModesStep::sinceChange() const {
    // Infinity stands for a change long over. With reduced motion this holds even right after a
    // change, so the cards are not shown on their way.
    if (!m_changedAt || motionReduced()) return std::numeric_limits<double>::infinity();
    return m_clock.seconds() - *m_changedAt;
}

void ModesStep::onAppear() {
    // Only the seconds: frames run while a change moves, not between changes. The seconds start anew,
    // so a change from an earlier appearance is over.
    m_clock.start(false);
    // The highlight is kept, so the card that was active last opens active and at rest.
    m_changedAt.reset();
    m_cycling = true;
    // The first change comes one whole period after the page appears.
    m_cycle.start();
}

void ModesStep::onDisappear() {
    m_cycling = false;
    m_cycle.stop();
    m_clock.stop();
}

void ModesStep::tick() {
    m_highlight = (m_highlight + 1) % 2;
    // The time is noted before frames resume, as `frame` measures from it to decide when to stop;
    // an older time could end the run at its first frame.
    m_changedAt = m_clock.seconds();
    if (!motionReduced()) m_clock.resumeFrames();
    // With reduced motion no frames follow, so this one repaint has to show the new state.
    m_cards->update();
}

void ModesStep::frame() {
    // Asked for before the check, so the frame that stops the clock still draws the cards in their
    // settled state.
    m_cards->update();
    if (!m_changedAt || m_clock.seconds() - *m_changedAt >= m::changeSettle) m_clock.stop();
}
