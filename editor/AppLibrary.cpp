#include "editor/AppLibrary.h"

#include "dockview/DragState.h"
#include "editor/AppLibraryChips.h"
#include "editor/AppLibraryFilter.h"
#include "editor/AppLibraryGrid.h"
#include "editor/AppLibraryLayout.h"
#include "engine/AppCatalog.h"
#include "look/Glass.h"
#include "look/Metrics.h"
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
#include <QVariantAnimation>
#include <cmath>

namespace am = Metrics::appLibrary;

// The number of catalogued applications on a faint capsule.
class AppLibraryCount : public QWidget {
public:
    explicit AppLibraryCount(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    const QString& text() const { return m_text; }
    void setText(const QString& text) {
        if (m_text == text) return;
        m_text = text;
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * am::countInsetHorizontal)),
                     int(std::ceil(metrics.height() + 2 * am::countInsetVertical)));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor primary = Theme::primary(palette());
        p.fillPath(capsule(rect()), Theme::withOpacity(primary, am::countFillOpacity));
        p.setPen(primary);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// The red dashed zone over the whole panel while a Dock item can be dropped on it to leave the mode. It
// fades in and out and never takes the pointer, so drops reach the panel beneath.
class AppLibraryRemoveZone : public QWidget {
public:
    explicit AppLibraryRemoveZone(QWidget* parent) : QWidget(parent), m_shown(Theme::quickSpring, this) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        hide();
        connect(&m_shown, &SpringAnimation::valueChanged, this, [this] {
            setVisible(m_shown.value() > 0.001 || m_shown.target() > 0);
            update();
        });
    }
    qreal opacity() const { return std::clamp(m_shown.value(), 0.0, 1.0); }
    void present(bool shown, const std::optional<Spring>& animation) {
        const bool animated = animation && !motionReduced();
        if (animation) m_shown.setSpring(*animation);
        if (shown) {
            raise();
            setVisible(true);
        }
        m_shown.animateTo(shown ? 1 : 0, animated);
        if (!animated) setVisible(shown);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(opacity());
        const QColor red(Qt::red);
        // Stroked inside the shape: the path runs half a line width in from the zone's edge.
        const QRectF zone =
            QRectF(rect()).adjusted(am::removeInset, am::removeInset, -am::removeInset, -am::removeInset);
        p.fillPath(roundedRect(zone, am::removeRadius), Theme::withOpacity(red, am::removeFillOpacity));
        const qreal half = am::removeBorderWidth / 2;
        QPen pen(Theme::withOpacity(red, am::removeBorderOpacity), am::removeBorderWidth);
        pen.setDashPattern(
            {am::removeDashOn / am::removeBorderWidth, am::removeDashOff / am::removeBorderWidth});
        p.strokePath(roundedRect(zone.adjusted(half, half, -half, -half), am::removeRadius - half), pen);

        const QFont font = Theme::systemFont(am::removeTextSize, QFont::DemiBold);
        const QString text = QStringLiteral("Suelta para quitar del modo");
        const QFontMetricsF metrics(font);
        const qreal symbolGap = am::removeTextSize * Metrics::symbol::labelSpacing;
        const qreal width = am::removeTextSize + symbolGap + metrics.horizontalAdvance(text);
        const QPointF start(zone.center().x() - width / 2, zone.center().y());
        Symbols::paint(p, start + QPointF(am::removeTextSize / 2, 0), u"minus.circle.fill",
                       am::removeTextSize, QFont::DemiBold, red);
        p.setFont(font);
        p.setPen(red);
        p.drawText(QRectF(start.x() + am::removeTextSize + symbolGap, zone.top(), width, zone.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text);
    }

private:
    SpringAnimation m_shown;
};

namespace {

// A symbol drawn in the secondary style: the search field's glass and its clear button.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(QString symbol, qreal size, QWidget* parent)
        : QAbstractButton(parent), m_symbol(std::move(symbol)), m_size(size) {
        setCursor(Qt::ArrowCursor);
        setFocusPolicy(Qt::NoFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(int(std::ceil(m_size)), int(std::ceil(m_size))); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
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

// A spinner and its label, while the first scan of the catalogue runs.
class WaitingIndicator : public QWidget {
public:
    explicit WaitingIndicator(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
        m_turn.setStartValue(0.0);
        m_turn.setEndValue(1.0);
        m_turn.setDuration(1000);
        m_turn.setLoopCount(-1);
        connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    }
    static QString text() { return QStringLiteral("Buscando tus apps…"); }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(Theme::systemFont(am::waitingTextSize));
        return QSize(
            int(std::ceil(metrics.horizontalAdvance(text()))),
            int(std::ceil(am::waitingTop + am::waitingSpinnerSize + am::waitingSpacing + metrics.height())));
    }

protected:
    void showEvent(QShowEvent*) override {
        if (!motionReduced()) m_turn.start();
    }
    void hideEvent(QHideEvent*) override { m_turn.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal side = am::waitingSpinnerSize;
        const QRectF spinner(width() / 2.0 - side / 2, am::waitingTop, side, side);
        const qreal line = side * 0.12;
        const QRectF ring = spinner.adjusted(line / 2, line / 2, -line / 2, -line / 2);
        p.setPen(QPen(Theme::withOpacity(Theme::primary(palette()), 0.15), line));
        p.drawEllipse(ring);
        QPen arc(Theme::secondary(palette()), line);
        arc.setCapStyle(Qt::RoundCap);
        p.setPen(arc);
        const int start = int(-m_turn.currentValue().toDouble() * 360 * 16);
        p.drawArc(ring, start + 90 * 16, 100 * 16);

        p.setFont(Theme::systemFont(am::waitingTextSize));
        p.setPen(Theme::secondary(palette()));
        p.drawText(QRectF(0, spinner.bottom() + am::waitingSpacing, width(), height()),
                   Qt::AlignHCenter | Qt::AlignTop, text());
    }

private:
    QVariantAnimation m_turn;
};

} // namespace

// A slim scroll indicator in place of the desktop's scroll bar: only the thumb, a faint capsule. It floats
// over the grid's trailing padding instead of narrowing the grid, and follows the area's own bar both ways.
class AppLibraryScrollIndicator : public QScrollBar {
public:
    explicit AppLibraryScrollIndicator(QScrollArea& area) : QScrollBar(Qt::Vertical, &area), m_area(area) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedWidth(int(am::scrollIndicatorWidth));
        QScrollBar* bar = area.verticalScrollBar();
        connect(bar, &QScrollBar::rangeChanged, this, [this](int, int) { follow(); });
        connect(bar, &QScrollBar::valueChanged, this, &QScrollBar::setValue);
        connect(this, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
        follow();
    }

    // Takes the bar's range and page, and lies along the viewport's trailing edge while there is anything
    // to scroll. Called again whenever the viewport moves or resizes.
    void follow() {
        const QScrollBar* bar = m_area.verticalScrollBar();
        setRange(bar->minimum(), bar->maximum());
        setPageStep(bar->pageStep());
        setValue(bar->value());
        const QRect viewport = m_area.viewport()->geometry();
        setGeometry(viewport.right() + 1 - width(), viewport.top(), width(), viewport.height());
        setVisible(bar->maximum() > bar->minimum());
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QRect groove =
            rect().adjusted(0, int(am::scrollIndicatorInset), 0, -int(am::scrollIndicatorInset));
        if (maximum() <= minimum() || groove.height() <= 0) return;
        const qreal span = maximum() - minimum() + pageStep();
        const qreal length = std::max(am::scrollIndicatorMinimum, groove.height() * pageStep() / span);
        const qreal top =
            groove.top() + (groove.height() - length) * (value() - minimum()) / (maximum() - minimum());
        const qreal thumb = am::scrollIndicatorThumb;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(capsule(QRectF(width() - thumb - am::scrollIndicatorInset, top, thumb, length)),
                   Theme::withOpacity(Theme::primary(palette()), am::scrollIndicatorOpacity));
    }

private:
    QScrollArea& m_area;
};

AppLibrary::AppLibrary(AppCatalog& catalog, DragState& drag, QSet<QString> inMode, QList<QColor> tint,
                       Add add, Remove remove, QWidget* parent)
    : QWidget(parent), m_catalog(catalog), m_drag(drag), m_inMode(std::move(inMode)), m_tint(std::move(tint)),
      m_add(std::move(add)), m_remove(std::move(remove)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAcceptDrops(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeHeader());

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_waiting = new WaitingIndicator(content);
    stack->addWidget(m_waiting);
    m_grid = new AppLibraryGrid(
        m_drag,
        [this](const InstalledApp& app) {
            if (m_add) m_add(app);
        },
        content);
    m_grid->setInMode(m_inMode);
    m_grid->setTint(m_tint);
    stack->addWidget(m_grid);
    stack->addStretch(1);
    m_scroll->setWidget(content);
    // The scroll area makes its content opaque; the panel's backdrop shows through here.
    content->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    m_indicator = new AppLibraryScrollIndicator(*m_scroll);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &AppLibrary::updateBand);
    // Tiles are built for the band in view, which moves with the viewport's size and the grid's place.
    m_scroll->viewport()->installEventFilter(this);
    m_grid->installEventFilter(this);

    m_removeZone = new AppLibraryRemoveZone(this);

    connect(&m_catalog, &AppCatalog::appsChanged, this, [this] { refresh(true); });
    connect(&m_catalog, &AppCatalog::isLoadingChanged, this, [this] { refresh(true); });
    refresh(false);
}

AppLibrary::~AppLibrary() = default;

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
    glass->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(glass);

    m_search = new SearchText(field);
    m_search->setFrame(false);
    m_search->setPlaceholderText(QStringLiteral("Buscar"));
    m_search->setFont(Theme::systemFont(am::searchTextSize));
    m_search->setMinimumWidth(int(am::searchFieldMinimumWidth));
    m_search->setMaximumWidth(int(am::searchFieldWidth));
    // Drops on the field belong to the panel's remove zone, not to the text.
    m_search->setAcceptDrops(false);
    updateSearchPalette();
    m_search->setAccessibleName(QStringLiteral("Buscar"));
    connect(m_search, &QLineEdit::textEdited, this, &AppLibrary::setQuery);
    row->addWidget(m_search);

    auto* clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), am::searchSymbolSize, field);
    clear->setAccessibleName(QStringLiteral("Borrar búsqueda"));
    connect(clear, &QAbstractButton::clicked, this, [this] { setQuery(QString()); });
    clear->setVisible(false);
    m_clear = clear;
    row->addWidget(clear);
    return field;
}

void AppLibrary::updateSearchPalette() {
    QPalette own;
    own.setColor(QPalette::Base, Qt::transparent);
    own.setColor(QPalette::PlaceholderText, Theme::secondary(palette()));
    m_search->setPalette(own);
}

void AppLibrary::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The placeholder's style derives from the panel's text colour.
    if (event->type() == QEvent::PaletteChange && m_search) updateSearchPalette();
}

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

void AppLibrary::setQuery(const QString& query) {
    if (m_query == query) return;
    m_query = query;
    if (m_search->text() != query) m_search->setText(query);
    m_clear->setVisible(!m_query.isEmpty());
    refresh(true);
    emit queryChanged();
}

void AppLibrary::chooseFilter(std::optional<InstalledApp::Source> filter) {
    if (m_filter != filter) {
        m_filter = filter;
        m_chips->setFilter(filter);
        refresh(true);
        emit filterChanged();
    }
    platform::performHaptic(platform::HapticPattern::alignment);
}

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

void AppLibrary::refresh(bool animated) {
    m_count->setText(AppLibraryFilter::countText(m_catalog.apps().size()));
    const bool waiting = isWaiting();
    m_waiting->setVisible(waiting);
    m_grid->setVisible(!waiting);
    m_grid->setApps(waiting ? QList<InstalledApp>{} : shownApps(), animated);
    updateBand();
}

void AppLibrary::updateBand() {
    const qreal top = m_scroll->verticalScrollBar()->value() - m_grid->y();
    m_grid->setVisibleBand(top, top + m_scroll->viewport()->height());
}

void AppLibrary::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_removeZone->setGeometry(rect());
}

bool AppLibrary::eventFilter(QObject* watched, QEvent* event) {
    const bool placeChanged = event->type() == QEvent::Resize || event->type() == QEvent::Move;
    if (placeChanged && (watched == m_scroll->viewport() || watched == m_grid)) updateBand();
    if (placeChanged && watched == m_scroll->viewport() && m_indicator) m_indicator->follow();
    return QWidget::eventFilter(watched, event);
}

void AppLibrary::setRemoveTargeted(bool targeted, const std::optional<Spring>& animation) {
    if (m_removeTargeted == targeted) return;
    m_removeTargeted = targeted;
    m_removeZone->present(targeted, animation);
    emit removeTargetedChanged();
}

RemoveDropDelegate AppLibrary::removeDelegate() {
    return RemoveDropDelegate(m_drag, m_remove,
                              [this](bool targeted, const std::optional<Spring>& animation) {
                                  setRemoveTargeted(targeted, animation);
                              });
}

Qt::DropAction AppLibrary::dragEntered(const DropInfo& drop) {
    m_drag.claim(drop);
    RemoveDropDelegate delegate = removeDelegate();
    delegate.dropEntered();
    return dragMoved(drop);
}

Qt::DropAction AppLibrary::dragMoved(const DropInfo& drop) {
    return removeDelegate().validateDrop() && (drop.offered & Qt::MoveAction) ? Qt::MoveAction
                                                                              : Qt::IgnoreAction;
}

void AppLibrary::dragLeft() {
    removeDelegate().dropExited();
}

Qt::DropAction AppLibrary::dropped(const DropInfo& drop) {
    m_drag.claim(drop);
    if ((drop.offered & Qt::MoveAction) && removeDelegate().performDrop()) return Qt::MoveAction;
    removeDelegate().dropExited();
    return Qt::IgnoreAction;
}

void AppLibrary::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData() || !RemoveDropDelegate::acceptsContent(*event->mimeData())) {
        event->ignore();
        return;
    }
    const Qt::DropAction action = dragEntered(DropInfo::of(*event));
    // Accepted also when refused, so the panel hears where the drag goes and when it leaves.
    event->accept();
    event->setDropAction(action);
}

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
