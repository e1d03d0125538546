#include "screens/HomeView.h"

#include "engine/AppCatalog.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/BrandLockup.h"
#include "look/QuietButtonStyle.h"
#include "look/Theme.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "screens/FloatingAppIcon.h"
#include "screens/GlanceCard.h"
#include "screens/HomeAurora.h"
#include "screens/HomeModeTile.h"
#include "screens/HomeModeTileGrid.h"
#include "screens/HomeScreen.h"
#include "screens/ScreenScrollArea.h"
#include "screens/StatusPill.h"
#include "screens/VersionLine.h"
#include "services/EditorNavigation.h"
#include "services/ScreenServices.h"
#include "services/WindowOpener.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace m = Metrics::home;

namespace {

enum class TextStyle { primary, secondary, tertiary };

QLabel* makeLabel(const QString& text, const QFont& font, TextStyle style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setProperty("homeTextStyle", int(style));
    return label;
}

// Gives every label of the screen its text style from the screen's palette.
void styleLabels(QWidget& root) {
    for (QLabel* label : root.findChildren<QLabel*>()) {
        const QVariant style = label->property("homeTextStyle");
        if (!style.isValid()) continue;
        QPalette palette = label->palette();
        const QPalette& base = root.palette();
        const QColor color = style.toInt() == int(TextStyle::secondary)  ? Theme::secondary(base)
                             : style.toInt() == int(TextStyle::tertiary) ? Theme::tertiary(base)
                                                                         : Theme::primary(base);
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
}

// Holds one child at its preferred size, moved across by an offset without the layout noticing: the
// hero text slides into place while the row around it stays put.
class OffsetHolder : public QWidget {
public:
    OffsetHolder(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child) {
        child->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    void setOffset(qreal offset) {
        if (m_offset == offset) return;
        m_offset = offset;
        placeChild();
    }
    QSize sizeHint() const override { return m_child->sizeHint(); }
    QSize minimumSizeHint() const override { return m_child->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent*) override { placeChild(); }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) updateGeometry();
        return QWidget::event(event);
    }

private:
    void placeChild() { m_child->setGeometry(qRound(m_offset), 0, width(), height()); }

    QWidget* m_child;
    qreal m_offset = 0;
};

// The page's column; the tiles' coloured shadows reach past the grid, so they are painted here, under it.
class PageColumn : public QWidget {
public:
    using QWidget::QWidget;
    void setGrid(HomeModeTileGrid* grid) {
        m_grid = grid;
        connect(grid, &HomeModeTileGrid::shadowsChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!m_grid) return;
        QPainter p(this);
        m_grid->paintShadows(p, m_grid->mapTo(this, QPoint(0, 0)), event->rect());
    }

private:
    HomeModeTileGrid* m_grid = nullptr;
};

} // namespace

HomeView::HomeView(ScreenServices& services, EditorNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_services(services), m_navigation(navigation),
      m_appear(Theme::smoothSpring, this, 0) {
    // The aurora first, so the scrolling page lies over it.
    m_aurora = new HomeAurora(this);

    m_scroll = new ScreenScrollArea(this);

    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* pageRow = new QHBoxLayout(page);
    pageRow->setContentsMargins(0, 0, 0, 0);
    auto* column = new PageColumn(page);
    m_column = column;
    column->setMaximumWidth(int(m::maxColumnWidth));
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pageRow->addStretch(0);
    pageRow->addWidget(column, 1);
    pageRow->addStretch(0);

    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(m::insetHorizontal, m::insetTop, m::insetHorizontal, m::insetBottom);
    stack->setSpacing(m::sectionSpacing);
    stack->addWidget(buildHero(column));
    stack->addWidget(buildModes(column));
    column->setGrid(m_grid);
    stack->addWidget(buildGlances(column));
    stack->addWidget(buildFooter(column));
    stack->addStretch(1);
    m_scroll->setWidget(page);
    // The scroll area makes its page opaque; the aurora and the window's backdrop show through it.
    page->setAutoFillBackground(false);
    m_icon->raise();

    ModeStore& store = services.store();
    connect(&store, &ModeStore::modesChanged, this, &HomeView::refresh);
    connect(&store, &ModeStore::activeModeIDChanged, this, &HomeView::refresh);
    connect(&store, &ModeStore::defaultItemsChanged, this, &HomeView::refresh);
    connect(&services.swerler(), &SwerlController::isSwerlingChanged, this, &HomeView::refresh);
    connect(&services.catalog(), &AppCatalog::appsChanged, this, &HomeView::refresh);
    connect(&m_appear, &SpringAnimation::valueChanged, this, &HomeView::applyAppear);

    refresh();
    applyAppear();
    styleLabels(*this);
}

HomeView::~HomeView() = default;

QWidget* HomeView::buildHero(QWidget* column) {
    auto* hero = new QWidget(column);
    auto* row = new QHBoxLayout(hero);
    row->setContentsMargins(0, m::heroTopExtra, 0, 0);
    row->setSpacing(m::heroSpacing);

    m_iconSlot = new QWidget(hero);
    m_iconSlot->setFixedSize(m::iconSide, m::iconSide);
    m_iconSlot->installEventFilter(this);
    row->addWidget(m_iconSlot, 0, Qt::AlignVCenter);
    // The icon's shadow reaches past the hero row, so the icon lies on the column, over the row, and
    // follows its slot there.
    m_icon = new FloatingAppIcon(column);
    hero->installEventFilter(this);

    auto* text = new QWidget;
    auto* textColumn = new QVBoxLayout(text);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(m::heroTextSpacing);
    textColumn->addWidget(new BrandLockup(m::lockupHeight, true, Theme::primary(Theme::darkPalette()), text),
                          0, Qt::AlignLeft);
    textColumn->addWidget(makeLabel(HomeScreen::slogan, Theme::systemFont(m::sloganSize, QFont::Medium),
                                    TextStyle::secondary, text));
    textColumn->addSpacing(m::pillTopExtra);
    m_pill = new StatusPill(m_services, text);
    textColumn->addWidget(m_pill, 0, Qt::AlignLeft);
    m_heroText = new OffsetHolder(text, hero);
    m_heroTextOpacity = new QGraphicsOpacityEffect(m_heroText);
    m_heroText->setGraphicsEffect(m_heroTextOpacity);
    row->addWidget(m_heroText, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return hero;
}

QWidget* HomeView::buildModes(QWidget* column) {
    auto* section = new QWidget(column);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(m::headerSpacing);
    auto* header = new QHBoxLayout;
    header->addWidget(makeLabel(HomeScreen::modesTitle, Theme::systemFont(m::sectionTitleSize, QFont::Bold),
                                TextStyle::primary, section),
                      0, Qt::AlignBaseline);
    header->addWidget(makeLabel(HomeScreen::modesHint, Theme::systemFont(m::sectionHintSize),
                                TextStyle::secondary, section),
                      0, Qt::AlignBaseline);
    header->addStretch(1);
    stack->addLayout(header);

    m_grid = new HomeModeTileGrid(section);
    m_defaultTile = new HomeModeTile(
        m_services.workspace(), HomeScreen::tiles(HomeScreen::Inputs::read(m_services)).first(),
        [this] { startSwitch(std::nullopt); }, m_grid);
    m_newTile = new NewModeTile([this] { createMode(); }, m_grid);
    stack->addWidget(m_grid);
    return section;
}

QWidget* HomeView::buildGlances(QWidget* column) {
    auto* section = new QWidget(column);
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(m::headerSpacing);
    stack->addWidget(makeLabel(HomeScreen::glanceTitle, Theme::systemFont(m::sectionTitleSize, QFont::Bold),
                               TextStyle::primary, section));
    auto* row = new QHBoxLayout;
    row->setSpacing(m::glanceSpacing);
    const QList<HomeScreen::Glance> glances = HomeScreen::glances(HomeScreen::Inputs::read(m_services));
    for (qsizetype i = 0; i < glances.size(); ++i) {
        const HomeScreen::Glance& g = glances.at(i);
        // Where a card leads is worked out at the click, from the model as it is then.
        auto* card = new GlanceCard(
            g.value, g.label, g.detail, g.symbol,
            [this, i] { go(HomeScreen::glances(HomeScreen::Inputs::read(m_services)).at(i).section); },
            section);
        m_glanceCards.append(card);
        // No alignment: each card takes the row's full height, which its tallest card sets.
        row->addWidget(card, 1);
    }
    stack->addLayout(row);
    return section;
}

QWidget* HomeView::buildFooter(QWidget* column) {
    auto* footer = new QWidget(column);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(m::footerSpacing);
    auto* onboarding = new QuietButton(HomeScreen::onboardingButton, footer);
    auto* settings = new QuietButton(HomeScreen::settingsButton, footer);
    m_onboardingButton = onboarding;
    m_settingsButton = settings;
    connect(onboarding, &QAbstractButton::clicked, this, [this] {
        // The walkthrough window comes forward after the click has been handled.
        QTimer::singleShot(0, &m_services.windows(),
                           [windows = &m_services.windows()] { windows->openOnboarding(); });
    });
    connect(settings, &QAbstractButton::clicked, this, [this] { go(EditorSection::settings()); });
    row->addWidget(onboarding, 0, Qt::AlignVCenter);
    row->addWidget(settings, 0, Qt::AlignVCenter);
    row->addStretch(1);
    m_versionLabel = VersionLine::makeLabel(footer);
    m_versionLabel->setProperty("homeTextStyle", int(TextStyle::tertiary));
    row->addWidget(m_versionLabel, 0, Qt::AlignVCenter);
    return footer;
}

QString HomeView::versionText() const {
    return static_cast<QLabel*>(m_versionLabel)->text();
}

QList<HomeModeTile*> HomeView::modeTiles() const {
    QList<HomeModeTile*> tiles;
    for (QWidget* cell : m_grid->cells())
        if (auto* tile = qobject_cast<HomeModeTile*>(cell)) tiles.append(tile);
    return tiles;
}

HomeModeTile* HomeView::tile(const std::optional<QUuid>& target) const {
    if (!target) return m_defaultTile;
    return m_tilesByMode.value(*target, nullptr);
}

void HomeView::refresh() {
    const HomeScreen::Inputs inputs = HomeScreen::Inputs::read(m_services);
    const QList<HomeScreen::Tile> tiles = HomeScreen::tiles(inputs);
    QList<QWidget*> cells{m_defaultTile};
    m_defaultTile->setContent(tiles.first());
    QHash<QUuid, HomeModeTile*> kept;
    for (qsizetype i = 1; i < tiles.size(); ++i) {
        const HomeScreen::Tile& t = tiles.at(i);
        const QUuid id = *t.target;
        // A tile keeps its widget, and so its hover and motion, while its mode moves or changes.
        HomeModeTile* tile = m_tilesByMode.take(id);
        if (tile)
            tile->setContent(t);
        else
            tile = new HomeModeTile(
                m_services.workspace(), t, [this, id] { startSwitch(id); }, m_grid);
        kept.insert(id, tile);
        cells.append(tile);
    }
    for (HomeModeTile* gone : std::as_const(m_tilesByMode)) {
        gone->hide();
        gone->deleteLater();
    }
    m_tilesByMode = std::move(kept);
    cells.append(m_newTile);
    m_grid->setCells(cells);

    const QList<HomeScreen::Glance> glances = HomeScreen::glances(inputs);
    for (qsizetype i = 0; i < m_glanceCards.size() && i < glances.size(); ++i) {
        m_glanceCards[i]->setValue(glances[i].value);
        m_glanceCards[i]->setLabel(glances[i].label);
    }
}

void HomeView::startSwitch(std::optional<QUuid> target) {
    // Started after the click that asked for it has returned, as a task of its own: the switch reshapes
    // the tiles, one of which is still handling that click. Nothing waits for it or cancels it; the tiles
    // follow the controller's busy flag and the store's active mode.
    QTimer::singleShot(0, &m_services.swerler(),
                       [swerler = &m_services.swerler(), target] { swerler->swerl(target); });
}

void HomeView::createMode() {
    const DockMode created = m_services.store().createMode();
    platform::performHaptic(platform::HapticPattern::alignment);
    go(EditorSection::mode(created.id));
}

void HomeView::go(const std::optional<EditorSection>& section) {
    if (!section) return;
    // The editor may replace this screen in answer, and the button that asked is inside it: the section
    // changes once the click has been handled.
    QTimer::singleShot(0, &m_navigation,
                       [navigation = &m_navigation, to = *section] { navigation->setSection(to); });
}

void HomeView::applyAppear() {
    const qreal v = m_appear.value();
    const qreal opacity = qBound(0.0, v, 1.0);
    m_icon->setPresence(m::iconStartScale + (1 - m::iconStartScale) * v, opacity);
    static_cast<OffsetHolder*>(m_heroText)->setOffset(m::heroTextStartOffset * (1 - v));
    m_heroTextOpacity->setOpacity(opacity);
    // A full opacity needs no effect, and the effect would draw the column through an extra image.
    m_heroTextOpacity->setEnabled(opacity < 1);
}

void HomeView::showEvent(QShowEvent*) {
    if (m_appearStarted) return;
    m_appearStarted = true;
    enterAfterDelay(this);
}

QCoro::Task<> HomeView::enterAfterDelay(QPointer<HomeView> self) {
    if (!self) co_return;
    // The wait goes with the screen, so a quit during it leaves nothing asleep.
    const bool waited = co_await self->m_services.clock().sleepWith(m::entranceDelay, *self);
    if (waited) self->m_appear.animateTo(1);
}

void HomeView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) styleLabels(*this);
    QWidget::changeEvent(event);
}

void HomeView::resizeEvent(QResizeEvent*) {
    m_scroll->setGeometry(rect());
    m_aurora->setGeometry(-int(m::auroraLeadingOverhang), 0, width() + int(m::auroraLeadingOverhang),
                          int(m::auroraHeight));
}

bool HomeView::eventFilter(QObject* watched, QEvent* event) {
    const bool slotOrRow = watched == m_iconSlot || watched == m_iconSlot->parentWidget();
    if (slotOrRow && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_icon->setFrame(QRect(m_iconSlot->mapTo(m_column, QPoint(0, 0)), m_iconSlot->size()));
    return QWidget::eventFilter(watched, event);
}
