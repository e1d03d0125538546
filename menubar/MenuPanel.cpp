#include "menubar/MenuPanel.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/Glass.h"
#include "look/IconButton.h"
#include "look/KeyboardNavigation.h"
#include "look/Metrics.h"
#include "look/ModeTile.h"
#include "look/OlaGlyph.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/WindowForm.h"
#include "menubar/ModeCard.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtMath>
#include <algorithm>

namespace m = Metrics::menuPanel;

namespace {

// The card list's key for a card's target: the null id stands for the Default.
QUuid cardKey(const std::optional<QUuid>& target) {
    return target.value_or(QUuid());
}

QFont titleFont() {
    return Theme::systemFont(m::titleSize, QFont::Bold);
}
QFont stateFont() {
    return Theme::systemFont(m::stateLineSize, QFont::Normal);
}
QFont footerFont() {
    return Theme::systemFont(m::footerTextSize, QFont::Normal);
}

constexpr qreal contentWidth = m::width - 2 * m::margin;

// What the card list scrolls: the cards, with the panel's spacing above and below them, and under them
// the coloured shadows that reach past each card.
class CardListContent : public QWidget {
public:
    CardListContent(const QList<ModeCard*>& cards) : m_cards(cards) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        for (const ModeCard* card : m_cards)
            card->paintShadow(p, QRectF(card->geometry()));
    }

private:
    const QList<ModeCard*>& m_cards;
};

} // namespace

MenuPanel::MenuPanel(MenuPanelServices services, bool forceHover, QWidget* parent)
    : QWidget(parent), m_services(std::move(services)), m_forceHover(forceHover),
      m_stateFade(Theme::smoothSpring, this, 1) {
    if (!parent) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::NoDropShadowWindowHint);
        setAttribute(Qt::WA_TranslucentBackground);
        new WindowForm(*this, Theme::backdropBase, m_services.desktop);
        keepOutOfTaskList(m_services.desktop, *this);
    }
    setPalette(Theme::darkPalette());
    // It takes the keyboard when it opens, for the digits, but Tab passes it by for its controls.
    setFocusPolicy(Qt::ClickFocus);
    // As tall as its cards need, or less where there is less room; the cards then scroll.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    setFixedWidth(m::width);

    m_list = new QScrollArea(this);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setWidgetResizable(true);
    m_listContent = new CardListContent(m_order);
    m_list->setWidget(m_listContent);
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &MenuPanel::fadeListEdges);
    // The list shows the panel's own glass through it.
    m_list->viewport()->setAutoFillBackground(false);
    m_listContent->setAutoFillBackground(false);
    applyScrollBarStyle();

    m_tweaks = new IconButton(
        QStringLiteral("wand.and.stars"), MenuPanelModel::tweaksHelp, m::headerButtonSize,
        [this] {
            if (m_services.openEditor) m_services.openEditor(EditorSection::tweaks());
        },
        this);
    m_editor = new IconButton(
        QStringLiteral("slider.horizontal.3"), MenuPanelModel::editorHelp, m::headerButtonSize,
        [this] {
            if (m_services.openEditor) m_services.openEditor(EditorSection::home());
        },
        this);
    m_firstMode = new SwerlButton(MenuPanelModel::firstModeTitle,
                                  SwerlButtonStyle{std::nullopt, {Theme::violet, Theme::deepViolet}}, this);
    m_firstMode->setLabelSymbol(QStringLiteral("plus"));
    connect(m_firstMode, &QAbstractButton::clicked, this, &MenuPanel::createFirstMode);
    m_quit = new QuietButton(MenuPanelModel::quitTitle, this);
    connect(m_quit, &QAbstractButton::clicked, this, [this] {
        if (m_services.quit) m_services.quit();
    });
    // Screen readers take the children in stacking order: the header's buttons come before the cards.
    m_tweaks->stackUnder(m_list);
    m_editor->stackUnder(m_list);

    connect(&m_stateFade, &SpringAnimation::valueChanged, this,
            [this] { update(headerTextRect().toAlignedRect()); });

    ModeStore& store = m_services.store;
    connect(&store, &ModeStore::modesChanged, this, &MenuPanel::refresh);
    connect(&store, &ModeStore::activeModeIDChanged, this, &MenuPanel::refresh);
    connect(&store, &ModeStore::defaultItemsChanged, this, &MenuPanel::refresh);
    connect(&store, &ModeStore::restoreOnQuitChanged, this, &MenuPanel::refresh);
    connect(&m_services.swerler, &SwerlController::isSwerlingChanged, this, &MenuPanel::refresh);

    m_inputs = MenuPanelModel::Inputs::read(store, m_services.swerler);
    m_stateLine = MenuPanelModel::stateLine(m_inputs);
    refresh();
}

MenuPanel::~MenuPanel() = default;

void MenuPanel::setKeysEnabled(bool enabled) {
    m_keysEnabled = enabled;
}

QList<ModeCard*> MenuPanel::cards() const {
    return m_order;
}

ModeCard* MenuPanel::card(const std::optional<QUuid>& target) const {
    return m_cards.value(cardKey(target));
}

void MenuPanel::refresh() {
    const MenuPanelModel::Inputs inputs = MenuPanelModel::Inputs::read(m_services.store, m_services.swerler);
    const bool activeChanged = inputs.activeModeID != m_inputs.activeModeID;
    m_inputs = inputs;
    m_cardValues = MenuPanelModel::cards(inputs);

    // The state line fades from the old text to the new when the active mode changes; a renamed mode
    // only swaps its text.
    const QString line = MenuPanelModel::stateLine(inputs);
    if (line != m_stateLine) {
        if (activeChanged) {
            m_previousStateLine = m_stateLine;
            m_stateFade.jumpTo(0);
            m_stateFade.animateTo(1);
        }
        m_stateLine = line;
    }

    // A switch disables every card. Qt would pass the focus on from card to card as each goes, the
    // list scrolling after it to its end and the focus landing on "Salir"; the panel keeps it instead.
    if (inputs.isSwerling && m_listContent->isAncestorOf(focusWidget())) setFocus(Qt::OtherFocusReason);

    // Cards are kept by target, so a mode's card keeps its hover and motion however the list changes.
    QHash<QUuid, ModeCard*> kept;
    QList<ModeCard*> order;
    for (const MenuPanelModel::Card& value : m_cardValues) {
        const QUuid key = cardKey(value.target);
        ModeCard* card = m_cards.take(key);
        if (card) {
            card->setContent(ModeTile::content(value));
        } else {
            const std::optional<QUuid> target = value.target;
            card = new ModeCard(
                m_services.workspace, ModeTile::content(value), m_forceHover,
                [this, target] { startSwitch(target); }, m_listContent);
            connect(card, &ModeCard::shadowChanged, m_listContent, qOverload<>(&QWidget::update));
            card->installEventFilter(this);
            card->show();
        }
        kept.insert(key, card);
        order.append(card);
    }
    // A card may be gone while its own press is being handled; deleting it later lets that return.
    for (ModeCard* gone : std::as_const(m_cards)) {
        gone->hide();
        gone->deleteLater();
    }
    m_cards = kept;
    m_order = order;

    m_firstMode->setVisible(MenuPanelModel::showsFirstModeButton(inputs));
    m_quit->setToolTip(MenuPanelModel::quitHelp(inputs));
    setReadingOrder();
    layoutContent();
    update();
}

void MenuPanel::setReadingOrder() {
    QList<QWidget*> order{m_tweaks, m_editor};
    for (ModeCard* card : std::as_const(m_order))
        order.append(card);
    order << m_firstMode << m_quit;
    KeyboardNavigation::setTabOrder(order);
}

qreal MenuPanel::headerHeight() const {
    const qreal text = QFontMetricsF(titleFont()).height() + QFontMetricsF(stateFont()).height();
    return std::max({m::headerGlyphHeight, m::headerButtonSize, text});
}

qreal MenuPanel::footerHeight() const {
    return std::max(qreal(m_quit->sizeHint().height()), QFontMetricsF(footerFont()).height());
}

qreal MenuPanel::cardsHeight() const {
    const qsizetype n = m_order.size();
    return n * Metrics::modeCard::height + qMax<qsizetype>(0, n - 1) * m::cardSpacing;
}

qreal MenuPanel::heightBesideCards() const {
    qreal height = m::margin + headerHeight() + m::spacing + m::spacing;
    if (m_firstMode->isVisibleTo(this)) height += m_firstMode->capsuleSizeHint().height() + m::spacing;
    return height + 1 + m::spacing + footerHeight() + m::margin;
}

void MenuPanel::layoutContent() {
    const int ideal = qCeil(heightBesideCards() + cardsHeight());
    if (ideal != m_idealHeight) {
        m_idealHeight = ideal;
        updateGeometry();
    }
    for (qsizetype i = 0; i < m_order.size(); ++i) {
        const qreal y = m::spacing + i * (Metrics::modeCard::height + m::cardSpacing);
        m_order.at(i)->setGeometry(QRectF(m::margin, y, contentWidth, Metrics::modeCard::height).toRect());
    }
    m_listContent->setFixedHeight(qCeil(m::spacing + cardsHeight() + m::spacing));
    if (!isWindow() || !fitWindow()) placeParts(height());
}

void MenuPanel::placeParts(int height) {
    qreal y = m::margin;
    const qreal header = headerHeight();
    const QPointF editorAt(m::width - m::margin - m::headerButtonSize,
                           y + (header - m::headerButtonSize) / 2);
    m_editor->setGeometry(QRectF(editorAt, QSizeF(m::headerButtonSize, m::headerButtonSize)).toRect());
    m_tweaks->setGeometry(QRectF(editorAt - QPointF(m::headerSpacing + m::headerButtonSize, 0),
                                 QSizeF(m::headerButtonSize, m::headerButtonSize))
                              .toRect());
    y += header;

    // The list holds the spacing above and below its cards, so their shadows have room at either end;
    // it gets what the header and the footer leave, never less than one card.
    const qreal ideal = m::spacing + cardsHeight() + m::spacing;
    const qreal least = m::spacing + Metrics::modeCard::height + m::spacing;
    const qreal room = height - heightBesideCards() + 2 * m::spacing;
    const qreal list = qMin(ideal, qMax(least, room));
    m_list->setGeometry(QRectF(0, y, m::width, list).toRect());
    m_listScrolls = list < ideal;
    fadeListEdges();
    y += list;

    if (m_firstMode->isVisibleTo(this)) {
        const qreal capsule = m_firstMode->capsuleSizeHint().height();
        m_firstMode->setCapsuleGeometry(QRectF(m::margin, y, contentWidth, capsule).toRect());
        // Its shadow's room reaches over the cards; the cards stay on top for the pointer.
        m_firstMode->stackUnder(m_list);
        y += capsule + m::spacing;
    }

    m_dividerY = y;
    y += 1 + m::spacing;

    m_footerY = y;
    const QSize quit = m_quit->sizeHint();
    const qreal footer = footerHeight();
    m_quit->setGeometry(QRectF(m::width - m::margin - quit.width(), y + (footer - quit.height()) / 2,
                               quit.width(), quit.height())
                            .toRect());
}

void MenuPanel::fadeListEdges() {
    // A list that scrolls fades out over its spacing at either end, so a card passing under the header
    // or over the divider melts away instead of showing cut there. Only the cards (and shadows) that
    // reach an end are drawn through the fade; the rest of the list repaints as it is.
    const qreal height = m_list->height();
    const qreal scrolled = m_list->verticalScrollBar()->value();
    const qreal reach = ModeCard::shadowRoom();
    const qreal edge = qBound(0.0, m::spacing / qMax(1.0, height), 0.5);
    for (ModeCard* card : std::as_const(m_order)) {
        const qreal top = card->y() - scrolled; // in the list's coordinates
        const bool atAnEnd = top - reach < m::spacing || top + card->height() + reach > height - m::spacing;
        if (!m_listScrolls || !atAnEnd) {
            card->setEdgeFade(std::nullopt);
            continue;
        }
        QLinearGradient fade(0, -top, 0, height - top);
        fade.setColorAt(0, Qt::transparent);
        fade.setColorAt(edge, Qt::black);
        fade.setColorAt(1 - edge, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        card->setEdgeFade(fade);
    }
}

bool MenuPanel::fitWindow() {
    QRect frame(pos(), QSize(m::width, m_idealHeight));
    if (m_anchor) {
        QScreen* screen = QGuiApplication::screenAt(m_anchor->center());
        if (!screen) screen = QGuiApplication::primaryScreen();
        if (screen) frame = placement(*m_anchor, frame.size(), screen->availableGeometry());
    }
    // It never shows less than one card, even where the room is shorter; a panel over its item grows
    // upwards then, so the item stays uncovered.
    const int least = minimumSizeHint().height();
    if (frame.height() < least) {
        if (m_anchor && frame.bottom() < m_anchor->top())
            frame.setTop(frame.bottom() + 1 - least);
        else
            frame.setHeight(least);
    }
    if (frame == geometry()) return false;
    const bool resized = frame.size() != size();
    setGeometry(frame);
    return resized && isVisible();
}

void MenuPanel::resizeEvent(QResizeEvent*) {
    placeParts(height());
}

void MenuPanel::applyScrollBarStyle() {
    const QColor handle = Theme::withOpacity(Theme::primary(palette()), m::scrollHandleOpacity);
    const int side = (m::scrollBarWidth - m::scrollHandleWidth) / 2;
    m_list->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { background: transparent; width: %1px; margin: %2px 0; }"
                       "QScrollBar::handle:vertical { background: rgba(%3, %4, %5, %6); border-radius: %7px;"
                       " min-height: %8px; margin: 0 %9px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
            .arg(m::scrollBarWidth)
            .arg(int(m::spacing))
            .arg(handle.red())
            .arg(handle.green())
            .arg(handle.blue())
            .arg(handle.alphaF())
            .arg(m::scrollHandleWidth / 2)
            .arg(m::scrollHandleMinimum)
            .arg(side));
}

QSize MenuPanel::sizeHint() const {
    return {m::width, m_idealHeight};
}

QSize MenuPanel::minimumSizeHint() const {
    return {m::width, qCeil(heightBesideCards() + qMin(cardsHeight(), Metrics::modeCard::height))};
}

QRectF MenuPanel::headerGlyphRect() const {
    const qreal header = headerHeight();
    return {m::margin, m::margin + (header - m::headerGlyphHeight) / 2, m::headerGlyphWidth,
            m::headerGlyphHeight};
}

QRectF MenuPanel::headerTextRect() const {
    const qreal left = headerGlyphRect().right() + m::headerSpacing;
    const qreal right = m_tweaks->geometry().left() - m::headerTextTrailingRoom;
    return {left, m::margin, qMax(0.0, right - left), headerHeight()};
}

QRectF MenuPanel::footerHintRect() const {
    return {m::margin + m::footerInset, m_footerY,
            qreal(m_quit->geometry().left()) - m::margin - m::footerInset, footerHeight()};
}

void MenuPanel::startSwitch(std::optional<QUuid> target) {
    // Started after the press that asked for it has returned, as a task of its own: the switch reshapes
    // the cards, one of which is still handling that press. Nothing waits for it or cancels it; the
    // cards follow the controller's busy flag and the store's active mode.
    QTimer::singleShot(0, &m_services.swerler,
                       [swerler = &m_services.swerler, target] { swerler->swerl(target); });
}

void MenuPanel::createFirstMode() {
    const DockMode created = m_services.store.createMode();
    if (m_services.openEditor) m_services.openEditor(EditorSection::mode(created.id));
}

void MenuPanel::keyPressEvent(QKeyEvent* event) {
    if (!m_keysEnabled) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Escape && isWindow()) {
        event->accept();
        hide();
        return;
    }
    if (KeyboardNavigation::moveFocus(QList<QWidget*>(m_order.cbegin(), m_order.cend()), *event)) {
        event->accept();
        return;
    }
    if (MenuPanelModel::isQuitKey(event->key(), event->modifiers())) {
        event->accept();
        if (m_services.quit) m_services.quit();
        return;
    }
    if (const auto index = MenuPanelModel::cardForKey(m_cardValues, event->key(), event->modifiers())) {
        event->accept();
        if (*index < m_order.size()) {
            m_list->ensureWidgetVisible(m_order.at(*index), 0, int(m::spacing));
            m_order.at(*index)->press();
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MenuPanel::eventFilter(QObject* watched, QEvent* event) {
    if (auto* card = qobject_cast<ModeCard*>(watched)) {
        // A card the keyboard reaches scrolls into view. One the pointer pressed stays where it is: the
        // list scrolling under the pointer mid-press would take the release off the card.
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason)
            m_list->ensureWidgetVisible(card, 0, int(m::spacing));
        // The list would take the arrows to scroll itself; between the cards they move the focus.
        if (event->type() == QEvent::KeyPress && m_keysEnabled &&
            KeyboardNavigation::moveFocus(QList<QWidget*>(m_order.cbegin(), m_order.cend()),
                                          *static_cast<QKeyEvent*>(event)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool MenuPanel::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate && isWindow()) hide();
    return QWidget::event(event);
}

QRect MenuPanel::placement(const QRect& anchor, const QSize& size, const QRect& available) {
    const int belowTop = anchor.bottom() + 1 + m::anchorGap;
    const int roomBelow = available.bottom() + 1 - qMax(belowTop, available.top());
    const int roomAbove = qMin(anchor.top() - m::anchorGap, available.bottom() + 1) - available.top();
    int height = size.height();
    bool below = true;
    if (height > roomBelow) {
        if (height <= roomAbove) {
            below = false;
        } else {
            below = roomBelow >= roomAbove;
            height = qMax(0, below ? roomBelow : roomAbove);
        }
    }
    int y = below ? belowTop : anchor.top() - m::anchorGap - height;
    int x = anchor.x() + (anchor.width() - size.width()) / 2;
    x = qBound(available.left(), x, qMax(available.left(), available.right() + 1 - size.width()));
    y = qBound(available.top(), y, qMax(available.top(), available.bottom() + 1 - height));
    return {x, y, size.width(), height};
}

void MenuPanel::popUp(const QRect& anchor) {
    m_anchor = anchor;
    layoutContent();
    show();
    raise();
    activateWindow();
    setFocus(Qt::PopupFocusReason);
}

void MenuPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(p);
    paintHeader(p);
    p.fillRect(QRectF(m::margin, m_dividerY, contentWidth, 1),
               Theme::withOpacity(Theme::secondary(palette()), m::dividerOpacity));
    paintFooter(p);
}

void MenuPanel::paintBackdrop(QPainter& painter) const {
    const QPainterPath shape = roundedRect(QRectF(rect()), m::cornerRadius);
    painter.fillPath(shape, Theme::withOpacity(Theme::backdropBase, m::materialOpacity));
    paintGlass(painter, shape, std::nullopt, 0);
}

void MenuPanel::paintHeader(QPainter& painter) const {
    const QRectF glyphRect = headerGlyphRect();
    const OlaGlyph glyph =
        m_inputs.isSwerling
            ? OlaGlyph{QList<qreal>(m::headerBusyLift.begin(), m::headerBusyLift.end()), std::nullopt}
            : OlaGlyph{QList<qreal>(Metrics::ola::tiles, 0.0), Metrics::ola::brandRaisedTile};
    QLinearGradient fill(glyphRect.left(), glyphRect.center().y(), glyphRect.right(), glyphRect.center().y());
    fill.setColorAt(0, Theme::lilac);
    fill.setColorAt(1, Theme::violet);
    painter.fillPath(glyph.path(glyphRect), fill);

    const QRectF text = headerTextRect();
    const QFontMetricsF titleMetrics(titleFont());
    const QFontMetricsF stateMetrics(stateFont());
    const qreal block = titleMetrics.height() + stateMetrics.height();
    const QRectF titleLine(text.left(), text.center().y() - block / 2, text.width(), titleMetrics.height());
    const QRectF stateLine(text.left(), titleLine.bottom(), text.width(), stateMetrics.height());

    painter.save();
    painter.setFont(titleFont());
    painter.setPen(Theme::primary(palette()));
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvane"));
    painter.setFont(stateFont());
    painter.setPen(Theme::secondary(palette()));
    const qreal fade = qBound(0.0, m_stateFade.value(), 1.0);
    if (fade < 1) {
        painter.setOpacity(1 - fade);
        painter.drawText(stateLine, Qt::AlignLeft | Qt::AlignVCenter,
                         stateMetrics.elidedText(m_previousStateLine, Qt::ElideRight, text.width()));
    }
    painter.setOpacity(fade);
    painter.drawText(stateLine, Qt::AlignLeft | Qt::AlignVCenter,
                     stateMetrics.elidedText(m_stateLine, Qt::ElideRight, text.width()));
    painter.restore();
}

void MenuPanel::paintFooter(QPainter& painter) const {
    const QRectF hint = footerHintRect();
    const QColor tertiary = Theme::tertiary(palette());
    const QFont font = footerFont();
    Symbols::paint(painter, QPointF(hint.left() + m::footerTextSize / 2, hint.center().y()), u"keyboard",
                   m::footerTextSize, QFont::Normal, tertiary);
    painter.save();
    painter.setFont(font);
    painter.setPen(tertiary);
    const QRectF text = hint.adjusted(m::footerTextSize + m::footerSymbolSpacing, 0, 0, 0);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, MenuPanelModel::keyHint);
    painter.restore();
}
