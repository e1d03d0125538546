#pragma once

#include <QColor>
#include <QString>

class QPainter;
class QPalette;

// The two lines a mode's card shows beside its glyph, in the menu-bar panel, on the home screen and in the
// editor's sidebar: the title, and under it the subtitle, which cross-fades into "Activo" in the mode's
// colour as the card becomes the active one.
struct ModeTitleLines {
    QString title;
    QString subtitle;
    QColor activeColour;
    qreal activeProgress; // 0 shows the subtitle, 1 "Activo"
    qreal titleSize;
    qreal secondLineSize;
    qreal spacing;

    // The height of both lines as one block.
    qreal height() const;
    // Both lines as one block from `left`, `width` wide, centred on `centreY`; texts too long are elided.
    void paint(QPainter& painter, const QPalette& palette, qreal left, qreal centreY, qreal width) const;
};
