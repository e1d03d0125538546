#pragma once

#include "engine/Brand.h"
#include "look/Spring.h"

#include <QColor>
#include <QFont>
#include <QGradient>
#include <QLinearGradient>
#include <QList>
#include <QPalette>

class QWidget;

// The shared look: palette, gradients, springs and the fonts every screen draws with. Sizes, opacities
// and durations live per component in a `Metrics::` namespace: the look's shared components' in
// look/Metrics.h, every other component's in its own header.
namespace Theme {

// Palette, sRGB at full opacity.
inline const QColor lilac = QColor::fromRgbF(0.757f, 0.647f, 1.0f);
inline const QColor lavender = QColor::fromRgbF(0.839f, 0.769f, 1.0f);
inline const QColor violet = QColor::fromRgbF(0.608f, 0.482f, 1.0f);
inline const QColor deepViolet = QColor::fromRgbF(0.42f, 0.22f, 0.827f);
inline const QColor pinkViolet = QColor::fromRgbF(0.878f, 0.482f, 1.0f);
// The system's warning colour, for problem texts.
inline const QColor orange = QColor::fromRgbF(1.0f, 0.624f, 0.039f);

// Colours evenly spaced from the first to the last, laid over the bounding box of whatever they fill,
// so one gradient serves every size.
QLinearGradient leadingToTrailing(const QList<QColor>& colors);
QLinearGradient topToBottom(const QList<QColor>& colors);
QLinearGradient topLeadingToBottomTrailing(const QList<QColor>& colors);
QGradientStops evenStops(const QList<QColor>& colors);

// `color` at `opacity` times its own alpha.
QColor withOpacity(QColor color, qreal opacity);
// The transparent end of a fade from `color`: its own hue at alpha 0, so the fade never greys.
QColor clear(QColor color);

// The colours of the Default and of the brand wherever a tint pair is asked for.
inline const QList<QColor>& brandPair = Brand::pair;

inline const QLinearGradient accentGradient = leadingToTrailing({violet, deepViolet});
inline const QLinearGradient brandGradient = leadingToTrailing({lilac, violet, deepViolet});
// Stops only: a caller lays them along a line, a circle or an angle.
inline const QGradientStops glowGradient =
    evenStops({clear(lilac), lilac, violet, deepViolet, clear(pinkViolet)});

// Springs. Presses and hovers of the shared buttons use quickSpring.
inline constexpr Spring quickSpring{0.32, 0.82};
inline constexpr Spring smoothSpring{0.5, 0.86};
inline constexpr Spring dragSpring{0.22, 0.78, 0.25, true};
inline constexpr Spring bouncySpring{0.38, 0.62};

// The desktop's font at `size` device-independent pixels, the unit every length of the look is in.
QFont systemFont(qreal size, QFont::Weight weight = QFont::Normal);
// Its rounded design, for key digits and counts: the rounded family when it is installed, else the
// system font itself.
QFont roundedFont(qreal size, QFont::Weight weight = QFont::Normal);
inline const QString roundedFamily = QStringLiteral("Quicksand");

// The hierarchical text styles of a palette: primary is its text colour, the others fade it.
QColor primary(const QPalette& palette);
QColor secondary(const QPalette& palette);
QColor tertiary(const QPalette& palette);
// Gives `label` the secondary or tertiary text colour of `palette`, its other roles resolved against
// `palette`. The colour is fixed when set, so a widget calls it again when its palette changes.
void setSecondaryText(QWidget& label, const QPalette& palette);
void setTertiaryText(QWidget& label, const QPalette& palette);
// A palette whose texts are light on the dark backdrops of the look.
QPalette darkPalette();

// The backdrop behind the windows.
inline const QColor backdropBase = QColor::fromRgbF(0.075f, 0.063f, 0.098f);
inline const QColor backdropGlowInner = QColor::fromRgbF(0.235f, 0.122f, 0.431f, 0.95f);
inline const QColor backdropGlowOuter = QColor::fromRgbF(0.165f, 0.086f, 0.29f, 0.55f);
inline const QColor backdropCornerGlow = QColor::fromRgbF(0.42f, 0.22f, 0.827f, 0.1f);

} // namespace Theme
