/*
 * Shows the editor window's content: a sidebar over a backdrop, with one detail screen beside it
 * that follows the navigation's section and the store's modes. Changes of either end in
 * refreshDetail, which replaces the screen only when its kind or mode differs. Before that, a
 * selection naming a mode the store lacks is moved to a valid one, which comes back through the
 * section signal. Mode editors fade in and out, so for a while two screens can exist: m_detail,
 * and m_leaving on top of it. EmptyModes is the screen for a store without modes.
 */
#include "app/EditorRoot.h"

#include "app/AppServices.h"
#include "app/SectionViews.h"
#include "app/TitleBand.h"
#include "editor/EditorSidebar.h"
#include "engine/ModeStore.h"
#include "look/Blur.h"
#include "look/BrandBackdrop.h"
#include "look/LivingOla.h"
#include "look/OlaGlyph.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Theme.h"
#include "services/EditorNavigation.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QtMath>

namespace m = Metrics::editorRoot;

namespace EditorRootRules {

namespace {
bool holds(const QList<DockMode>& modes, const QUuid& id) {
    return std::any_of(modes.begin(), modes.end(), [&](const DockMode& mode) { return mode.id == id; });
}
} // namespace

// Depends on the list as well as the section: a mode section whose id is absent or no longer in
// the list gives the empty state, so no editor is built for a mode that does not exist.
Detail detailFor(const EditorSection& section, const QList<DockMode>& modes) {
    switch (section.kind()) {
    case EditorSection::Kind::home:
        return Detail::home;
    case EditorSection::Kind::mode:
        return section.modeID() && holds(modes, *section.modeID()) ? Detail::modeEditor : Detail::emptyModes;
    case EditorSection::Kind::defaultDock:
        return Detail::defaultDock;
    case EditorSection::Kind::tweaks:
        return Detail::tweaks;
    case EditorSection::Kind::settings:
        return Detail::settings;
    }
    return Detail::home;
}

// Returns a value only when the selection has to move. With modes A and B, a selection of deleted
// C gives A; a selection of B gives nothing. Sections of other kinds are left alone.
std::optional<EditorSection> validatedSection(const EditorSection& section, const QList<DockMode>& modes) {
    if (section.kind() != EditorSection::Kind::mode) return std::nullopt;
    if (section.modeID() && holds(modes, *section.modeID())) return std::nullopt;
    const EditorSection valid =
        modes.isEmpty() ? EditorSection::mode() : EditorSection::mode(modes.first().id);
    // The modes section without a mode, in an empty store, is already where it must be.
    if (valid == section) return std::nullopt;
    return valid;
}

// The order is kept, so comparing two of these lists detects a reordering as well as an added or
// removed mode, but not a change inside a mode.
QList<QUuid> modeIDs(const QList<DockMode>& modes) {
    QList<QUuid> ids;
    ids.reserve(modes.size());
    for (const DockMode& mode : modes)
        ids.append(mode.id);
    return ids;
}

} // namespace EditorRootRules

namespace rules = EditorRootRules;

// The living mark of the empty state, scaled by its view's appear spring.
class EmptyModes::Mark : public QWidget {
public:
    explicit Mark(EmptyModes& owner)
        : QWidget(&owner), m_owner(owner), m_wave(Metrics::ola::wavePeriod, this) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(int(m::emptyGlowSize), int(m::emptyGlowSize));
        connect(&m_wave, &OlaWave::frame, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c = QRectF(rect()).center();
        const qreal s = m_owner.markScale();
        // Moves the origin to the centre for the scaling and back again, so the mark grows from
        // its middle and not from the top left corner.
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
        const QRectF frame(c.x() - m::emptyMarkWidth / 2, c.y() - m::emptyMarkHeight / 2, m::emptyMarkWidth,
                           m::emptyMarkHeight);
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::brandGradient);
        p.drawPath(OlaGlyph{m_wave.lifts(), Metrics::ola::brandRaisedTile}.path(frame));
    }
    // The wave runs only while the mark is shown, so a hidden empty state asks for no frames.
    void showEvent(QShowEvent*) override { m_wave.setRunning(true); }
    void hideEvent(QHideEvent*) override { m_wave.setRunning(false); }

private:
    EmptyModes& m_owner;
    OlaWave m_wave;
};

// Starts with the mark at its hidden scale; the first show springs it to full size. The dark
// palette is set before the labels are made, because the text colour below is derived from
// palette().
EmptyModes::EmptyModes(AppServices& services, EditorNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_services(services), m_navigation(navigation),
      m_scale(Theme::bouncySpring, this, m::emptyMarkHiddenScale) {
    setPalette(Theme::darkPalette());
    setAttribute(Qt::WA_TranslucentBackground);
    auto* column = new QVBoxLayout(this);
    column->setSpacing(m::emptySpacing);
    column->addStretch(1);

    m_mark = new Mark(*this);
    column->addWidget(m_mark, 0, Qt::AlignHCenter);

    auto* title = new QLabel(rules::emptyTitle, this);
    title->setFont(Theme::systemFont(m::emptyTitleSize, QFont::Bold));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title, 0, Qt::AlignHCenter);

    auto* text = new QLabel(rules::emptyText, this);
    text->setFont(Theme::systemFont(m::emptyTextSize));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    // A wrapping label asks for little room; the text gets its whole measure (the detail is always wider)
    // and the height of its lines.
    text->setFixedSize(m::emptyTextMaxWidth, text->heightForWidth(m::emptyTextMaxWidth));
    QPalette secondary = text->palette();
    secondary.setColor(QPalette::WindowText, Theme::secondary(palette()));
    text->setPalette(secondary);
    column->addWidget(text, 0, Qt::AlignHCenter);

    m_button =
        new SwerlButton(rules::newModeTitle,
                        SwerlButtonStyle{QStringLiteral("plus"), {Theme::violet, Theme::deepViolet}}, this);
    addSwerlButton(*column, m_button, Qt::AlignHCenter);
    column->addStretch(1);

    // The mark reads its scale from this view while painting, so each step of the spring has to
    // ask it for a repaint.
    connect(&m_scale, &SpringAnimation::valueChanged, m_mark, qOverload<>(&QWidget::update));
    connect(m_button, &QAbstractButton::clicked, this, &EmptyModes::createMode);
}

QWidget* EmptyModes::mark() const {
    return m_mark;
}

void EmptyModes::showEvent(QShowEvent*) {
    // The spring plays once per view: showing the window again finds m_appear set and leaves the
    // mark at its scale.
    if (m_appear) return;
    m_appear = true;
    m_scale.animateTo(1);
}

void EmptyModes::paintEvent(QPaintEvent*) {
    // The glow lies under the mark and reaches well past it, so the view draws it behind its children.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Taken from the mark's laid-out position, so the glow follows it when the view is resized.
    const QPointF c = QRectF(m_mark->geometry()).center();
    const QRectF disc(c.x() - m::emptyGlowSize / 2, c.y() - m::emptyGlowSize / 2, m::emptyGlowSize,
                      m::emptyGlowSize);
    p.setOpacity(m::emptyGlowOpacity);
    paintBlurred(p, QStringLiteral("empty-modes-glow"), disc, m::emptyGlowBlur, [disc](QPainter& layer) {
        QPainterPath shape;
        shape.addEllipse(disc);
        layer.fillPath(shape, Theme::accentGradient);
    });
}

// The mode is stored before it is selected; in the other order validatedSection would not find its
// id and would move the selection elsewhere. Selecting it makes the root replace this view while
// the button's click is still being handled, which is why refreshDetail deletes later.
void EmptyModes::createMode() {
    const DockMode mode = m_services.store().createMode(std::nullopt, {});
    m_navigation.setSection(EditorSection::mode(mode.id));
}

// The sidebar's shadow falls over the detail; this layer between them draws it and lets the pointer
// through.
class EditorRoot::SidebarShadow : public QWidget {
public:
    explicit SidebarShadow(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setPanel(const QRect& panel) {
        // The layer is larger than the panel by the shadow's reach on each side, and the panel is
        // kept in the layer's own coordinates. With a room of 20, a 200 by 600 panel at (10, 10)
        // gives a 240 by 640 layer at (-10, -10), with the panel at (20, 20) inside it.
        const int room = qCeil(EditorSidebar::shadowRoom());
        setGeometry(panel.adjusted(-room, -room, room, room));
        m_panel = QRectF(room, room, panel.width(), panel.height());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        EditorSidebar::paintShadow(p, m_panel);
    }

private:
    QRectF m_panel;
};

// The detail is made last, by refreshDetail, because it is stacked under m_shadow and laid out
// together with the other children, which must exist by then.
EditorRoot::EditorRoot(AppServices& services, EditorNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_services(services), m_navigation(navigation), m_backdrop(new BrandBackdrop(this)),
      m_shadow(new SidebarShadow(this)), m_titleBand(new TitleBand(this)),
      m_sidebar(new EditorSidebar(services, navigation, this)),
      m_modeIDs(rules::modeIDs(services.store().modes())), m_fade(Theme::smoothSpring, this, 1),
      m_fadeOut(Theme::smoothSpring, this, 0) {
    setPalette(Theme::darkPalette());
    connect(&services.store(), &ModeStore::modesChanged, this, &EditorRoot::modesChanged);
    connect(&navigation, &EditorNavigation::sectionChanged, this, &EditorRoot::sectionChanged);
    connect(&m_fade, &SpringAnimation::valueChanged, this, [this] {
        if (!m_detail) return;
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_detail->graphicsEffect());
        if (!effect) return;
        // A spring can overshoot its target, so the value is held to the range an opacity may
        // have.
        const qreal opacity = qBound(0.0, m_fade.value(), 1.0);
        // Once in, the detail paints without the effect's extra pass.
        if (opacity >= 1 && !m_fade.isRunning())
            m_detail->setGraphicsEffect(nullptr);
        else
            effect->setOpacity(opacity);
    });
    connect(&m_fadeOut, &SpringAnimation::valueChanged, this, &EditorRoot::fadeOutLeaving);
    refreshDetail();
    layoutChildren();
    // An opening window focuses its first Tab stop; on a window button a Space, with no ring to show
    // it, would close or minimise the window.
    QWidget* first = m_titleBand->zoomButton()->nextInFocusChain();
    // The focus chain is a ring, so the close button serves as the end of the walk: reaching it
    // means no Tab stop was found, and the focus is left as it is.
    while (first != m_titleBand->closeButton() && !(first->focusPolicy() & Qt::TabFocus))
        first = first->nextInFocusChain();
    if (first != m_titleBand->closeButton()) first->setFocus();
}

EditorRoot::~EditorRoot() = default;

// Safe to re-enter through sectionChanged: the section set here already passes validatedSection,
// so the second call finds nothing to move.
void EditorRoot::validateSelection() {
    if (const std::optional<EditorSection> valid =
            rules::validatedSection(m_navigation.section(), m_services.store().modes()))
        m_navigation.setSection(*valid);
}

void EditorRoot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, such as a restore after minimising, and do
    // not validate again.
    if (!event->spontaneous()) validateSelection();
}

void EditorRoot::sectionChanged() {
    // A stale id set while the editor is on screen would show the empty state beside listed modes. A
    // moved selection announces itself again and builds its screen then; this call finds it built.
    validateSelection();
    refreshDetail();
}

void EditorRoot::modesChanged() {
    const QList<QUuid> ids = rules::modeIDs(m_services.store().modes());
    // An edit inside a mode leaves the ids equal and skips the validation. Deleting the selected
    // mode changes them, and the selection moves to the first one left, or to the section without
    // a mode when none is.
    if (ids != m_modeIDs) {
        m_modeIDs = ids;
        validateSelection();
    }
    refreshDetail();
}

// Swaps the detail in a fixed order: drop a screen still fading from an earlier swap, close the
// old screen's popups, retire it, then build, stack and show the new one. Calling it with nothing
// changed costs only the comparison, so every signal may end here.
void EditorRoot::refreshDetail() {
    const EditorSection& section = m_navigation.section();
    const rules::Detail kind = rules::detailFor(section, m_services.store().modes());
    // Only the mode editor is tied to an id. For other kinds it stays empty, so a differing stale
    // id does not rebuild the empty state.
    const std::optional<QUuid> modeID = kind == rules::Detail::modeEditor ? section.modeID() : std::nullopt;
    if (m_detail && kind == m_detailKind && modeID == m_detailModeID) return;

    // The old screen may be the one whose button led here, still on the stack: it goes later.
    dropLeaving();
    // What it opened over itself, such as a tile's menu, goes with it now, not once it has faded.
    if (m_detail) closePopups(*m_detail);
    if (m_detail && m_detailKind == rules::Detail::modeEditor && !motionReduced()) {
        m_leaving = m_detail;
        // The leaving editor lies above the new screen, so it must let clicks through while it
        // fades.
        m_leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        // An editor still fading in has its effect and leaves from the opacity it had reached: at
        // 0.4 it fades from 0.4 to 0. One fully shown lost its effect when the fade ended, so it
        // gets a new one, at 1.
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_leaving->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_leaving);
            m_leaving->setGraphicsEffect(effect);
        }
        effect->setOpacity(qBound(0.0, m_fade.value(), 1.0));
        m_fadeOut.jumpTo(effect->opacity());
        m_fadeOut.animateTo(0);
        // An editor that had not begun to show has nothing to fade.
        if (!m_fadeOut.isRunning()) dropLeaving();
    } else if (m_detail) {
        m_detail->hide();
        m_detail->deleteLater();
    }
    m_detailKind = kind;
    m_detailModeID = modeID;
    QWidget* detail = kind == rules::Detail::emptyModes ? new EmptyModes(m_services, m_navigation)
                                                        : makeSectionView(m_services, m_navigation, section);
    detail->setParent(this);
    m_detail = detail;
    // Places the new screen below the shadow, and below the leaving editor if there is one, which
    // then uncovers it as it fades.
    detail->stackUnder(m_shadow);
    if (m_leaving) detail->stackUnder(m_leaving);
    if (kind == rules::Detail::modeEditor && !motionReduced()) {
        // The effect is in place at 0 before the screen is shown, so it does not flash at full
        // opacity, and before m_fade moves, because the fade's handler looks for it on m_detail.
        auto* effect = new QGraphicsOpacityEffect(detail);
        effect->setOpacity(0);
        detail->setGraphicsEffect(effect);
        m_fade.jumpTo(0);
        m_fade.animateTo(1);
    } else {
        // A screen without a fade counts as fully in. An editor shown under reduced motion that
        // later leaves with motion on reads this value as its starting opacity.
        m_fade.jumpTo(1);
    }
    layoutChildren();
    detail->show();
}

void EditorRoot::closePopups(QWidget& screen) {
    // The search goes through the whole subtree, since menus and dialogs are windows of their own
    // yet remain children of the widget that opened them.
    for (QWidget* child : screen.findChildren<QWidget*>())
        if (child->isWindow() && child->isVisible()) child->close();
}

void EditorRoot::fadeOutLeaving() {
    if (!m_leaving) return;
    // Both conditions matter: a value at or below 0 while the spring still runs may be an
    // overshoot, and the editor is dropped only once it has settled.
    if (!m_fadeOut.isRunning() && m_fadeOut.value() <= 0) {
        dropLeaving();
        return;
    }
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_leaving->graphicsEffect()))
        effect->setOpacity(qBound(0.0, m_fadeOut.value(), 1.0));
}

void EditorRoot::dropLeaving() {
    if (!m_leaving) return;
    QWidget* leaving = m_leaving;
    // Cleared before the widget is hidden, so anything that runs during the hide finds no leaving
    // screen and does not retire it twice.
    m_leaving = nullptr;
    leaving->hide();
    leaving->deleteLater();
}

// Sets both the geometry and the stacking. The title band is raised after the sidebar because it
// covers the sidebar's top strip; raised earlier, it would lie underneath and get no clicks.
void EditorRoot::layoutChildren() {
    namespace s = Metrics::editorSidebar;
    m_backdrop->setGeometry(rect());
    m_backdrop->lower();
    // The width is kept from going negative: with a leading edge of 200, a window 150 wide gives
    // the detail a width of 0. A leaving editor gets the same rectangle, so the two stay aligned
    // when the window is resized during a fade.
    const QRect detail(m::detailLeading, 0, qMax(0, width() - m::detailLeading), height());
    if (m_detail) m_detail->setGeometry(detail);
    if (m_leaving) m_leaving->setGeometry(detail);
    const QRect panel(s::panelInset, s::panelInset, s::width, qMax(0, height() - 2 * s::panelInset));
    m_shadow->setPanel(panel);
    m_sidebar->setGeometry(panel);
    m_sidebar->raise();
    // The window has no title bar of the window manager's: the strip at the sidebar's top takes its place.
    m_titleBand->setGeometry(QRect(panel.topLeft(), QSize(panel.width(), int(s::dragStripHeight))));
    m_titleBand->raise();
}

void EditorRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}
