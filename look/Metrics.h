#pragma once

#include <QtGlobal>
#include <chrono>

// Sizes (device-independent pixels), opacities, factors and durations of the shared components, one
// namespace per component. Factors are of the component's own size where the name says so.
namespace Metrics {

using std::chrono::milliseconds;

// A blur "radius" as the look states it is two standard deviations of the Gaussian that draws it.
inline constexpr qreal blurSigmaPerRadius = 0.5;

namespace textStyle {
inline constexpr qreal secondaryOpacity = 0.55;
inline constexpr qreal tertiaryOpacity = 0.3;
} // namespace textStyle

namespace symbol {
// A system symbol beside text of size s fills about an s-by-s box; the icon font's glyphs fill 20/24 of
// their em square, so the em is this much larger than s.
inline constexpr qreal emPerSize = 1.2;
// The icon font has one weight; heavier symbols are stroked around by this factor of their size.
inline constexpr qreal mediumStroke = 0.012;
inline constexpr qreal semiboldStroke = 0.025;
inline constexpr qreal boldStroke = 0.04;
inline constexpr qreal heavyStroke = 0.06;
// A symbol in a label sits this far from its text, as a factor of the text size.
inline constexpr qreal labelSpacing = 0.45;
// One bounce: the symbol dips, overshoots and settles.
inline constexpr milliseconds bounceDuration{450};
inline constexpr qreal bounceDip = 0.86;
inline constexpr qreal bounceOvershoot = 1.12;
// Painted when the icon font is missing: a rounded square outline.
inline constexpr qreal fallbackSide = 0.8;
inline constexpr qreal fallbackRadius = 0.22; // of the side
inline constexpr qreal fallbackLine = 0.1;
} // namespace symbol

namespace glass {
inline constexpr qreal tintOpacity = 0.18;
inline constexpr qreal fillOpacity = 0.07;
inline constexpr qreal highlightOpacity = 0.10; // the top of the soft highlight, fading down
inline constexpr qreal highlightReach = 0.5;    // of the height, where the highlight has faded out
inline constexpr qreal borderTopOpacity = 0.22;
inline constexpr qreal borderBottomOpacity = 0.06;
inline constexpr qreal borderWidth = 1.0;
inline constexpr qreal hoverBoost = 0.05; // added to the fill of interactive glass under the pointer
inline constexpr qreal pressBoost = 0.09;
} // namespace glass

namespace swerlButton {
inline constexpr qreal textSize = 14;
inline constexpr qreal symbolSize = 13;
inline constexpr qreal spacing = 8;
inline constexpr qreal symbolHoverShift = 3;
inline constexpr qreal insetHorizontal = 20;
inline constexpr qreal insetVertical = 11;
inline constexpr qreal sheenWidth = 0.4; // of the button's width
inline constexpr qreal sheenPeakOpacity = 0.45;
inline constexpr qreal sheenRest = -1.0;
inline constexpr qreal sheenStart = -0.5;
inline constexpr qreal sheenEnd = 1.2;
inline constexpr milliseconds sheenDuration{700};
inline constexpr qreal shadowOpacity = 0.3;
inline constexpr qreal shadowHoverOpacity = 0.55;
inline constexpr qreal shadowRadius = 10;
inline constexpr qreal shadowHoverRadius = 18;
inline constexpr qreal shadowOffsetY = 4;
inline constexpr qreal disabledOpacity = 0.45;
inline constexpr qreal pressedScale = 0.95;
inline constexpr qreal hoverScale = 1.03;
} // namespace swerlButton

namespace focusRing {
inline constexpr qreal width = 2;
inline constexpr qreal opacity = 0.9;
} // namespace focusRing

namespace quietButton {
inline constexpr qreal textSize = 13;
inline constexpr qreal textOpacity = 0.6;
inline constexpr qreal textHoverOpacity = 0.95;
inline constexpr qreal insetHorizontal = 12;
inline constexpr qreal insetVertical = 7;
inline constexpr qreal fillHoverOpacity = 0.1;
inline constexpr qreal pressedScale = 0.95;
inline constexpr qreal disabledOpacity = 0.45;
} // namespace quietButton

namespace iconButton {
inline constexpr qreal symbolFactor = 0.42;
inline constexpr qreal fillOpacity = 0.07;
inline constexpr qreal fillHoverOpacity = 0.14;
inline constexpr qreal pressedScale = 0.94;
} // namespace iconButton

namespace appIcon {
inline constexpr qreal placeholderRadius = 0.22;
inline constexpr qreal placeholderHeight = 0.82;
inline constexpr qreal smallSpacerWidth = 0.5;
inline constexpr qreal placeholderFillOpacity = 0.04;
inline constexpr qreal dashOpacity = 0.6;
inline constexpr qreal dashWidth = 1.2;
inline constexpr qreal dashOn = 4;
inline constexpr qreal dashOff = 4;
inline constexpr qreal dashMiterLimit = 10;
} // namespace appIcon

namespace modeGlyph {
inline constexpr qreal symbolFactor = 0.44;
inline constexpr qreal defaultSymbolFactor = 0.42;
inline constexpr qreal symbolShadowOpacity = 0.25;
inline constexpr qreal symbolShadowRadius = 2;
inline constexpr qreal symbolShadowOffsetY = 1;
inline constexpr qreal shadowOpacity = 0.25;
inline constexpr qreal shadowActiveOpacity = 0.7;
inline constexpr qreal shadowRadius = 4;
inline constexpr qreal shadowActiveRadius = 10;
} // namespace modeGlyph

// The brand mark, in its own units: 22 wide and 16 high.
namespace ola {
inline constexpr qreal unitsWide = 22;
inline constexpr qreal unitsHigh = 16;
inline constexpr qreal barLeft = 1.5;
inline constexpr qreal barTop = 11.7;
inline constexpr qreal barWidth = 19;
inline constexpr qreal barHeight = 2.8;
inline constexpr qreal barRadius = 1.4;
inline constexpr int tiles = 4;
inline constexpr qreal firstTileCentre = 4.5;
inline constexpr qreal tileStride = 4.33;
inline constexpr qreal tileSide = 3.4;
inline constexpr qreal raisedTileSide = 4.1;
inline constexpr qreal raise = 1.3;
inline constexpr qreal tileBase = 5.4; // tile bottom above the mark's bottom edge, without side
inline constexpr int brandRaisedTile = 2;
// The wave of the living mark.
inline constexpr qreal wavePeriod = 4.5;
inline constexpr qreal waveAmplitude = 1.1;
inline constexpr qreal waveStagger = 0.12;
inline constexpr qreal waveSpeed = 2;            // a tile rises and falls in 1 / waveSpeed seconds
inline constexpr milliseconds frameInterval{34}; // at most 30 frames a second
inline constexpr qreal hintUnit = 2;             // pixels per mark unit when nothing sets a size
} // namespace ola

namespace squircle {
inline constexpr int segments = 48;
inline constexpr qreal exponent = 0.4;
} // namespace squircle

namespace brandLockup {
inline constexpr qreal spacing = 0.28;    // of the height
inline constexpr qreal markWidth = 1.375; // of the height: the mark's 22:16
inline constexpr qreal wordHeight = 0.78; // of the height
} // namespace brandLockup

namespace backdrop {
inline constexpr qreal glowRadius = 760;
inline constexpr qreal cornerGlowRadius = 520;
} // namespace backdrop

} // namespace Metrics
