#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

// What a button shows: its title, with a system symbol before it when the label carries one.
struct ButtonLabel {
    QString text;
    std::optional<QString> symbol;

    QSizeF size(const QFont& font) const;
    // Draws the label centred in `rect` in one colour; the symbol takes the font's size and weight.
    void paint(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color) const;
};
