#pragma once

#include "engine/ModeTint.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class PressScaleButton;

namespace platform {
class Desktop;
}

namespace Metrics::symbolPicker {
inline constexpr qreal glyphSize = 54;
inline constexpr qreal pressedScale = 0.94;
inline constexpr int columns = 6;
inline constexpr qreal cellSize = 36;
inline constexpr qreal cellSpacing = 6;
inline constexpr qreal padding = 12;
inline constexpr qreal cellRadius = 9;
inline constexpr qreal cellSymbolSize = 15;
inline constexpr qreal cellFillOpacity = 0.06;
inline constexpr qreal popoverRadius = 12;
inline constexpr qreal popoverGap = 6;   // between the glyph and the popover below it
inline constexpr qreal focusRingGap = 3; // between the glyph and its focus ring
} // namespace Metrics::symbolPicker

// The mode's glyph in the editor's header, which opens a popover with a grid of eighteen symbols below
// it. The owner holds the symbol: it sets it here, and a click on a cell announces `symbolPicked` (also
// for the symbol already chosen) and closes the popover. Reads and writes no store; no haptic.
class SymbolPicker : public QWidget {
    Q_OBJECT
public:
    // `desktop` (none: no X desktop) is the one the grid's popover shows on; it outlives the picker.
    SymbolPicker(QString symbol, ModeTint tint, platform::Desktop* desktop, QWidget* parent = nullptr);
    ~SymbolPicker() override;

    // The grid's symbols, row by row, six to a row.
    static const QStringList& symbols();

    const QString& symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    ModeTint tint() const { return m_tint; }
    void setTint(ModeTint tint);

    bool isOpen() const { return m_open; }
    // What the glyph button does: opens or closes the popover.
    void toggle();
    // Chooses a cell of the grid.
    void pick(const QString& symbol);

    PressScaleButton& glyphButton() const { return *m_button; }
    // The popover while it is open; null otherwise.
    QWidget* popover() const { return m_popover; }

    QSize sizeHint() const override;

signals:
    void symbolPicked(const QString& symbol);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void setOpen(bool open);
    QWidget* makePopover();

    QString m_symbol;
    ModeTint m_tint;
    platform::Desktop* m_desktop;
    bool m_open = false;
    PressScaleButton* m_button;
    QPointer<QWidget> m_popover;
};
