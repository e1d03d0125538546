/*
 * Draws the sidebar row for a new mode: a dashed outline, a round plate with a plus sign, and a
 * title. One spring value, heading for 1 under the pointer and for 0 otherwise, drives the
 * opacities, the turn of the plus sign and the text colour, and each change of it repaints the
 * row. A click runs the action given to the constructor.
 */
#include "editor/NewModeRow.h"

#include "editor/SidebarRowParts.h"
#include "editor/SidebarRules.h"
#include "look/Glass.h"
#include "look/Mix.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::sidebarRow;

NewModeRow::NewModeRow(std::function<void()> action, QWidget* parent)
    : SidebarRowButton(parent), m_action(std::move(action)), m_bounce(Theme::bouncySpring, this) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(SidebarRules::newModeTitle);
    // update has several overloads; the empty qOverload picks the one without arguments.
    connect(&m_bounce, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

void NewModeRow::hoverChanged(bool hovered) {
    m_bounce.animateTo(hovered ? 1 : 0);
}

QRectF NewModeRow::plateRect() const {
    const QRectF face =
        QRectF(rect()).adjusted(m::insetHorizontal, m::insetVertical, -m::insetHorizontal, -m::insetVertical);
    // Centred vertically on the face, at its left edge.
    return {face.left(), face.center().y() - m::glyphSize / 2, m::glyphSize, m::glyphSize};
}

QSize NewModeRow::sizeHint() const {
    // Rounded up, so fractional metrics do not cut the row short.
    return {qCeil(2 * m::insetHorizontal + m::glyphSize + m::spacing + 120),
            qCeil(m::glyphSize + 2 * m::insetVertical)};
}

void NewModeRow::paintBackground(QPainter& painter, const QRectF& rect) {
    // A bouncy spring can pass its targets, so the opacity computed from it is clamped to 0 to 1.
    const qreal h = m_bounce.value();
    const qreal half = m::newModeDashWidth / 2;
    QPen pen(Theme::withOpacity(Theme::lilac,
                                qBound(0.0,
                                       m::newModeBorderOpacity +
                                           (m::newModeBorderHoverOpacity - m::newModeBorderOpacity) * h,
                                       1.0)),
             m::newModeDashWidth);
    // Dash lengths are in units of the pen's width.
    pen.setDashPattern({m::newModeDash / m::newModeDashWidth, m::newModeGap / m::newModeDashWidth});
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A stroke lies half on each side of its path. Moving the path in by half the width keeps the
    // dashes inside the rectangle, and the smaller radius keeps their outer edge at m::radius.
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), m::radius - half));
    painter.restore();
}

void NewModeRow::paintLabel(QPainter& painter, const QRectF&) {
    const qreal h = m_bounce.value();
    const QRectF plate = plateRect();
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(
        Theme::deepViolet,
        qBound(0.0, m::newModePlateOpacity + (m::newModePlateHoverOpacity - m::newModePlateOpacity) * h,
               1.0)));
    painter.drawEllipse(plate);

    painter.save();
    // Moves the origin to the plate's centre so that the plus sign turns about itself.
    painter.translate(plate.center());
    // Not clamped, so the bounce shows: a value of 1.1 turns it 99 degrees.
    painter.rotate(90 * h);
    Symbols::paint(painter, QPointF(0, 0), QStringLiteral("plus"), m::newModeSymbolSize, QFont::Bold,
                   QBrush(Theme::lilac));
    painter.restore();

    const QFont font = Theme::systemFont(m::newModeTextSize, QFont::Medium);
    const qreal left = plate.right() + m::spacing;
    // The text gets what is left between the plate and the right inset; a longer title is elided.
    const QRectF text(left, plate.top(), width() - m::insetHorizontal - left, plate.height());
    const QColor secondary = Theme::secondary(palette());
    const QColor primary = Theme::primary(palette());
    // The colour mix gets a clamped value, unlike the rotation.
    const qreal t = qBound(0.0, h, 1.0);
    painter.setFont(font);
    painter.setPen(mix(secondary, primary, t));
    painter.drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(font).elidedText(SidebarRules::newModeTitle, Qt::ElideRight, text.width()));
    painter.restore();
}
