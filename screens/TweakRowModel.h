#pragma once

#include "engine/DockTweaks.h"

#include <QString>
#include <optional>

// What one row of the tricks screen shows and writes, worked out from the Dock's preference values
// alone, so it can be checked without a window.
namespace TweakRowModel {

inline const QString autohideKey = QStringLiteral("autohide");
inline const QString autohideHint = QStringLiteral("Necesita «Ocultar el Dock automáticamente».");
inline const QString resetTitle = QStringLiteral("Restablecer");
inline constexpr qreal dimmedOpacity = 0.5;

// "autohide" counts as on only for a stored true or a stored number of exactly 1; a missing value, any
// other number and any text count as off.
bool autohideIsOn(const std::optional<TweakValue>& autohide);

// Read from the Dock's domain as this process sees it, without synchronising.
bool autohideIsOn(const platform::PreferencesDomain& dock);
// The domain holds something for the key, whatever it is (also the factory behaviour itself).
bool hasOverride(const platform::PreferencesDomain& dock, const QString& key);

// A row that needs autohide is dimmed, disabled and hinted while autohide is off; every row is disabled
// while the controller is busy.
struct Presentation {
    bool dimmed = false;
    bool enabled = true;
    QString secondLine;
    qreal opacity() const { return dimmed ? dimmedOpacity : 1.0; }
};
Presentation present(const DockTweak& tweak, bool autohideOn, bool busy);

// What a toggle switched to `on` writes: `on`, or `off` (no value removes the key). Nothing for a row
// that is not a toggle.
std::optional<TweakValue> toggleWrite(const DockTweak& tweak, bool on);
// What choosing segment `index` writes; nothing (remove the key) for the factory option, an index out of
// range or a row that is not a choice.
std::optional<TweakValue> choiceWrite(const DockTweak& tweak, int index);

// The slider's value label: the value without its fraction as a decimal integer of at most four
// characters ("500", "-999"); a wider one, which only a value stored outside the program can give, as its
// leading digit and power of ten ("1e15", "-9e18"), so it stays legible in the label's frame. A value with
// no integer part to show (not a number, infinite, beyond the 64-bit range) shows a dash.
QString sliderLabel(double value);

// Slider positions are whole steps from the lower bound; the value of a position and the position
// nearest a value (limited to the range).
int sliderSteps(const DockTweak::Slider& slider);
double sliderValueAt(const DockTweak::Slider& slider, int position);
int sliderPositionOf(const DockTweak::Slider& slider, double value);

} // namespace TweakRowModel
