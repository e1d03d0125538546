#pragma once

#include <QBrush>
#include <QFont>
#include <QString>
#include <QWidget>

// A label of a system symbol followed by its text, both filled with one brush (the look's gradients).
class GradientLabel : public QWidget {
    Q_OBJECT
public:
    GradientLabel(QString symbol, QString text, QFont font, QBrush brush, QWidget* parent = nullptr);

    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Draws the label into `rect`, left-aligned and centred vertically.
    static void paint(QPainter& painter, const QRectF& rect, const QString& symbol, const QString& text,
                      const QFont& font, const QBrush& brush);
    static QSizeF size(const QString& text, const QFont& font);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_symbol;
    QString m_text;
    QFont m_font;
    QBrush m_brush;
};
