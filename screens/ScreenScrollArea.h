#pragma once

#include <QScrollArea>

namespace Metrics::screenScroll {
inline constexpr int barWidth = 10;
inline constexpr int handleWidth = 6;
inline constexpr int handleMinimum = 32;
inline constexpr int edgeInset = 4;
inline constexpr qreal handleOpacity = 0.22;
} // namespace Metrics::screenScroll

// The vertical scroll area a screen of the editor window lays its column in: no frame, no horizontal
// bar, the backdrop showing through, and a thin quiet scroll bar in the look's primary style.
class ScreenScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit ScreenScrollArea(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyBarStyle();
};
