#pragma once

#include <QColor>
#include <QMenu>

class QAction;

namespace Metrics::popups {
// An opaque surface a little lighter than the window's backdrop, so a popup reads as lying above it.
inline const QColor surface = QColor::fromRgbF(0.141f, 0.118f, 0.192f);
inline const QColor border = QColor::fromRgbF(0.757f, 0.647f, 1.0f, 0.35f); // lilac
inline const QColor destructive = QColor::fromRgbF(1.0f, 0.271f, 0.227f);
inline constexpr qreal menuTextSize = 13;
inline constexpr qreal toolTipTextSize = 12;
} // namespace Metrics::popups

// A context menu in the shared look: light text on a dark surface, the highlighted entry in violet and
// destructive entries in red. Square, and every pixel painted opaque, so nothing of it depends on a
// compositing manager. Its window still has an alpha channel: on an X server without a compositor a
// plain popup over another of the program's windows shows as a black box, whatever it paints, while one
// with an alpha channel shows its pixels as painted.
class ContextMenu : public QMenu {
    Q_OBJECT
public:
    explicit ContextMenu(QWidget* parent = nullptr);

    // An entry whose action cannot be taken back, such as a deletion; drawn in red.
    QAction* addDestructiveAction(const QString& text);
    static bool isDestructive(const QAction* action);

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void paintEvent(QPaintEvent* event) override;
};

// Gives every tooltip of the program the shared look: light text on the popups' dark surface, in the
// system font. Tooltips are plain windows too, so they stay opaque.
void applyToolTipLook();
