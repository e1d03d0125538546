#pragma once

#include <QLayoutItem>

// A layout's hold on a widget that draws past the rectangle it lays out by (a glow, a shadow) by its
// contents margins: the layout sizes, spaces and aligns the widget's contents rectangle as it would any
// widget, and the widget reaches past it into room the parent must have free around the layout.
class OverhangItem : public QWidgetItem {
public:
    explicit OverhangItem(QWidget* widget);
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    QSize maximumSize() const override;
    QRect geometry() const override;
    void setGeometry(const QRect& rect) override;

protected:
    // Places the widget so its contents rectangle is `contents`.
    virtual void placeContents(const QRect& contents);
    QMargins room() const;
};
