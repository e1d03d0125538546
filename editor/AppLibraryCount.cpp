/*
 * Draws a text centred on a capsule tinted with the primary colour, and sizes itself to that text.
 */
#include "editor/AppLibraryCount.h"

#include "editor/AppLibraryLayout.h"
#include "look/Glass.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace am = Metrics::appLibrary;

AppLibraryCount::AppLibraryCount(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppLibraryCount::setText(const QString& text) {
    if (m_text == text) return;
    m_text = text;
    // The size policy is fixed, so the layout must be told to read the new hint; update() alone
    // would repaint at the old width.
    updateGeometry();
    update();
}

QSize AppLibraryCount::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Insets count on both sides: a text 14.2 wide with insets of 5 needs 24.2, rounded up to 25.
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text) + 2 * am::countInsetHorizontal)),
                 int(std::ceil(metrics.height() + 2 * am::countInsetVertical)));
}

void AppLibraryCount::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor primary = Theme::primary(palette());
    p.fillPath(capsule(rect()), Theme::withOpacity(primary, am::countFillOpacity));
    p.setPen(primary);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}
