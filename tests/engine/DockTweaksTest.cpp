/*
 * Checks the table of Dock preferences, the values its rows may hold, and how rows read and write
 * a preferences domain. Two notions of equality run through it: == is exact, while matches()
 * allows for the forms in which a preference may be stored. The fixture gives each test a domain
 * backed by a file, plus a second domain on that file as the other process. Changes cross between
 * the two only by synchronising, so the order of store, synchronise and read matters throughout.
 */
#include "engine/DockTweaks.h"

#include "engine/DockEngine.h"
#include "platform/FilePreferencesDomain.h"
#include "platform/PropertyList.h"
#include "support/FakePlatform.h"

#include <QFile>

#include <QDateTime>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

const QString dock = QStringLiteral("com.apple.dock");

// Returns a reference into the table, which works because all() gives a view of one lasting table
// and not a copy. An unknown key records a failure without stopping the test, and the first row
// stands in so that the caller still has a valid reference.
const DockTweak& tweak(const QString& key) {
    for (const DockTweak& row : DockTweak::all())
        if (row.key == key) return row;
    ADD_FAILURE() << "no row " << key.toStdString();
    return DockTweak::all().front();
}

// The type is part of the text, so bool(true) and double(1) cannot be confused when a table row is
// compared as a string. No value reads "remove", because writing none deletes the key.
QString describe(const std::optional<TweakValue>& value) {
    if (!value) return QStringLiteral("remove");
    if (const auto* b = std::get_if<bool>(&value->payload))
        return *b ? QStringLiteral("bool(true)") : QStringLiteral("bool(false)");
    if (const auto* d = std::get_if<double>(&value->payload)) return QStringLiteral("double(%1)").arg(*d);
    return QStringLiteral("string(%1)").arg(std::get<QString>(value->payload));
}

// Puts a whole control into one line, including the factory state and the order of options. With
// neither a toggle nor a slider, std::get expects a choice and throws if it is something else.
QString describe(const DockTweak::Control& control) {
    if (const auto* t = std::get_if<DockTweak::Toggle>(&control))
        return QStringLiteral("toggle on %1 off %2 factory %3")
            .arg(describe(t->on), describe(t->off), t->factoryOn ? "on" : "off");
    if (const auto* s = std::get_if<DockTweak::Slider>(&control))
        return QStringLiteral("slider %1…%2 step %3 factory %4")
            .arg(s->lower)
            .arg(s->upper)
            .arg(s->step)
            .arg(s->factory);
    QStringList options;
    for (const DockTweak::Option& option : std::get<DockTweak::Choice>(control).options)
        options << option.label + " " + describe(option.value);
    return QStringLiteral("choice ") + options.join("; ");
}

// The Dock's domain as this process sees it, kept in its real preferences file; a second domain on the
// same file plays the Dock, the other process that writes it.
class DockTweakOnDomain : public ::testing::Test {
protected:
    DockTweakOnDomain() {
        // Installed in the constructor, before any test calls domain(), since the platform makes a
        // domain on first use and a factory set later would come too late for it. GoogleTest
        // builds a new fixture for each test, so stored values do not carry over from one to the
        // next.
        fake.platform().makeDomain = [this](const QString& name) {
            return std::make_unique<platform::FilePreferencesDomain>(name,
                                                                     fake.paths().preferencesFile(name));
        };
    }

    QString file() const { return fake.paths().preferencesFile(dock); }
    // Stores `value` as the Dock would (no value removes the key) and lets this process see it.
    void storeAsDock(const QString& key, const QVariant& value) {
        // A short-lived second domain writes the file, and then the fixture's own domain
        // synchronises to pick the change up. Until that last step its reads would still give the
        // old value.
        platform::FilePreferencesDomain other(dock, file());
        other.setValue(key, value);
        // In a helper, a failed ASSERT returns from the helper and not from the test, so the test
        // goes on and later checks may fail as a consequence.
        ASSERT_TRUE(other.synchronize());
        ASSERT_EQ(domain().trySynchronize(), platform::PreferencesDomain::Sync::stored);
    }
    // Reads the file itself and not the domain, so unsynchronised changes do not show. A file that
    // cannot be opened or decoded gives an empty map, which looks the same as a file without keys.
    QVariantMap storedFile() const {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly)) return {};
        return platform::PropertyList::decode(f.readAll()).value_or(QVariant()).toMap();
    }
    // Gives an invalid QVariant for an absent key, which is how the tables below write "no value".
    QVariant stored(const QString& key) const { return storedFile().value(key); }
    bool storedHas(const QString& key) const { return storedFile().contains(key); }

    // The Dock's domain, made on first use with the factory above.
    platform::PreferencesDomain& domain() { return fake.platform().preferences(dock); }

    testing_support::FakePlatform fake;
};

} // namespace

TEST(DockTweak, TheTableHoldsTheTwelvePreferencesInOrder) {
    // The control column holds the text that describe() gives. Toggles that are off by default
    // remove their key when switched off. The three that are on by default, such as show-recents,
    // must store false instead, because removing the key would bring the factory state back and
    // switch them on again.
    const struct Row {
        const char* key;
        const char* title;
        const char* detail;
        const char* symbol;
        const char* control;
        bool needsAutohide;
    } rows[] = {
        {"autohide", "Ocultar el Dock automáticamente",
         "El Dock se esconde y aparece al llevar el puntero a la orilla.",
         "rectangle.bottomhalf.inset.filled", "toggle on bool(true) off remove factory off", false},
        {"autohide-delay", "Aparecer al instante",
         "Quita la espera de medio segundo antes de que el Dock aparezca.", "bolt.fill",
         "toggle on double(0) off remove factory off", true},
        {"autohide-time-modifier", "Velocidad al mostrarse",
         "Qué tan rápido sube y baja el Dock cuando está oculto.", "hare.fill",
         "choice Normal remove; Rápida double(0.25); Sin animación double(0)", true},
        {"show-recents", "Apps recientes en el Dock",
         "La sección de apps usadas hace poco, junto a la papelera.", "clock.arrow.circlepath",
         "toggle on bool(true) off bool(false) factory on", false},
        {"showhidden", "Atenuar apps ocultas", "Las apps que escondes con ⌘H se ven translúcidas en el Dock.",
         "eye.slash", "toggle on bool(true) off remove factory off", false},
        {"minimize-to-application", "Minimizar en el ícono de la app",
         "Las ventanas minimizadas se guardan en su app en vez de ocupar lugar en el Dock.",
         "arrow.down.right.and.arrow.up.left", "toggle on bool(true) off remove factory off", false},
        {"mineffect", "Efecto al minimizar", "Succión es un efecto escondido de macOS.", "wand.and.stars",
         "choice Genio remove; Escala string(scale); Succión string(suck)", false},
        {"launchanim", "Rebote al abrir apps", "El ícono rebota mientras la app abre.", "arrow.up.and.down",
         "toggle on bool(true) off bool(false) factory on", false},
        {"scroll-to-open", "Deslizar para ver ventanas",
         "Desliza hacia arriba sobre un ícono para ver las ventanas de esa app.", "hand.draw",
         "toggle on bool(true) off remove factory off", false},
        {"show-process-indicators", "Puntos de apps abiertas", "El puntito bajo cada app que está abierta.",
         "circle.fill", "toggle on bool(true) off bool(false) factory on", false},
        {"tilesize", "Tamaño de los íconos", "De 16 a 128 puntos.", "square.resize",
         "slider 16…128 step 1 factory 48", false},
        {"orientation", "Posición del Dock", "Abajo, a la izquierda o a la derecha de la pantalla.",
         "rectangle.portrait.bottomhalf.inset.filled",
         "choice Abajo remove; Izquierda string(left); Derecha string(right)", false},
    };
    // If all() returned a fresh container each time, the pointer comparison at the end would fail.
    const auto table = DockTweak::all();
    // Fatal, because the loop indexes both tables with the same counter.
    ASSERT_EQ(table.size(), std::size(rows));
    for (size_t i = 0; i < table.size(); ++i) {
        const DockTweak& got = table[i];
        const Row& want = rows[i];
        const std::string row = want.key;
        EXPECT_EQ(got.id, got.key) << row;
        EXPECT_EQ(got.key, QString::fromUtf8(want.key)) << row;
        EXPECT_EQ(got.title, QString::fromUtf8(want.title)) << row;
        EXPECT_EQ(got.detail, QString::fromUtf8(want.detail)) << row;
        EXPECT_EQ(got.symbol, QString::fromUtf8(want.symbol)) << row;
        // Compared as text, so a mismatch prints both controls in readable form.
        EXPECT_EQ(describe(got.control), QString::fromUtf8(want.control)) << row;
        EXPECT_EQ(got.needsAutohide, want.needsAutohide) << row;
    }
    // One table for the whole run.
    EXPECT_EQ(DockTweak::all().data(), table.data());
}

TEST(TweakValue, EqualityIsExact) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Equality looks at the type first, so true and 1.0 differ, as do "0" and 0. Doubles have no
    // tolerance here, and NaN is unequal even to itself, as usual for floating point.
    const struct Row {
        const char* name;
        TweakValue a, b;
        bool equal;
    } rows[] = {
        {"same booleans", TweakValue::ofBool(true), TweakValue::ofBool(true), true},
        {"different booleans", TweakValue::ofBool(true), TweakValue::ofBool(false), false},
        {"same doubles", TweakValue::ofDouble(0.25), TweakValue::ofDouble(0.25), true},
        {"doubles a hair apart", TweakValue::ofDouble(0.25), TweakValue::ofDouble(0.25000001), false},
        {"NaN", TweakValue::ofDouble(nan), TweakValue::ofDouble(nan), false},
        {"bool true and double 1", TweakValue::ofBool(true), TweakValue::ofDouble(1), false},
        {"same strings", TweakValue::ofString("suck"), TweakValue::ofString("suck"), true},
        {"strings in other case", TweakValue::ofString("suck"), TweakValue::ofString("Suck"), false},
        {"string and number", TweakValue::ofString("0"), TweakValue::ofDouble(0), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.a == row.b, row.equal) << row.name;
}

TEST(TweakValue, MatchingToleratesWhatTheDockStores) {
    // The tolerance applies between two doubles and its limit is exclusive: 0.00005 matches 0, but
    // 0.0001 does not. Between a boolean and a double the boolean counts as exactly 0 or 1, so
    // true matches 1 but not 0.99999. Text matches nothing but the same text, even when it spells
    // a number.
    const struct Row {
        const char* name;
        TweakValue stored, expected;
        bool matches;
    } rows[] = {
        {"equal booleans", TweakValue::ofBool(false), TweakValue::ofBool(false), true},
        {"different booleans", TweakValue::ofBool(false), TweakValue::ofBool(true), false},
        {"doubles within 0.0001", TweakValue::ofDouble(0.00005), TweakValue::ofDouble(0), true},
        {"doubles within 0.0001 below", TweakValue::ofDouble(0.24995), TweakValue::ofDouble(0.25), true},
        {"doubles 0.0001 apart", TweakValue::ofDouble(0.0001), TweakValue::ofDouble(0), false},
        {"doubles far apart", TweakValue::ofDouble(0.5), TweakValue::ofDouble(0), false},
        {"false against 0", TweakValue::ofBool(false), TweakValue::ofDouble(0), true},
        {"true against 1", TweakValue::ofBool(true), TweakValue::ofDouble(1), true},
        {"true against 0.99999", TweakValue::ofBool(true), TweakValue::ofDouble(0.99999), false},
        {"1 against true", TweakValue::ofDouble(1), TweakValue::ofBool(true), true},
        {"0.00005 against false", TweakValue::ofDouble(0.00005), TweakValue::ofBool(false), false},
        {"2 against true", TweakValue::ofDouble(2), TweakValue::ofBool(true), false},
        {"equal strings", TweakValue::ofString("left"), TweakValue::ofString("left"), true},
        {"different strings", TweakValue::ofString("left"), TweakValue::ofString("right"), false},
        {"string against number", TweakValue::ofString("0"), TweakValue::ofDouble(0), false},
        {"number against string", TweakValue::ofDouble(0), TweakValue::ofString("0"), false},
        {"string against boolean", TweakValue::ofString("true"), TweakValue::ofBool(true), false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.stored.matches(row.expected), row.matches) << row.name;
}

TEST(TweakValue, StoredPreferencesConvertByTheirType) {
    // Integers of any width become doubles, and booleans stay booleans. The unsigned row is 2 to
    // the power 63, one more than a qint64 can hold, so converting through a signed integer would
    // turn it negative; as a power of two it is exact as a double. Bytes, dates, arrays and
    // dictionaries give no value, whereas an empty string is still a string.
    const struct Row {
        const char* name;
        QVariant stored;
        std::optional<TweakValue> want;
    } rows[] = {
        {"boolean true", QVariant(true), TweakValue::ofBool(true)},
        {"boolean false", QVariant(false), TweakValue::ofBool(false)},
        {"integer", QVariant(qint64(48)), TweakValue::ofDouble(48)},
        {"int", QVariant(int(0)), TweakValue::ofDouble(0)},
        {"large unsigned integer", QVariant(quint64(1) << 63), TweakValue::ofDouble(9223372036854775808.0)},
        {"real", QVariant(0.25), TweakValue::ofDouble(0.25)},
        {"string", QVariant(QStringLiteral("suck")), TweakValue::ofString("suck")},
        {"empty string", QVariant(QString()), TweakValue::ofString(QString())},
        {"no value", QVariant(), std::nullopt},
        {"data", QVariant(QByteArray("1")), std::nullopt},
        {"date", QVariant(QDateTime::fromSecsSinceEpoch(0, Qt::UTC)), std::nullopt},
        {"array", QVariant(QVariantList{true}), std::nullopt},
        {"dictionary", QVariant(QVariantMap{{"a", 1}}), std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TweakValue::fromPreferenceValue(row.stored), row.want) << row.name;
}

TEST_F(DockTweakOnDomain, ReadsEveryControlFromWhatIsStored) {
    // Says which of the three readings a row asks for. They share the double in want: 1 or 0 for a
    // toggle, the option's position for a choice, and the value itself for a slider.
    enum Reading { isOn, selectedIndex, sliderValue };
    // A stored type that converts to no value counts as absent, so show-recents holding a list
    // reads as its factory state, on. The text "no" does convert but does not match the on value,
    // so it reads as off. A choice falls back to option 0 when nothing matches, and a slider takes
    // numbers only: true gives the factory 48, while 200 is returned unclamped although the range
    // ends at 128.
    const struct Row {
        const char* key;
        QVariant stored; // invalid: the key is absent
        Reading reading;
        double want;
    } rows[] = {
        {"autohide-delay", 0.00005, isOn, 1},
        {"autohide-delay", 0.5, isOn, 0},
        {"autohide-delay", false, isOn, 1},
        {"autohide-delay", QVariant(), isOn, 0},
        {"autohide-delay", "0", isOn, 0},
        {"autohide", QVariant(), isOn, 0},
        {"autohide", true, isOn, 1},
        {"autohide", false, isOn, 0},
        {"autohide", qint64(1), isOn, 1},
        {"autohide", QByteArray("\x01"), isOn, 0},
        {"show-recents", QVariant(), isOn, 1},
        {"show-recents", false, isOn, 0},
        {"show-recents", true, isOn, 1},
        {"show-recents", "no", isOn, 0},
        {"show-recents", QVariantList{false}, isOn, 1},
        {"show-recents", QDateTime::fromSecsSinceEpoch(0, Qt::UTC), isOn, 1},
        {"mineffect", QVariant(), selectedIndex, 0},
        {"mineffect", "genie", selectedIndex, 0},
        {"mineffect", "Suck", selectedIndex, 0},
        {"mineffect", "scale", selectedIndex, 1},
        {"mineffect", "suck", selectedIndex, 2},
        {"mineffect", 1.0, selectedIndex, 0},
        {"autohide-time-modifier", 0.5, selectedIndex, 0},
        {"autohide-time-modifier", 0.25, selectedIndex, 1},
        {"autohide-time-modifier", 0.25004, selectedIndex, 1},
        {"autohide-time-modifier", qint64(0), selectedIndex, 2},
        {"autohide-time-modifier", false, selectedIndex, 2},
        {"autohide-time-modifier", "0.25", selectedIndex, 0},
        {"orientation", "left", selectedIndex, 1},
        {"orientation", "right", selectedIndex, 2},
        {"orientation", "top", selectedIndex, 0},
        {"tilesize", qint64(64), sliderValue, 64},
        {"tilesize", 63.5, sliderValue, 63.5},
        {"tilesize", "64", sliderValue, 48},
        {"tilesize", qint64(200), sliderValue, 200},
        {"tilesize", true, sliderValue, 48},
        {"tilesize", QVariant(), sliderValue, 48},
        // Readings that belong to another control.
        {"mineffect", "suck", isOn, 0},
        {"tilesize", qint64(64), isOn, 0},
        {"autohide", true, selectedIndex, 0},
        {"autohide", true, sliderValue, 0},
        {"orientation", "left", sliderValue, 0},
    };
    for (const Row& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        // Replaces what the previous row left under the same key; an invalid value removes it.
        storeAsDock(key, row.stored);
        const DockTweak& t = tweak(key);
        // Calls just the reading named by the row, also on controls of another sort, where toggles
        // and choices must give 0 and a slider must read as off.
        const double got = row.reading == isOn            ? (t.isOn(domain()) ? 1 : 0)
                           : row.reading == selectedIndex ? t.selectedIndex(domain())
                                                          : t.sliderValue(domain());
        EXPECT_EQ(got, row.want) << row.key << " stored as " << row.stored.toString().toStdString() << " ("
                                 << (row.stored.isValid() ? row.stored.typeName() : "absent") << ")";
    }
}

TEST_F(DockTweakOnDomain, ReadsDoNotSynchronise) {
    storeAsDock("tilesize", qint64(64));
    // The Dock writes again; this process keeps what it saw at its last synchronisation.
    platform::FilePreferencesDomain other(dock, file());
    // Written through the second domain directly, because storeAsDock() would also synchronise
    // this process and hide what is being tested.
    other.setValue("tilesize", qint64(80));
    ASSERT_TRUE(other.synchronize());
    // Still 64 although the file already holds 80. The new value appears only after the
    // synchronisation below, so code that wants fresh readings has to synchronise first.
    EXPECT_EQ(tweak("tilesize").sliderValue(domain()), 64);
    EXPECT_EQ(DockTweak::currentValue(domain(), "tilesize"), TweakValue::ofDouble(64));
    ASSERT_EQ(domain().trySynchronize(), platform::PreferencesDomain::Sync::stored);
    EXPECT_EQ(tweak("tilesize").sliderValue(domain()), 80);
}

TEST_F(DockTweakOnDomain, WritesStoreTheValueOrRemoveTheKeyAndSynchronise) {
    // Each row goes from a stored state through one write to the expected file content. Removing
    // is the normal way back to the factory state, as in the orientation row, where the first
    // option has no value of its own. Numbers are stored as doubles even when an integer was there
    // before: tilesize goes from the integer 48 to 64.0.
    const struct Row {
        const char* name;
        const char* key;
        QVariant before;
        std::optional<TweakValue> written;
        QVariant after; // invalid: the key is gone
    } rows[] = {
        {"autohide switched off removes the key", "autohide", true, std::nullopt, QVariant()},
        {"autohide switched on", "autohide", QVariant(), TweakValue::ofBool(true), true},
        {"show-recents switched off writes false", "show-recents", QVariant(), TweakValue::ofBool(false),
         false},
        {"show-recents reset removes the key", "show-recents", false, std::nullopt, QVariant()},
        {"autohide-delay switched on writes the double 0", "autohide-delay", QVariant(),
         TweakValue::ofDouble(0), 0.0},
        {"mineffect set to Succión", "mineffect", "scale", TweakValue::ofString("suck"), "suck"},
        {"orientation set to Abajo removes the key", "orientation", "left", std::nullopt, QVariant()},
        {"tilesize let go at 64", "tilesize", qint64(48), TweakValue::ofDouble(64), 64.0},
    };
    for (const Row& row : rows) {
        const QString key = QString::fromLatin1(row.key);
        // Sets the starting state through the other domain, so the key is really in the file
        // before the write, or really absent from it.
        storeAsDock(key, row.before);
        // The file is only written at a synchronisation, so what it holds shows that write synchronised.
        EXPECT_TRUE(tweak(key).write(domain(), row.written)) << row.name;
        // Presence is checked on its own, so a key kept with an unusable value cannot pass as a
        // removed one.
        EXPECT_EQ(storedHas(key), row.after.isValid()) << row.name;
        const QVariant now = stored(key);
        // QVariant's == converts between numeric types, so an integer 64 would equal 64.0.
        // Comparing the type ids pins down the stored type as well.
        EXPECT_EQ(now.typeId(), row.after.typeId()) << row.name;
        EXPECT_EQ(now, row.after) << row.name;
    }
}

TEST_F(DockTweakOnDomain, AResetToggleReadsItsFactoryStateAgain) {
    const DockTweak& recents = tweak("show-recents");
    // std::get throws if the row is not a toggle, which ends the test as a failure.
    const auto& toggle = std::get<DockTweak::Toggle>(recents.control);
    EXPECT_TRUE(recents.isOn(domain()));
    // For show-recents the off value is a stored false, so three states can be told apart in the
    // file: true, false and no key. Writing no value then clears the false and the factory state,
    // on, shows again.
    recents.write(domain(), toggle.off);
    EXPECT_FALSE(recents.isOn(domain()));
    recents.write(domain(), std::nullopt);
    EXPECT_TRUE(recents.isOn(domain()));
    EXPECT_FALSE(storedHas("show-recents"));

    const DockTweak& hide = tweak("autohide");
    hide.write(domain(), std::get<DockTweak::Toggle>(hide.control).on);
    EXPECT_TRUE(hide.isOn(domain()));
    // For autohide the off value is no value at all, so switching it off and resetting it are the
    // same write, and the key is gone afterwards.
    hide.write(domain(), std::get<DockTweak::Toggle>(hide.control).off);
    EXPECT_FALSE(hide.isOn(domain()));
    EXPECT_FALSE(storedHas("autohide"));
}

TEST_F(DockTweakOnDomain, AFailedSynchronisationIsTheWritesResult) {
    // Starts with a valid file that both domains have synchronised, so the failure below can come
    // only from the content put there next.
    storeAsDock("autohide", false);
    // A file that is no longer a property list cannot be merged into.
    QFile f(file());
    // Overwrites the file without going through either domain, as another program might.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("not a property list");
    // Closing flushes the text to disk; the domain has to find it there when it synchronises.
    f.close();
    // write() reports the outcome of the synchronisation, so a caller learns that the change did
    // not reach the file.
    EXPECT_FALSE(tweak("autohide").write(domain(), TweakValue::ofBool(true)));
    QFile check(file());
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // The failed write must leave the file's bytes as they were, instead of replacing content it
    // could not read with a new property list.
    EXPECT_EQ(check.readAll(), QByteArray("not a property list"));
}
