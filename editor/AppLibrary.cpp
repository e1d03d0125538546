/*
 * Builds the panel as a header above a scrolling grid, with a remove zone laid over both. The
 * search field, the filter chips and the catalogue's signals all end in refresh(), which updates
 * the count, chooses between waiting indicator and grid, and hands the grid its filtered list.
 * Scrolling and geometry changes end in updateBand(), which tells the grid which stretch of it is
 * in view. Drag events become DropInfo values answered by a RemoveDropDelegate made afresh for
 * each question, so what must last between drag events lives in the shared DragState and in
 * m_removeTargeted.
 */
#include "editor/AppLibrary.h"

#include "dockview/DragState.h"
#include "editor/AppLibraryCount.h"
#include "editor/AppLibraryFilter.h"
#include "editor/AppLibraryGrid.h"
#include "editor/AppLibraryLayout.h"
#include "editor/AppLibraryRemoveZone.h"
#include "editor/AppLibraryScrollIndicator.h"
#include "editor/AppLibraryWaitingIndicator.h"
#include "editor/FilterChips.h"
#include "engine/AppCatalog.h"
#include "look/Glass.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "platform/Platform.h"

#include <QAbstractButton>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace am = Metrics::appLibrary;

namespace {

// A symbol drawn in the secondary style: the search field's glass and its clear button.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(QString symbol, qreal size, QWidget* parent)
        : QAbstractButton(parent), m_symbol(std::move(symbol)), m_size(size) {
        setCursor(Qt::ArrowCursor);
        // Clicking the clear button must leave the keyboard focus in the search text, so typing
        // can go on at once.
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Rounded up so the symbol is not cut: a size of 12.5 asks for 13 by 13 pixels.
    QSize sizeHint() const override { return QSize(int(std::ceil(m_size)), int(std::ceil(m_size))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The centre is taken from a QRectF because QRect::center() rounds: a width of 13 gives
        // 6.5 here and 6 there. The colour is read at each paint, so a palette change needs no
        // extra handling.
        Symbols::paint(p, QRectF(rect()).center(), m_symbol, m_size, QFont::Normal,
                       Theme::secondary(palette()));
    }

private:
    QString m_symbol;
    qreal m_size;
};

// The search text, as wide as the header gives it room for: its full width, or less where the header
// would otherwise squeeze the filter chips (the narrowest window with the clear button shown).
class SearchText : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // The height stays QLineEdit's own and so follows the font.
    QSize sizeHint() const override { return {int(am::searchFieldWidth), QLineEdit::sizeHint().height()}; }
};

class GlassCapsule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintGlass(p, capsule(rect()), std::nullopt, 0);
    }
};

} // namespace

// The order matters: refresh() uses the count, the waiting indicator, the grid and the scroll area
// without null checks, so it comes last, after makeHeader() and the scrolling part have set them.
AppLibrary::AppLibrary(AppCatalog& catalog, DragState& drag, QSet<QString> inMode, QList<QColor> tint,
                       Add add, Remove remove, platform::Desktop* desktop, QWidget* parent)
    : QWidget(parent), m_catalog(catalog), m_desktop(desktop), m_drag(drag), m_inMode(std::move(inMode)),
      m_tint(std::move(tint)), m_add(std::move(add)), m_remove(std::move(remove)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content takes the viewport's width, from which the grid works out its columns and
    // height.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden, the bar still holds the scroll position, which updateBand() reads and whose changes
    // it follows.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_waiting = new AppLibraryWaitingIndicator(content);
    stack->addWidget(m_waiting);
    // The callback looks at m_add when a tile asks to be added; an empty action is skipped.
    m_grid = new AppLibraryGrid(
        m_catalog.workspace(), m_desktop, m_drag,
        [this](const InstalledApp& app) {
            if (m_add) m_add(app);
        },
        content);
    m_grid->setInMode(m_inMode);
    m_grid->setTint(m_tint);
    stack->addWidget(m_grid);
    // Takes the height left over, so a short list stays at the top instead of being spread out.
    stack->addStretch(1);
    m_scroll->setWidget(content);
    // The scroll area makes its content opaque; the panel's backdrop shows through here.
    content->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    m_indicator = new AppLibraryScrollIndicator(*m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &AppLibrary::updateBand);
    // Tiles are built for the band in view, which moves with the viewport's size and the grid's place.
    m_scroll->viewport()->installEventFilter(this);
    // Installed once m_scroll and m_grid are both set, since eventFilter() compares against them.
    m_grid->installEventFilter(this);

    // Being made after the header and the scroll area, it stacks above them. It is in no layout,
    // so resizeEvent() gives it its size.
    m_removeZone = new AppLibraryRemoveZone(this);

    // With the panel as context, the connection ends when the panel is destroyed, while the
    // catalogue lives on.
    connect(&m_catalog, &AppCatalog::appsChanged, this, [this] { refresh(true); });
    connect(&m_catalog, &AppCatalog::isLoadingChanged, this, [this] { refresh(true); });
    refresh(false);
}

AppLibrary::~AppLibrary() = default;

// Sets m_count and m_chips, and through makeSearchField() also m_search and m_clear. The stretch
// after the count pushes the chips and the search field to the far end.
QWidget* AppLibrary::makeHeader() {
    auto* header = new QWidget(this);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(int(am::headerInsetHorizontal), int(am::headerInsetVertical),
                            int(am::headerInsetHorizontal), int(am::headerInsetVertical));
    row->setSpacing(int(am::headerSpacing));

    auto* title = new QLabel(QStringLiteral("Tus apps"), header);
    title->setTextFormat(Qt::PlainText);
    title->setFont(Theme::systemFont(am::titleSize, QFont::DemiBold));
    row->addWidget(title, 0, Qt::AlignVCenter);

    m_count = new AppLibraryCount(header);
    m_count->setFont(Theme::systemFont(am::countSize, QFont::Bold));
    row->addWidget(m_count, 0, Qt::AlignVCenter);
    row->addStretch(1);

    m_chips =
        new FilterChips([this](std::optional<InstalledApp::Source> value) { chooseFilter(value); }, header);
    row->addWidget(m_chips, 0, Qt::AlignVCenter);
    row->addWidget(makeSearchField(), 0, Qt::AlignVCenter);
    return header;
}

QWidget* AppLibrary::makeSearchField() {
    auto* field = new GlassCapsule(this);
    auto* row = new QHBoxLayout(field);
    row->setContentsMargins(int(am::searchInsetHorizontal), int(am::searchInsetVertical),
                            int(am::searchInsetHorizontal), int(am::searchInsetVertical));
    row->setSpacing(int(am::searchSpacing));
    auto* glass = new SymbolButton(QStringLiteral("magnifyingglass"), am::searchSymbolSize, field);
    // The magnifier is a button class used as a picture; mouse events pass through it to the
    // capsule.
    glass->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(glass);

    m_search = new SearchText(field);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Buscar"));
    m_search->setFont(Theme::systemFont(am::searchTextSize));
    // The size hint equals the maximum, so the field gives up width only when the row runs short,
    // and never below this minimum.
    m_search->setMinimumWidth(int(am::searchFieldMinimumWidth));
    m_search->setMaximumWidth(int(am::searchFieldWidth));
    // Drops on the field belong to the panel's remove zone, not to the text.
    m_search->setAcceptDrops(false);
    updateSearchPalette();
    m_search->setAccessibleName(QStringLiteral("Buscar"));
    // textEdited, unlike textChanged, is not emitted for setText(), so setQuery() can write to the
    // field without being called again.
    connect(m_search, &QLineEdit::textEdited, this, &AppLibrary::setQuery);
    row->addWidget(m_search);

    auto* clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), am::searchSymbolSize, field);
    clear->setAccessibleName(QStringLiteral("Borrar búsqueda"));
    // Clearing takes the same path as typing, so the field, this button, the grid and
    // queryChanged() all follow.
    connect(clear, &QAbstractButton::clicked, this, [this] { setQuery(QString()); });
    // Matches the empty query the panel starts with; setQuery() shows the button once there is
    // text.
    clear->setVisible(false);
    m_clear = clear;
    row->addWidget(clear);
    return field;
}

// Sets just two roles and leaves the others to be inherited. The transparent base lets the
// capsule's glass show behind the text.
void AppLibrary::updateSearchPalette() {
    QPalette own;
    own.setColor(QPalette::Base, Qt::transparent);
    own.setColor(QPalette::PlaceholderText, Theme::secondary(palette()));
    m_search->setPalette(own);
}

// A palette change can arrive before makeSearchField() has run, hence the test of m_search.
void AppLibrary::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The placeholder's style derives from the panel's text colour.
    if (event->type() == QEvent::PaletteChange && m_search) updateSearchPalette();
}

// An unchanged set stops here, so the editor may call this after each edit at little cost.
void AppLibrary::setInMode(QSet<QString> inMode) {
    if (m_inMode == inMode) return;
    m_inMode = std::move(inMode);
    m_grid->setInMode(m_inMode);
}

void AppLibrary::setTint(QList<QColor> tint) {
    if (m_tint == tint) return;
    m_tint = std::move(tint);
    m_grid->setTint(m_tint);
}

// Typing "saf" arrives with the field already showing it, so just the state and the grid change.
// The clear button then passes an empty query, which also empties the field and hides the button.
// An equal query does nothing and emits nothing; a null string counts as equal to an empty one.
void AppLibrary::setQuery(const QString& query) {
    if (m_query == query) return;
    m_query = query;
    // Written only when different: setText() moves the cursor to the end, which would disturb
    // someone typing in the middle of the text.
    if (m_search->text() != query) m_search->setText(query);
    m_clear->setVisible(!m_query.isEmpty());
    refresh(true);
    // Emitted last, so listeners find the grid already refreshed.
    emit queryChanged();
}

void AppLibrary::chooseFilter(std::optional<InstalledApp::Source> filter) {
    if (m_filter != filter) {
        m_filter = filter;
        m_chips->setFilter(filter);
        refresh(true);
        emit filterChanged();
    }
    // Outside the test on purpose of the control flow: pressing the current chip again gives
    // feedback but neither refreshes nor emits filterChanged().
    platform::performHaptic(platform::HapticPattern::alignment);
}

// Filtered anew at each call, so the result follows the catalogue, query and filter as they stand
// now.
QList<InstalledApp> AppLibrary::shownApps() const {
    return AppLibraryFilter::shownApps(m_catalog.apps(), m_query, m_filter);
}

bool AppLibrary::isWaiting() const {
    return AppLibraryFilter::content(m_catalog.isLoading(), !m_catalog.apps().isEmpty()) ==
           AppLibraryFilter::Content::waiting;
}

QString AppLibrary::countText() const {
    return m_count->text();
}

QScrollBar& AppLibrary::scrollIndicator() const {
    return *m_indicator;
}

qreal AppLibrary::removeZoneOpacity() const {
    return m_removeZone->opacity();
}

// The count covers the whole catalogue, whatever the query or filter. While waiting, the grid is
// given an empty list, so it keeps no tiles behind the indicator.
void AppLibrary::refresh(bool animated) {
    m_count->setText(AppLibraryFilter::countText(m_catalog.apps().size()));
    const bool waiting = isWaiting();
    m_waiting->setVisible(waiting);
    m_grid->setVisible(!waiting);
    m_grid->setApps(waiting ? QList<InstalledApp>{} : shownApps(), animated);
    // Hiding the indicator can move the grid; if the layout settles later, the grid's move or
    // resize event brings updateBand() again.
    updateBand();
}

// Converts the viewport into the grid's own coordinates. Scrolled to 300, with the grid 20 below
// the content's top and a viewport 400 high, the band runs from 280 to 680.
void AppLibrary::updateBand() {
    const qreal top = m_scroll->verticalScrollBar()->value() - m_grid->y();
    m_grid->setVisibleBand(top, top + m_scroll->viewport()->height());
}

void AppLibrary::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_removeZone->setGeometry(rect());
}

// Only watches: the events go on to their receivers. A change of the viewport also makes the
// scroll indicator follow.
bool AppLibrary::eventFilter(QObject* watched, QEvent* event) {
    const bool placeChanged = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (placeChanged && (watched == m_scroll->viewport() || watched == m_grid)) updateBand();
    if (placeChanged && watched == m_scroll->viewport() && m_indicator) m_indicator->follow();
    return QWidget::eventFilter(watched, event);
}

// Repeated reports of the same state stop here, so the zone is presented and the signal emitted
// once per change.
void AppLibrary::setRemoveTargeted(bool targeted, const std::optional<Spring>& animation) {
    if (m_removeTargeted == targeted) return;
    m_removeTargeted = targeted;
    m_removeZone->present(targeted, animation);
    emit removeTargetedChanged();
}

// The delegate reports targeting through the callback, which leads back to setRemoveTargeted().
RemoveDropDelegate AppLibrary::removeDelegate() {
    return RemoveDropDelegate(m_drag, m_remove,
                              [this](bool targeted, const std::optional<Spring>& animation) {
                                  setRemoveTargeted(targeted, animation);
                              });
}

// The drag is claimed before the delegate, which works on the same m_drag, is asked anything.
Qt::DropAction AppLibrary::dragEntered(const DropInfo& drop) {
    m_drag.claim(drop);
    RemoveDropDelegate delegate = removeDelegate();
    delegate.dropEntered();
    return dragMoved(drop);
}

// Both sides must agree: a source offering only a copy gets IgnoreAction even when the delegate
// would take the item.
Qt::DropAction AppLibrary::dragMoved(const DropInfo& drop) {
    return removeDelegate().validateDrop() && (drop.offered & Qt::MoveAction) ? Qt::MoveAction
                                                                              : Qt::IgnoreAction;
}

void AppLibrary::dragLeft() {
    removeDelegate().dropExited();
}

Qt::DropAction AppLibrary::dropped(const DropInfo& drop) {
    m_drag.claim(drop);
    // The offer is tested first, so performDrop() does not run for a source that does not allow a
    // move.
    if ((drop.offered & Qt::MoveAction) && removeDelegate().performDrop()) return Qt::MoveAction;
    // Qt sends no leave event after a drop, so a refused one has to report the exit itself.
    removeDelegate().dropExited();
    return Qt::IgnoreAction;
}

void AppLibrary::dragEnterEvent(QDragEnterEvent* event) {
    // An ignored enter event keeps the later move, leave and drop events of this drag from
    // reaching the panel.
    if (!event->mimeData() || !RemoveDropDelegate::acceptsContent(*event->mimeData())) {
        event->ignore();
        return;
    }
    const Qt::DropAction action = dragEntered(DropInfo::of(*event));
    // Accepted also when refused, so the panel hears where the drag goes and when it leaves.
    event->accept();
    event->setDropAction(action);
}

// The answer is worked out again at each move, so it follows changes in the drag state or in the
// offered actions.
void AppLibrary::dragMoveEvent(QDragMoveEvent* event) {
    DropInfo::answer(*event, dragMoved(DropInfo::of(*event)));
}

void AppLibrary::dragLeaveEvent(QDragLeaveEvent* event) {
    dragLeft();
    event->accept();
}

void AppLibrary::dropEvent(QDropEvent* event) {
    DropInfo::answer(*event, dropped(DropInfo::of(*event)));
}
