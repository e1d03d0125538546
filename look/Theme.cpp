/*
 * Builds the gradients, text colours, fonts and palettes that the look draws with. The three
 * directional gradients differ only in their end points: each goes through boxGradient(), which
 * takes its stops from evenStops(). The fainter text colours start at primary() and pass through
 * withOpacity(), and the label setters write the result into a widget's palette. Constants in the
 * header call some of these functions during static initialisation, so the gradient and colour
 * helpers must work before an application object exists.
 */
#include "look/Theme.h"

#include "look/Metrics.h"

#include <QApplication>
#include <QFontDatabase>
#include <QWidget>
#include <algorithm>

namespace Theme {

namespace {
QLinearGradient boxGradient(const QList<QColor>& colors, QPointF start, QPointF end) {
    QLinearGradient gradient(start, end);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setStops(evenStops(colors));
    return gradient;
}
} // namespace

// Five colours land at 0, 0.25, 0.5, 0.75 and 1. A single colour is given at both ends, since the
// division by size - 1 would be 0 / 0; an empty list yields no stops.
QGradientStops evenStops(const QList<QColor>& colors) {
    QGradientStops stops;
    if (colors.size() == 1) return {{0.0, colors.front()}, {1.0, colors.front()}};
    for (qsizetype i = 0; i < colors.size(); ++i)
        stops.append({qreal(i) / qreal(colors.size() - 1), colors[i]});
    return stops;
}

QLinearGradient leadingToTrailing(const QList<QColor>& colors) {
    return boxGradient(colors, {0, 0.5}, {1, 0.5});
}
QLinearGradient topToBottom(const QList<QColor>& colors) {
    return boxGradient(colors, {0.5, 0}, {0.5, 1});
}
QLinearGradient topLeadingToBottomTrailing(const QList<QColor>& colors) {
    return boxGradient(colors, {0, 0}, {1, 1});
}

// At opacity 0.5 an alpha of 0.5 becomes 0.25, while an opaque colour at 1.04 stays at 1.
QColor withOpacity(QColor color, qreal opacity) {
    // Opacities often come from springs, whose overshoot leaves 0 … 1 for a moment.
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor clear(QColor color) {
    color.setAlphaF(0);
    return color;
}

QFont systemFont(qreal size, QFont::Weight weight) {
    QFont font = QApplication::font();
    // Qt takes only pixel sizes above zero, so 0.4, which rounds to 0, becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(weight);
    return font;
}

QFont roundedFont(qreal size, QFont::Weight weight) {
    QFont font = systemFont(size, weight);
    // Looked up on the first call and kept for the rest of the run.
    static const bool installed = QFontDatabase::hasFamily(roundedFamily);
    if (installed) font.setFamilies({roundedFamily});
    return font;
}

QColor primary(const QPalette& palette) {
    return palette.color(QPalette::WindowText);
}
QColor secondary(const QPalette& palette) {
    return withOpacity(primary(palette), Metrics::textStyle::secondaryOpacity);
}
QColor tertiary(const QPalette& palette) {
    return withOpacity(primary(palette), Metrics::textStyle::tertiaryOpacity);
}

namespace {
void setTextColor(QWidget& label, const QColor& color, const QPalette& palette) {
    QPalette own;
    // Only this role is set on `own`, so resolve() fills the others from `palette`.
    own.setColor(QPalette::WindowText, color);
    label.setPalette(own.resolve(palette));
}
} // namespace

void setSecondaryText(QWidget& label, const QPalette& palette) {
    setTextColor(label, secondary(palette), palette);
}
void setTertiaryText(QWidget& label, const QPalette& palette) {
    setTextColor(label, tertiary(palette), palette);
}

QPalette darkPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, backdropBase);
    palette.setColor(QPalette::WindowText, Qt::white);
    palette.setColor(QPalette::Text, Qt::white);
    palette.setColor(QPalette::ButtonText, Qt::white);
    palette.setColor(QPalette::Base, backdropBase);
    palette.setColor(QPalette::Button, backdropBase);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    return palette;
}

} // namespace Theme
