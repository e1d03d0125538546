#include "editor/EditorSidebar.h"

#include "editor/DragStrip.h"
#include "editor/GlidingColumn.h"
#include "editor/NewModeRow.h"
#include "editor/NowCard.h"
#include "editor/SectionHeader.h"
#include "editor/SidebarItem.h"
#include "editor/SidebarList.h"
#include "editor/SidebarRules.h"
#include "engine/ModeCardList.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/Blur.h"
#include "look/Glass.h"
#include "look/KeyboardNavigation.h"
#include "look/Metrics.h"
#include "look/ModeTile.h"
#include "look/PopupLook.h"
#include "look/Theme.h"
#include "platform/Platform.h"
#include "services/EditorNavigation.h"
#include "services/ScreenServices.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

namespace m = Metrics::editorSidebar;

namespace {

namespace rules = SidebarRules;

const QList<QColor>& plainTint() {
    static const QList<QColor> tint{Theme::lilac, Theme::deepViolet};
    return tint;
}

SidebarItem::Content plainContent(EditorSection section, SidebarItem::Glyph glyph, QString symbol,
                                  QString title) {
    SidebarItem::Content content;
    content.section = std::move(section);
    content.tint = plainTint();
    content.glyph = glyph;
    content.symbol = std::move(symbol);
    content.title = std::move(title);
    return content;
}

// A card of the list as the sidebar's row draws it. The row has room for two of the card's colours, and
// it counts the Default's applications where the other lists describe it.
SidebarItem::Content cardContent(const ModeCardRow& card) {
    const QList<QColor> colors = ModeTile::colors(card);
    SidebarItem::Content content;
    content.section = rules::cardSection(card);
    content.tint = {colors.value(0), colors.value(1)};
    content.glyph = SidebarItem::Glyph::disc;
    content.disc = ModeTile::glyph(card);
    content.title = card.title;
    content.subtitle =
        card.isDefault() ? ModeCardList::appCountText(rules::defaultAppCount(card.items)) : card.subtitle;
    content.active = card.active;
    content.activeColor = colors.value(0);
    content.keycap = card.shortcut;
    return content;
}

QList<ModeCardRow> cards(ScreenServices& services) {
    return ModeCardList::read(services.store(), services.swerler()).rows();
}

} // namespace

EditorSidebar::EditorSidebar(ScreenServices& services, EditorNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_services(services), m_navigation(navigation) {
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(Theme::darkPalette());
    ModeStore& store = services.store();
    auto select = [this](const EditorSection& section) { navigate(section); };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_dragStrip = new DragStrip(this);
    column->addWidget(m_dragStrip);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // The rows take the focus themselves; the scroll area as a stop of its own would show no ring.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_list = new SidebarList(m_scroll);
    auto* rows = new GlidingColumn(m_list);
    rows->setContentsMargins(m::listInsetHorizontal, 0, m::listInsetHorizontal, m::listInsetBottom);
    rows->setSpacing(m::listSpacing);

    auto header = [this, rows](const QString& title) {
        auto* h = new SectionHeader(title, m_list);
        m_headers.append(h);
        rows->addWidget(h);
    };

    m_home =
        new SidebarItem(plainContent(EditorSection::home(), SidebarItem::Glyph::ola, {}, rules::homeTitle),
                        navigation, select, m_list);
    rows->addWidget(m_home);
    header(rules::yourDockHeader);
    m_default = new SidebarItem(cardContent(cards(services).first()), navigation, select, m_list);
    rows->addWidget(m_default);
    header(rules::modesHeader);
    // Mode rows go here, after the header; the new-mode row keeps a little more room above it.
    rows->addSpacing(m::newModeExtraSpace);
    m_newMode = new NewModeRow([this] { createMode(); }, m_list);
    rows->addWidget(m_newMode);
    header(rules::toolsHeader);
    m_tweaks = new SidebarItem(plainContent(EditorSection::tweaks(), SidebarItem::Glyph::symbol,
                                            QStringLiteral("wand.and.stars"), rules::tweaksTitle),
                               navigation, select, m_list);
    rows->addWidget(m_tweaks);
    m_settings = new SidebarItem(plainContent(EditorSection::settings(), SidebarItem::Glyph::symbol,
                                              QStringLiteral("gearshape"), rules::settingsTitle),
                                 navigation, select, m_list);
    rows->addWidget(m_settings);
    rows->addStretch(1);
    m_scroll->setWidget(m_list);
    // Taking the list, the scroll area made it fill its background; the panel's glass shows through instead.
    m_list->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    m_problem = new ProblemLine(m::problemTextSize, this);
    m_problem->setContentsMargins(m::problemInsetHorizontal, 0, m::problemInsetHorizontal,
                                  m::problemInsetBottom);
    column->addWidget(m_problem);

    auto* cardBox = new QWidget(this);
    auto* cardLayout = new QVBoxLayout(cardBox);
    cardLayout->setContentsMargins(m::cardInset, m::cardInset, m::cardInset, m::cardInset);
    const rules::NowCardContent card = rules::nowCard(store.activeModeID(), store.modes());
    m_card = new NowCard(
        card.name, card.tint,
        [this] {
            navigate(
                rules::nowCard(m_services.store().activeModeID(), m_services.store().modes()).destination);
        },
        qMax(m::minimumCornerRadius, cornerRadius() - m::cardInset), cardBox);
    cardLayout->addWidget(m_card);
    column->addWidget(cardBox);

    connect(&store, &ModeStore::modesChanged, this, [this] {
        refreshModes();
        refreshCard();
        refreshSelection();
    });
    connect(&store, &ModeStore::activeModeIDChanged, this, [this] {
        refreshMarks();
        refreshCard();
    });
    connect(&store, &ModeStore::defaultItemsChanged, this, &EditorSidebar::refreshMarks);
    connect(&services.swerler(), &SwerlController::lastProblemChanged, this, &EditorSidebar::refreshProblem);
    connect(&navigation, &EditorNavigation::sectionChanged, this, &EditorSidebar::refreshSelection);

    refreshModes();
    refreshProblem();
    refreshSelection();
}

EditorSidebar::~EditorSidebar() = default;

qreal EditorSidebar::cornerRadius() {
    return qMax(m::minimumCornerRadius, m::windowCornerRadius - m::panelInset);
}

qreal EditorSidebar::shadowRoom() {
    return blurMargin(m::shadowRadius) + m::shadowOffsetY;
}

void EditorSidebar::paintShadow(QPainter& painter, const QRectF& panel) {
    ::paintShadow(painter, roundedRect(panel, cornerRadius()),
                  Theme::withOpacity(Qt::black, m::shadowOpacity), m::shadowRadius,
                  QPointF(0, m::shadowOffsetY));
}

void EditorSidebar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = rect();
    const QPainterPath shape = roundedRect(panel, cornerRadius());
    p.fillPath(shape, Theme::withOpacity(Qt::white, Metrics::glass::fillOpacity));
    p.fillPath(shape, Theme::withOpacity(Theme::deepViolet, m::tintOpacity));
    const qreal half = m::strokeWidth / 2;
    QLinearGradient edge(panel.topLeft(), panel.bottomLeft());
    edge.setColorAt(0, Theme::withOpacity(Qt::white, m::strokeTopOpacity));
    edge.setColorAt(1, Theme::withOpacity(Qt::white, m::strokeBottomOpacity));
    p.setPen(QPen(QBrush(edge), m::strokeWidth));
    p.setBrush(Qt::NoBrush);
    p.drawPath(roundedRect(panel.adjusted(half, half, -half, -half), cornerRadius() - half));
}

QList<SidebarItem*> EditorSidebar::rows() const {
    QList<SidebarItem*> all{m_home, m_default};
    all.append(m_modeRows);
    all.append(m_tweaks);
    all.append(m_settings);
    return all;
}

SidebarItem* EditorSidebar::row(const EditorSection& section) const {
    for (SidebarItem* item : rows())
        if (item->section() == section) return item;
    return nullptr;
}

QList<SectionHeader*> EditorSidebar::headers() const {
    return m_headers;
}

QRectF EditorSidebar::pillRect() const {
    return m_list->pillRect();
}

bool EditorSidebar::areRowsMoving() const {
    return static_cast<const GlidingColumn*>(m_list->layout())->isGliding();
}

bool EditorSidebar::isPillMoving() const {
    return m_list->isGliding();
}

SidebarItem* EditorSidebar::makeModeRow(const ModeCardRow& card) {
    auto* item = new SidebarItem(
        cardContent(card), m_navigation, [this](const EditorSection& section) { navigate(section); }, m_list);
    const QUuid id = *card.target;
    item->setDragText(rules::dragText(id), m_services.desktop());
    item->setDrop([this, id](const QStringList& texts) { return dropOnMode(texts, id); });
    // Not exec(): its nested event loop would run a deletion of this very row while the row's own
    // event handler is still on the stack.
    item->setMenu([this, id](const QPoint& at) {
        QMenu* menu = modeMenu(id).release();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    return item;
}

void EditorSidebar::refreshModes() {
    const QList<ModeCardRow> list = cards(m_services);
    auto* rows = static_cast<GlidingColumn*>(m_list->layout());
    const QList<SidebarItem*> before = m_modeRows;
    QList<QWidget*> entering;
    QHash<QUuid, SidebarItem*> existing;
    for (SidebarItem* item : std::as_const(m_modeRows)) {
        existing.insert(*item->section().modeID(), item);
        rows->removeWidget(item);
    }
    QList<SidebarItem*> ordered;
    // Right after the "Modos" header.
    const int first = int(rows->indexOf(m_headers.at(1))) + 1;
    // The list's first card is the Default's, whose row stays where it is.
    for (qsizetype index = 1; index < list.size(); ++index) {
        const ModeCardRow& card = list.at(index);
        SidebarItem* item = existing.take(*card.target);
        if (!item) {
            item = makeModeRow(card);
            entering.append(item);
        }
        item->setContent(cardContent(card));
        rows->insertWidget(first + int(index) - 1, item);
        ordered.append(item);
    }
    m_modeRows = ordered;
    setReadingOrder();
    QList<QWidget*> leaving;
    for (SidebarItem* gone : std::as_const(existing))
        leaving.append(gone);
    // Rows that move, come or go animate on a list on screen; otherwise they take their places at once.
    const bool glide = ordered != before && m_list->isVisible();
    if (glide) rows->glide(entering, leaving);
    // Shown only now: showing a row may lay the list out at once, and the column must know it is new.
    for (QWidget* row : std::as_const(entering))
        row->show();
    if (glide) return;
    // A row may be going while its own menu or drop is still on the stack.
    for (QWidget* gone : std::as_const(leaving)) {
        gone->hide();
        gone->deleteLater();
    }
}

void EditorSidebar::setReadingOrder() {
    // Mode rows are made after the rest of the list; Tab and screen readers take it top to bottom.
    const QLayout* rows = m_list->layout();
    QList<QWidget*> order;
    for (int i = 0; i < rows->count(); ++i)
        if (QWidget* widget = rows->itemAt(i)->widget()) {
            widget->raise();
            order.append(widget);
        }
    order.append(m_card);
    KeyboardNavigation::setTabOrder(order);
}

void EditorSidebar::refreshMarks() {
    const QList<ModeCardRow> list = cards(m_services);
    m_default->setContent(cardContent(list.first()));
    for (qsizetype i = 0; i < m_modeRows.size() && i + 1 < list.size(); ++i)
        m_modeRows[i]->setContent(cardContent(list.at(i + 1)));
}

void EditorSidebar::refreshProblem() {
    m_problem->setProblem(m_services.swerler().lastProblem());
}

void EditorSidebar::refreshCard() {
    const ModeStore& store = m_services.store();
    const rules::NowCardContent card = rules::nowCard(store.activeModeID(), store.modes());
    m_card->setContent(card.name, card.tint);
}

void EditorSidebar::refreshSelection() {
    m_list->select(row(m_navigation.section()), m_glideNext);
}

void EditorSidebar::navigate(const EditorSection& section) {
    m_glideNext = true;
    m_navigation.setSection(section);
    m_glideNext = false;
}

void EditorSidebar::createMode() {
    const DockMode mode = m_services.store().createMode(std::nullopt, {});
    platform::performHaptic(platform::HapticPattern::alignment);
    navigate(EditorSection::mode(mode.id));
}

void EditorSidebar::duplicateMode(const QUuid& id) {
    const std::optional<DockMode> copy = m_services.store().duplicateMode(id);
    if (copy) navigate(EditorSection::mode(copy->id));
}

void EditorSidebar::deleteMode(const QUuid& id) {
    runDelete(&m_services.store(), &m_services.swerler(), &m_navigation, id);
}

QCoro::Task<> EditorSidebar::runDelete(QPointer<ModeStore> store, QPointer<SwerlController> swerler,
                                       QPointer<EditorNavigation> navigation, QUuid id) {
    // The store names a switch's target while the Dock is still being rewritten, and the controller
    // refuses a return to the Default meanwhile: the mode may be the one the Dock is heading to. Only once
    // no switch runs is it known whether the Dock shows it.
    while (swerler && swerler->isSwerling())
        co_await qCoro(swerler.data(), &SwerlController::isSwerlingChanged);
    if (store && swerler && rules::isModeActive(store->activeModeID(), id)) {
        QCoro::Task<> toDefault = swerler->swerl(std::nullopt);
        co_await toDefault;
    }
    if (!store) co_return;
    // The Dock could not return to the Default (the controller's problem line says why): it still shows
    // the mode, which stays so that the active id keeps naming a mode.
    if (rules::isModeActive(store->activeModeID(), id)) co_return;
    store->deleteMode(id);
    if (navigation) navigation->setSection(rules::sectionAfterDelete(store->modes()));
}

bool EditorSidebar::dropOnMode(const QStringList& texts, const QUuid& target) {
    ModeStore& store = m_services.store();
    QList<QUuid> ids;
    for (const DockMode& mode : store.modes())
        ids.append(mode.id);
    const std::optional<rules::ModeMove> move = rules::reorder(texts, target, ids);
    if (!move) return false;
    store.moveModes({move->from}, move->destination);
    platform::performHaptic(platform::HapticPattern::alignment);
    return true;
}

std::unique_ptr<QMenu> EditorSidebar::modeMenu(const QUuid& id) {
    auto menu = std::make_unique<ContextMenu>(this);
    connect(menu->addAction(rules::duplicateTitle), &QAction::triggered, this,
            [this, id] { duplicateMode(id); });
    connect(menu->addDestructiveAction(rules::deleteTitle), &QAction::triggered, this,
            [this, id] { deleteMode(id); });
    return menu;
}
