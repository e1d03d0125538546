/*
 * Checks the rules that turn stored preference values into what a tweak row shows, and control
 * actions into what gets written back. Rows are looked up by key in the DockTweak table, so the
 * expectations are tied to the real entries and must change with them. An empty optional means a
 * missing key when reading and the removal of the key when writing. The last test reads through a
 * fake preferences domain, where a value put in the store has to be synchronised before the model
 * is asked about it.
 */
#include "screens/TweakRowModel.h"

#include "engine/DockEngine.h"
#include "support/FakePlatform.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const DockTweak& tweak(const QString& key) {
    for (const DockTweak& row : DockTweak::all())
        if (row.key == key) return row;
    // ADD_FAILURE marks the test as failed without ending it, so a reference still has to be
    // returned; the first row stands in.
    ADD_FAILURE() << "no row " << key.toStdString();
    return DockTweak::all().front();
}

// Turns an optional value into text, so that a mismatch prints readably and the type counts too:
// text is quoted, so the string "true" gives 'true' and differs from the boolean. Doubles go
// through QString::number with its default six significant digits, so a difference beyond those
// would not be noticed.
QString describe(const std::optional<TweakValue>& value) {
    if (!value) return QStringLiteral("remove");
    if (const auto* b = std::get_if<bool>(&value->payload)) return *b ? "true" : "false";
    if (const auto* d = std::get_if<double>(&value->payload)) return QString::number(*d);
    return "'" + std::get<QString>(value->payload) + "'";
}

} // namespace

TEST(TweakRowModel, AutohideCountsAsOnOnlyForTrueOrExactlyOne) {
    struct Row {
        const char* name;
        std::optional<TweakValue> stored;
        bool on;
    };
    // The comparison has no tolerance: 0.99999 and 1.0001 both count as off. Text is not
    // converted, so "1" and "true" are off as well.
    const Row rows[] = {
        {"missing", std::nullopt, false},
        {"true", TweakValue::ofBool(true), true},
        {"false", TweakValue::ofBool(false), false},
        {"number 1", TweakValue::ofDouble(1), true},
        {"number 1.0001", TweakValue::ofDouble(1.0001), false},
        {"number 0.99999", TweakValue::ofDouble(0.99999), false},
        {"number 0", TweakValue::ofDouble(0), false},
        {"text 1", TweakValue::ofString("1"), false},
        {"text true", TweakValue::ofString("true"), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TweakRowModel::autohideIsOn(row.stored), row.on) << row.name;
}

// Being busy disables a row but neither dims nor hints it; only a missing autohide does that, and
// only for rows that depend on it. With both at once, as in the busy autohide-time-modifier row,
// the dimming and the hint stay.
TEST(TweakRowModel, RowsThatNeedAutohideAreDimmedAndHintedWhileItIsOff) {
    struct Row {
        const char* key;
        bool autohide;
        bool busy;
        bool dimmed;
        bool enabled;
        bool hinted;
    };
    const Row rows[] = {
        {"autohide-delay", false, false, true, false, true},
        {"autohide-delay", true, false, false, true, false},
        {"autohide-delay", true, true, false, false, false},
        {"autohide-time-modifier", false, false, true, false, true},
        {"autohide-time-modifier", false, true, true, false, true},
        {"show-recents", false, false, false, true, false},
        {"show-recents", false, true, false, false, false},
        {"tilesize", true, false, false, true, false},
        {"autohide", false, false, false, true, false},
    };
    for (const Row& row : rows) {
        const std::string name = std::string(row.key) + (row.autohide ? " autohide on" : " autohide off") +
                                 (row.busy ? " busy" : "");
        const DockTweak& t = tweak(row.key);
        const auto look = TweakRowModel::present(t, row.autohide, row.busy);
        EXPECT_EQ(look.dimmed, row.dimmed) << name;
        EXPECT_EQ(look.opacity(), row.dimmed ? 0.5 : 1.0) << name;
        EXPECT_EQ(look.enabled, row.enabled) << name;
        EXPECT_EQ(look.secondLine,
                  row.hinted ? QStringLiteral("Necesita «Ocultar el Dock automáticamente».") : t.detail)
            << name;
    }
}

TEST(TweakRowModel, ControlsWriteTheirTableValues) {
    const auto toggle = [](const char* key, bool on) { return TweakRowModel::toggleWrite(tweak(key), on); };
    const auto choice = [](const char* key, int i) { return TweakRowModel::choiceWrite(tweak(key), i); };
    // Off is not the same for each toggle: autohide removes its key, while show-recents has to
    // write false. The last three rows cover an index past the options and a write that does not
    // fit the control; these give an empty optional, just like a removal.
    const struct {
        const char* name;
        std::optional<TweakValue> got;
        std::optional<TweakValue> expected;
    } rows[] = {
        {"autohide on", toggle("autohide", true), TweakValue::ofBool(true)},
        {"autohide off removes", toggle("autohide", false), std::nullopt},
        {"autohide-delay on", toggle("autohide-delay", true), TweakValue::ofDouble(0)},
        {"show-recents off writes false", toggle("show-recents", false), TweakValue::ofBool(false)},
        {"show-recents on", toggle("show-recents", true), TweakValue::ofBool(true)},
        {"speed Normal removes", choice("autohide-time-modifier", 0), std::nullopt},
        {"speed Rápida", choice("autohide-time-modifier", 1), TweakValue::ofDouble(0.25)},
        {"speed Sin animación", choice("autohide-time-modifier", 2), TweakValue::ofDouble(0)},
        {"effect Succión", choice("mineffect", 2), TweakValue::ofString("suck")},
        {"orientation Izquierda", choice("orientation", 1), TweakValue::ofString("left")},
        {"choice out of range", choice("orientation", 7), std::nullopt},
        {"choice on a toggle", choice("autohide", 1), std::nullopt},
        {"toggle on a slider", toggle("tilesize", true), std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(describe(row.got), describe(row.expected)) << row.name;
}

TEST(TweakRowModel, SliderLabelDropsTheFraction) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction is cut towards zero, so -3.7 gives -3, and the length is judged after the cut:
    // 19999.9 becomes 19999, five characters, hence "1e4". The minus sign counts, so -1000 is
    // shortened while -999 is not. Values that do not fit a signed 64-bit integer show a dash;
    // -9223372036854775808 is its lowest value and still fits.
    const struct {
        double value;
        const char* label;
    } rows[] = {
        {48, "48"},
        {48.99, "48"},
        {16, "16"},
        {-3.7, "-3"},
        {0.4, "0"},
        {128, "128"},
        {nan, "–"},
        {inf, "–"},
        {-inf, "–"},
        {1e19, "–"},
        {-1e19, "–"},
        {500, "500"},
        // Past four characters: the leading digit and the power of ten, the rest dropped.
        {9999, "9999"},
        {-999, "-999"},
        {10000, "1e4"},
        {19999.9, "1e4"},
        {-1000, "-1e3"},
        {1e15, "1e15"},
        {9.2e18, "9e18"},
        {-9223372036854775808.0, "-9e18"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TweakRowModel::sliderLabel(row.value), QString::fromUtf8(row.label)) << row.value;
}

TEST(TweakRowModel, SliderPositionsAreWholeStepsFromTheLowerBound) {
    const auto& size = std::get<DockTweak::Slider>(tweak("tilesize").control);
    // The range 16 to 128 in steps of 1 gives 112 steps, hence positions 0 to 112.
    EXPECT_EQ(TweakRowModel::sliderSteps(size), 112);
    // Positions are rounded to the nearest step: 48.4 lies 32.4 above the bound and gives 32, 48.6
    // gives 33. Values outside the range land on the nearer end.
    const struct {
        double value;
        int position;
    } rows[] = {{16, 0}, {48, 32}, {128, 112}, {48.4, 32}, {48.6, 33}, {4, 0}, {500, 112}};
    for (const auto& row : rows) {
        EXPECT_EQ(TweakRowModel::sliderPositionOf(size, row.value), row.position) << row.value;
        // Reads the value back from the position, not from the input, so 500 comes back as 16 +
        // 112 = 128.
        EXPECT_EQ(TweakRowModel::sliderValueAt(size, row.position), 16.0 + row.position) << row.value;
    }
    EXPECT_EQ(TweakRowModel::sliderPositionOf(size, std::nan("")), 0);
    // A step other than 1 shows that positions count steps, not units: 1 / 0.25 is 4 steps and
    // position 3 is 0.75. Quarters are exact in binary, so comparing with EXPECT_EQ is sound.
    const DockTweak::Slider halves{0, 1, 0.25, 0.5};
    EXPECT_EQ(TweakRowModel::sliderSteps(halves), 4);
    EXPECT_EQ(TweakRowModel::sliderValueAt(halves, 3), 0.75);
    EXPECT_EQ(TweakRowModel::sliderPositionOf(halves, 0.5), 2);
}

TEST(TweakRowModel, OverrideAndAutohideAreReadFromTheDocksDomain) {
    testing_support::FakePlatform fake;
    platform::PreferencesDomain& dock = fake.platform().preferences(DockEngine::dockDomain());
    // A reference into the fake store, so later inserts change what is stored; the domain is asked
    // only after a further trySynchronize.
    auto& stored = fake.store(DockEngine::dockDomain()).values;
    stored.insert("show-recents", true); // the factory behaviour, still an override
    stored.insert("autohide", 1);
    ASSERT_EQ(dock.trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_TRUE(TweakRowModel::hasOverride(dock, "show-recents"));
    EXPECT_FALSE(TweakRowModel::hasOverride(dock, "mineffect"));
    EXPECT_TRUE(TweakRowModel::autohideIsOn(dock));

    stored.insert("autohide", 1.0001);
    ASSERT_EQ(dock.trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_FALSE(TweakRowModel::autohideIsOn(dock));
    stored.insert("autohide", QStringLiteral("1"));
    ASSERT_EQ(dock.trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_FALSE(TweakRowModel::autohideIsOn(dock));
}
