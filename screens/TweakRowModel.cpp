/*
 * Works out what a row displays and what an edit stores from a DockTweak and the Dock's values, in
 * free functions that keep no state. The slider functions all take sliderSteps as the last
 * position, so a value turned into a position and back stays within the same limits.
 */
#include "screens/TweakRowModel.h"

#include "platform/PreferencesDomain.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TweakRowModel {

bool autohideIsOn(const std::optional<TweakValue>& autohide) {
    if (!autohide) return false;
    if (const auto* b = std::get_if<bool>(&autohide->payload)) return *b;
    if (const auto* d = std::get_if<double>(&autohide->payload)) return *d == 1.0;
    return false;
}

bool autohideIsOn(const platform::PreferencesDomain& dock) {
    return autohideIsOn(DockTweak::currentValue(dock, autohideKey));
}

bool hasOverride(const platform::PreferencesDomain& dock, const QString& key) {
    return dock.copyValue(key).isValid();
}

Presentation present(const DockTweak& tweak, bool autohideOn, bool busy) {
    Presentation p;
    const bool blocked = tweak.needsAutohide && !autohideOn;
    p.dimmed = blocked;
    p.enabled = !blocked && !busy;
    p.secondLine = blocked ? autohideHint : tweak.detail;
    return p;
}

std::optional<TweakValue> toggleWrite(const DockTweak& tweak, bool on) {
    const auto* toggle = std::get_if<DockTweak::Toggle>(&tweak.control);
    if (!toggle) return std::nullopt;
    // The on value is wrapped so that both branches have the optional type; a toggle without an
    // off value passes its empty optional through.
    return on ? std::optional<TweakValue>(toggle->on) : toggle->off;
}

std::optional<TweakValue> choiceWrite(const DockTweak& tweak, int index) {
    const auto* choice = std::get_if<DockTweak::Choice>(&tweak.control);
    if (!choice || index < 0 || size_t(index) >= choice->options.size()) return std::nullopt;
    return choice->options[size_t(index)].value;
}

QString sliderLabel(double value) {
    const double whole = std::trunc(value);
    // The range of long long ends just below 2^63, which a double holds exactly.
    constexpr double limit = 9223372036854775808.0;
    // This check has to precede the cast, which is undefined for a value long long cannot hold.
    // trunc passes NaN and infinities through, and -2^63 itself still fits.
    if (!std::isfinite(whole) || whole >= limit || whole < -limit) return QStringLiteral("–");
    const long long n = static_cast<long long>(whole);
    if (n > -1000 && n < 10000) return QString::number(n);
    // Wider numbers would be cut by the label's frame: the leading digit and the power of ten, the rest
    // dropped as the fraction is.
    unsigned long long lead =
        n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    // The divisions are counted: 1234567 reaches 1 after six, giving "1e6", and -1500 gives
    // "-1e3".
    int exponent = 0;
    for (; lead >= 10; lead /= 10)
        ++exponent;
    return (n < 0 ? QStringLiteral("-") : QString()) + QString::number(lead) + QLatin1Char('e') +
           QString::number(exponent);
}

int sliderSteps(const DockTweak::Slider& slider) {
    if (!(slider.step > 0) || !(slider.upper > slider.lower)) return 0;
    // The small addition saves a step that rounding would lose: 0.3 / 0.1 comes out just under 3
    // and would floor to 2. A remainder is dropped, so 0 to 1 by 0.3 has 3 steps.
    return static_cast<int>(std::floor((slider.upper - slider.lower) / slider.step + 1e-9));
}

double sliderValueAt(const DockTweak::Slider& slider, int position) {
    // min holds back rounding at the top end, where 3 * 0.1 lands slightly above 0.3.
    return std::min(slider.upper, slider.lower + slider.step * std::clamp(position, 0, sliderSteps(slider)));
}

int sliderPositionOf(const DockTweak::Slider& slider, double value) {
    // NaN compares false and gives 0, minus infinity gives 0 and plus infinity the last position.
    if (!std::isfinite(value) || !(slider.step > 0)) return value > slider.lower ? sliderSteps(slider) : 0;
    const double steps = std::round((value - slider.lower) / slider.step);
    // Clamped while still a double, because a huge stored value would not fit the int of the cast.
    return static_cast<int>(std::clamp(steps, 0.0, double(sliderSteps(slider))));
}

} // namespace TweakRowModel
