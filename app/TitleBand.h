#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPoint>
#include <QWidget>
#include <optional>

namespace Metrics::titleBand {
inline constexpr qreal buttonDiameter = 12;
// Centre to centre.
inline constexpr qreal buttonPitch = 20;
// From the band's leading edge to the first button's edge.
inline constexpr qreal buttonsLeading = 12;
inline constexpr qreal glyphSize = 6; // of a glyph's stroke box
inline constexpr qreal glyphWidth = 1.2;
inline constexpr qreal rimWidth = 0.5;
inline constexpr qreal focusRingGap = 1; // between the disc and its focus ring
inline const QColor closeColor = QColor::fromRgbF(1.0f, 0.373f, 0.341f);
inline const QColor minimizeColor = QColor::fromRgbF(0.996f, 0.737f, 0.180f);
inline const QColor zoomColor = QColor::fromRgbF(0.157f, 0.784f, 0.251f);
inline constexpr qreal rimDarkening = 0.12;    // the rim is this much darker than the fill
inline constexpr qreal inactiveOpacity = 0.18; // white, in a window that is not the active one
inline const QColor glyphColor = QColor::fromRgbF(0.0f, 0.0f, 0.0f, 0.55f);
} // namespace Metrics::titleBand

// One of the window's own buttons: a coloured disc, grey while its window is not the active one, with
// its glyph while the pointer is over the group of buttons.
class WindowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { close, minimize, zoom };

    WindowButton(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    // The glyphs show on every button of the group while any of them is hovered.
    void setGlyphShown(bool shown);
    bool isGlyphShown() const { return m_glyphShown; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool hitButton(const QPoint& at) const override;

private:
    QColor fill() const;

    Kind m_kind;
    bool m_glyphShown = false;
};

// The band at the top of a window without the window manager's title bar: it holds the close,
// minimise and zoom buttons at its leading end, moves the window when dragged and zooms it on a double
// click. Transparent: what lies under it shows through. Its buttons come first in the window's Tab
// order when the band is made before the window's other controls.
class TitleBand : public QWidget {
    Q_OBJECT
public:
    explicit TitleBand(QWidget* parent = nullptr);

    WindowButton* closeButton() const { return m_close; }
    WindowButton* minimizeButton() const { return m_minimize; }
    WindowButton* zoomButton() const { return m_zoom; }

    // Maximises the window, or gives it back its size when it is maximised.
    void toggleZoom();

protected:
    // Hands the move in progress to the window system, which then holds the pointer until the button is
    // let go; false where it cannot move the window (no window manager, offscreen).
    virtual bool startSystemMove();

    void resizeEvent(QResizeEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeButtons();
    void showGlyphs(bool shown);

    WindowButton* m_close;
    WindowButton* m_minimize;
    WindowButton* m_zoom;
    // A press on the band, until it is let go or the window system takes the move over.
    struct Press {
        QPoint pointer; // global
        QPoint window;  // the window's position then
        bool byHand = false;
    };
    std::optional<Press> m_press;
};
