/*
 * Reads the current Dock when the page appears, reveals its icons one by one and reflects the
 * model's capture state. One spring per icon is started by frame() when the clock reaches its
 * time; two more, for the saved and failed states, are set by savedChanged(). Shelf reads these
 * springs and the items from the page whenever it paints, and their change signals ask it to
 * redraw. The save button just asks the model for a capture; the outcome comes back through the
 * model's signals to savedChanged().
 */
#include "onboarding/YourDockStep.h"

#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/AppIconView.h"
#include "look/Blur.h"
#include "look/FitScale.h"
#include "look/Glass.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "onboarding/GradientLabel.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/StepScaffold.h"
#include "platform/MacPaths.h"
#include "services/ScreenServices.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace m = Metrics::yourDock;

namespace {

// Shared by the size hint and the painting of the notes, so the height reserved follows the font
// drawn.
QFont confirmationFont() {
    return Theme::systemFont(m::confirmationSize, QFont::DemiBold);
}

const QString confirmationText = QStringLiteral("Guardado como tu Default");

} // namespace

// The shelf and, under it, the confirmation, both centred in the width offered.
class YourDockStep::Shelf : public QWidget {
public:
    explicit Shelf(YourDockStep& page) : QWidget(&page), m_page(page) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override {
        // The height is 24 + 74 + 18 + 24 = 140 plus a line of text. It is reserved from the
        // start, so a note appearing later does not move the layout.
        const qreal confirmation = QFontMetricsF(confirmationFont()).height();
        // Room for the shadow all around the shelf too.
        return QSize(int(std::ceil(shelfWidth() + 2 * m::shadowRadius)),
                     int(std::ceil(m::shadowRadius + shelfHeight + m::contentSpacing + confirmation +
                                   m::shadowRadius)));
    }

    // The shelf at its own size.
    qreal shelfWidth() const {
        // Starts with the Finder's icon, which is not among the items, then adds a gap and a frame
        // for each item. Three items 50 wide give 50 + 3 * 60 + 36 = 266. Icons not yet revealed
        // count too, so the shelf does not grow during the reveal.
        qreal width = m::iconSize;
        for (const DockItem& item : m_page.m_items)
            width += m::iconSpacing + AppIconView::frameSize(item.kind, m::iconSize).width();
        return width + 2 * m::shelfPadHorizontal;
    }
    static constexpr qreal shelfHeight = m::iconSize + 2 * m::shelfPadVertical;

    // What the shelf is drawn at: smaller as a whole when it and its shadow do not fit the width.
    qreal scale() const { return fitScale(shelfWidth(), width() - 2 * m::shadowRadius); }

    // The top stays one shadow radius down at any scale; a scaled shelf is shorter, and the notes
    // follow its bottom edge.
    QRectF shelfRect() const {
        const qreal s = scale();
        const QSizeF size(shelfWidth() * s, shelfHeight * s);
        return {QPointF((width() - size.width()) / 2, m::shadowRadius), size};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A spring may swing below 0, which would give negative opacities and widths. Values above
        // 1 are kept, and bounded below where they matter.
        const qreal saved = qMax(0.0, m_page.m_saved.value());
        const QRectF shelf = shelfRect();
        const qreal s = scale();
        const qreal radius = m::shelfRadius * s;
        const QPainterPath shape = roundedRect(shelf, radius);
        if (saved > 0)
            paintShadow(p, shape, Theme::withOpacity(Theme::deepViolet, qMin(1.0, m::shadowOpacity * saved)),
                        m::shadowRadius * s);
        // The tint goes from 0.04 at rest to 0.16 once saved, passing 0.10 halfway.
        paintGlass(p, shape, Theme::lilac,
                   m::tintRestOpacity + (m::tintOpacity - m::tintRestOpacity) * saved);
        if (saved > 0) {
            // The border is 1.5 wide when saved is 1 and at most 2.25 on an overshoot. The path is
            // inset by half that width, so the stroke's outer edge meets the shelf's edge instead
            // of spilling over it.
            const qreal w = m::borderWidth * qMin(saved, 1.5);
            QPen border(QBrush(Theme::accentGradient), w);
            p.setPen(border);
            p.setBrush(Qt::NoBrush);
            p.drawPath(roundedRect(shelf.adjusted(w / 2, w / 2, -w / 2, -w / 2), radius - w / 2));
        }
        // The icons are laid out at the shelf's own size and drawn at its scale.
        p.save();
        p.translate(shelf.topLeft());
        p.scale(s, s);
        paintIcons(p, QRectF(0, 0, shelfWidth(), shelfHeight));
        p.restore();
        paintConfirmation(p, shelf, saved);
    }

private:
    void paintIcons(QPainter& p, const QRectF& shelf) {
        qreal x = shelf.left() + m::shelfPadHorizontal;
        const qreal bottom = shelf.bottom() - m::shelfPadVertical;
        const QRectF finder(x, bottom - m::iconSize, m::iconSize, m::iconSize);
        const platform::MacPaths& paths = m_page.model().services().paths();
        p.setOpacity(m::finderOpacity);
        AppIconView::paintIcon(p, finder, m_page.model().services().workspace(), paths.finderBundle(),
                               QStringLiteral("com.apple.finder"), Qt::white);
        // The Finder is dimmed and takes no part in the reveal; full opacity must be back before
        // the items are drawn.
        p.setOpacity(1);
        x += m::iconSize;
        for (int i = 0; i < m_page.m_items.size(); ++i) {
            const DockItem& item = m_page.m_items.at(i);
            const qreal w = AppIconView::frameSize(item.kind, m::iconSize).width();
            x += m::iconSpacing;
            // An item that has no spring yet counts as hidden.
            const qreal r = i < int(m_page.m_reveal.size()) ? m_page.m_reveal[i]->value() : 0;
            // At r = 0.5 the icon is half opaque, 10 below its place and at scale 0.4 + 0.6 * 0.5
            // = 0.7. An overshoot to 1.1 lifts it 2 above its place at scale 1.06, while the
            // opacity stays clamped to 1.
            const QPointF centre(x + w / 2, bottom - m::iconSize / 2 + m::hiddenDrop * (1 - r));
            // Advanced before the skip below, so a hidden icon keeps its slot and the ones after
            // it stay in place.
            x += w;
            const qreal opacity = qBound(0.0, r, 1.0);
            if (opacity <= 0) continue;
            p.save();
            p.setOpacity(opacity);
            p.translate(centre);
            const qreal scale = m::hiddenScale + (1 - m::hiddenScale) * r;
            p.scale(scale, scale);
            m_images.paintCentred(p, item, m::iconSize);
            p.restore();
        }
    }

    void paintConfirmation(QPainter& p, const QRectF& shelf, qreal saved) {
        // The failure takes the confirmation's place; the two never show together.
        paintNote(p, shelf, saved, QStringLiteral("checkmark.seal.fill"), confirmationText,
                  QBrush(Theme::accentGradient));
        paintNote(p, shelf, m_page.m_failed.value(), QStringLiteral("exclamationmark"),
                  YourDockStep::failureText, QBrush(Theme::orange));
    }

    // A label under the shelf that grows in from its centre and fades in as `shown` goes from 0 to 1.
    void paintNote(QPainter& p, const QRectF& shelf, qreal shown, const QString& symbol, const QString& text,
                   const QBrush& brush) {
        if (shown <= 0) return;
        const QFont font = confirmationFont();
        const QSizeF size = GradientLabel::size(text, font);
        const QRectF label(width() / 2 - size.width() / 2, shelf.bottom() + m::contentSpacing, size.width(),
                           size.height());
        p.save();
        p.setOpacity(qBound(0.0, shown, 1.0));
        p.translate(label.center());
        // The floor keeps the scale from getting so close to zero that the transform can no longer
        // be inverted.
        const qreal scale = qMax(0.00001, shown);
        p.scale(scale, scale);
        p.translate(-label.center());
        GradientLabel::paint(p, label, symbol, text, font, brush);
        p.restore();
    }

    // Must stay declared before m_images, whose initializer reaches the workspace through it.
    YourDockStep& m_page;
    DockItemImages m_images{m_page.model().services().workspace()};
};

// Shelf is only forward-declared in the header, so the accessors that call into it are defined
// here, after the class.
QWidget* YourDockStep::shelfWidget() const {
    return m_shelf;
}

QRectF YourDockStep::shelfRect() const {
    return m_shelf->shelfRect();
}

qreal YourDockStep::shelfScale() const {
    return m_shelf->scale();
}

// Icons are due at 0.15, 0.21, 0.27 and 0.33 s and so on; at 0.3 s with twelve icons the result is
// 3. It never exceeds `count`, which keeps frame() within the springs.
int YourDockStep::revealedCount(double seconds, int count) {
    int shown = 0;
    while (shown < count && seconds >= m::revealDelay + m::revealStagger * shown)
        ++shown;
    return shown;
}

// Creating the shelf in the initializer list relies on the base class being built already, since
// the shelf's image member calls the page's model().
YourDockStep::YourDockStep(OnboardingModel& model, QWidget* parent)
    : OnboardingPage(model, parent), m_clock(m::frameInterval, this), m_saved(Theme::bouncySpring, this),
      m_failed(Theme::bouncySpring, this), m_shelf(new Shelf(*this)) {
    m_scaffold = fillWithScaffold(
        QStringLiteral("Este es tu Dock de hoy"),
        QStringLiteral(
            "Quorvane lo guarda como tu Default. Cuando cierres Quorvane, tu Dock regresa exactamente así."),
        m_shelf);
    const QList<QColor> tint{Theme::violet, Theme::deepViolet};
    m_save = new SwerlButton(QStringLiteral("Guardar como mi Default"),
                             SwerlButtonStyle{QStringLiteral("checkmark"), tint});
    m_next = makeNextButton();
    m_scaffold->footer()->addStretch(1);
    addSwerlButton(*m_scaffold->footer(), m_save);
    addSwerlButton(*m_scaffold->footer(), m_next);

    connect(m_save, &QAbstractButton::clicked, this, [this] { this->model().captureDefault(); });
    connect(&model, &OnboardingModel::defaultCapturedChanged, this, [this] { savedChanged(true); });
    connect(&model, &OnboardingModel::captureFailedChanged, this, [this] { savedChanged(true); });
    // While a switch runs the Dock may not show what the store names; the model refuses to capture then.
    connect(&model.services().swerler(), &SwerlController::isSwerlingChanged, this,
            [this] { savedChanged(false); });
    connect(&m_saved, &SpringAnimation::valueChanged, m_shelf, qOverload<>(&QWidget::update));
    connect(&m_failed, &SpringAnimation::valueChanged, m_shelf, qOverload<>(&QWidget::update));
    connect(&m_clock, &StepClock::frame, this, &YourDockStep::frame);
    // The model may hold a captured Default before this page is built, so the buttons and springs
    // are matched to it at once, without animation.
    savedChanged(false);
}

// Recomputes everything from the model, so any signal may call it in any order. Before a capture
// only the save button shows, after a failure both buttons do, and once saved only the next
// button. Saved wins if the model reports both.
void YourDockStep::savedChanged(bool animated) {
    const bool saved = model().defaultCaptured();
    // A Dock that could not be read is no dead end: the page says so and lets the user go on without a
    // Default, or try the capture again.
    const bool failed = !saved && model().captureFailed();
    m_saved.animateTo(saved ? 1 : 0, animated);
    m_failed.animateTo(failed ? 1 : 0, animated);
    m_save->setVisible(!saved);
    m_save->setEnabled(!model().services().swerler().isSwerling());
    m_next->setVisible(saved || failed);
    setDefaultButton(saved || failed ? m_next : m_save);
}

void YourDockStep::onAppear() {
    // The Dock as it is now, not the stored Default.
    m_items = DockEngine::dockItems(model().services().dock().readPersistentApps()).mid(0, m::maxItems);
    // One spring per item in the same order, since the painting and frame() pair them by index.
    for (int i = 0; i < m_items.size(); ++i) {
        m_reveal.push_back(new SpringAnimation(Theme::bouncySpring, this));
        connect(m_reveal.back(), &SpringAnimation::valueChanged, m_shelf, qOverload<>(&QWidget::update));
    }
    // The shelf's size hint depends on the items just read, so the layout has to ask for it again.
    m_shelf->updateGeometry();
    // With an empty Dock the seconds still run, but there is nothing to reveal and no frames are
    // requested.
    m_clock.start(!m_items.isEmpty());
}

void YourDockStep::onDisappear() {
    m_clock.stop();
}

void YourDockStep::frame() {
    const int due = revealedCount(m_clock.seconds(), int(m_items.size()));
    // m_shown marks the springs already started, so a later frame does not start them again, and a
    // late one starts all that are due.
    for (; m_shown < due; ++m_shown)
        m_reveal[m_shown]->animateTo(1);
    // The last springs go on repainting the shelf through their own signals after the frames end.
    if (m_shown == m_items.size()) m_clock.stop();
    m_shelf->update();
}
