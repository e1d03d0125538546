/*
 * Lays four chips out in a row from the font's measurements, draws them over one sliding capsule,
 * and turns clicks and neighbour keys into calls of the chooser. Hit testing, painting and the
 * size hint all read chipRects(), so they agree on where a chip is. A press does not change the
 * selection here: it only goes out through the chooser, and the capsule moves when setFilter() is
 * called with a new value.
 */
#include "editor/FilterChips.h"

#include "editor/AppLibraryFilter.h"
#include "editor/AppLibraryLayout.h"
#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/KeyboardNavigation.h"
#include "look/Mix.h"
#include "look/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace am = Metrics::appLibrary;

namespace {

// Shared by chipRects() and paintEvent(): a chip's width fits its title only while both use the
// same font.
QFont chipFont() {
    return Theme::systemFont(am::chipTextSize, QFont::Medium);
}

} // namespace

// The motion starts at its end with no starting rectangle, so the first paint shows the capsule at
// rest.
FilterChips::FilterChips(Choose choose, QWidget* parent)
    : QWidget(parent), m_choose(std::move(choose)), m_slide(Theme::quickSpring, this, 1) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    connect(&m_slide, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

std::array<QRectF, 4> FilterChips::chipRects() const {
    const QFontMetricsF metrics(chipFont());
    const qreal height = metrics.height() + 2 * am::chipInsetVertical;
    std::array<QRectF, 4> rects;
    qreal x = am::chipsInset;
    for (size_t i = 0; i < rects.size(); ++i) {
        // Rounded up so the title is never wider than its room: 37.2 becomes 38, plus an inset on
        // both sides.
        const qreal width = std::ceil(metrics.horizontalAdvance(
                                AppLibraryFilter::chipTitle(AppLibraryFilter::chipValues[i]))) +
                            2 * am::chipInsetHorizontal;
        rects[i] = QRectF(x, am::chipsInset, width, height);
        x += width + am::chipsSpacing;
    }
    return rects;
}

QSize FilterChips::sizeHint() const {
    const auto rects = chipRects();
    return QSize(int(std::ceil(rects.back().right() + am::chipsInset)),
                 int(std::ceil(rects.back().bottom() + am::chipsInset)));
}

// Falls back to the first chip when none matches, so the result can index chipRects().
int FilterChips::selectedIndex() const {
    for (size_t i = 0; i < AppLibraryFilter::chipValues.size(); ++i)
        if (AppLibraryFilter::chipSelected(AppLibraryFilter::chipValues[i], m_filter)) return int(i);
    return 0;
}

QRectF FilterChips::selectionRect() const {
    const QRectF to = chipRects()[size_t(selectedIndex())];
    return m_slideFrom.isNull() ? to : mix(m_slideFrom, to, m_slide.value());
}

void FilterChips::setFilter(std::optional<InstalledApp::Source> filter, bool animated) {
    if (m_filter == filter) return;
    // Taken before the filter changes, because selectionRect() depends on it. In the middle of a
    // slide this is the capsule's current place, so the next slide sets off from there without a
    // jump.
    const QRectF from = selectionRect();
    m_filter = filter;
    if (animated && !motionReduced()) {
        m_slideFrom = from;
        m_slide.jumpTo(0);
        m_slide.animateTo(1);
    } else {
        m_slideFrom = QRectF();
        m_slide.jumpTo(1);
    }
    update();
}

int FilterChips::chipAt(QPointF position) const {
    const auto rects = chipRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(position)) return int(i);
    return -1;
}

void FilterChips::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton ? chipAt(event->position()) : -1;
}

void FilterChips::mouseReleaseEvent(QMouseEvent* event) {
    // Any release uses up the press. Pressing one chip and letting go over another, or in a gap,
    // chooses nothing.
    const int pressed = std::exchange(m_pressed, -1);
    if (event->button() != Qt::LeftButton || pressed < 0 || chipAt(event->position()) != pressed) return;
    if (m_choose) m_choose(AppLibraryFilter::chipValues[size_t(pressed)]);
}

void FilterChips::keyPressEvent(QKeyEvent* event) {
    const auto choose = [this](qsizetype next) {
        if (m_choose) m_choose(AppLibraryFilter::chipValues[size_t(next)]);
    };
    // Neighbours count from the selected chip; keys not taken here go on to the base class.
    if (!KeyboardNavigation::pressNeighbour(*event, selectedIndex(),
                                            qsizetype(AppLibraryFilter::chipValues.size()), choose))
        QWidget::keyPressEvent(event);
}

void FilterChips::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QWidget::focusInEvent(event);
}

void FilterChips::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintGlass(p, capsule(rect()), std::nullopt, 0);

    p.fillPath(capsule(selectionRect()), QBrush(Theme::accentGradient));

    p.setFont(chipFont());
    const auto rects = chipRects();
    const int selected = selectedIndex();
    for (size_t i = 0; i < rects.size(); ++i) {
        // The title turns white as soon as the filter changes, even while the capsule is still
        // sliding.
        p.setPen(int(i) == selected ? QColor(Qt::white) : Theme::primary(palette()));
        p.drawText(rects[i], Qt::AlignCenter, AppLibraryFilter::chipTitle(AppLibraryFilter::chipValues[i]));
    }
    FocusRing::paintIfShown(p, *this, rect(), height() / 2.0);
}
