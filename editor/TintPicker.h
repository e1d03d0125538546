#pragma once

#include "engine/ModeTint.h"
#include "look/SpringAnimation.h"

#include <QWidget>
#include <array>
#include <memory>

namespace Metrics::tintPicker {
inline constexpr qreal swatchSize = 16;
inline constexpr qreal spacing = 7;
inline constexpr qreal ringWidth = 2;
inline constexpr qreal selectedScale = 1.2;
inline constexpr qreal shadowOpacity = 0.6;
inline constexpr qreal shadowRadius = 6;
// Room around the row for the grown swatch and its shadow, outside the row's own width.
inline constexpr int room = 8;
inline constexpr qreal focusRingGap = 2; // between the chosen swatch, grown, and the focus ring
} // namespace Metrics::tintPicker

// The row of six tint swatches of the mode editor's header. The owner holds the tint: it sets it here,
// and a tap on a swatch announces `tintPicked`, also for the tint already chosen, with the alignment
// haptic. Reads and writes no store.
class TintPicker : public QWidget {
    Q_OBJECT
public:
    explicit TintPicker(ModeTint tint, QWidget* parent = nullptr);

    ModeTint tint() const { return m_tint; }
    // The selected swatch grows with the pop spring; an equal tint changes nothing.
    void setTint(ModeTint tint, bool animated = true);

    // The swatch of `tint` at rest, in widget coordinates.
    QRectF swatchRect(ModeTint tint) const;
    // The tint's name, as assistive technology reads the swatch.
    static QString accessibilityLabel(ModeTint tint);
    // How selected each swatch is drawn now, from 0 to 1.
    qreal selection(ModeTint tint) const;

    QSize sizeHint() const override;

signals:
    void tintPicked(ModeTint tint);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left and right tap the neighbouring swatch.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Assistive technology reads widgets, not painted circles: each swatch has an unpainted child that
    // carries its name and place and lets the clicks through to the row.
    void placeSwatchAnchors();
    // What a tap on the swatch of `tint` does.
    void pick(ModeTint tint);

    ModeTint m_tint;
    std::array<QWidget*, 6> m_anchors{};
    std::array<std::unique_ptr<SpringAnimation>, 6> m_selection;
};
