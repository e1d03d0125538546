/*
 * Checks the rules that narrow the app library, from matching a single string up to the texts and
 * state shown on screen. Table rows state the input and the expected result; list results are
 * reduced to names, so a comparison covers which apps remain, how many and in what order. Each
 * test builds its own data and shares no state with the others, so they can run in any order.
 */
#include "editor/AppLibraryFilter.h"

#include <gtest/gtest.h>

using AppLibraryFilter::Source;

namespace {

// The path is derived from the name only at construction. A test that later assigns a new name
// leaves the old path in place, which is harmless here because the assertions never read it.
InstalledApp app(const QString& id, const QString& name, Source source = Source::other) {
    return {id, name, QStringLiteral("/Applications/") + name + QStringLiteral(".app"), source};
}

// Keeps input order and duplicates, so an app listed twice or out of place fails the comparison.
QStringList names(const QList<InstalledApp>& apps) {
    QStringList out;
    for (const InstalledApp& a : apps)
        out.append(a.name);
    return out;
}

} // namespace

// Folding applies to text and needle alike, but spaces stay significant: "notas " is not found in
// "Notas" because the trailing space has no counterpart.
TEST(AppLibraryFilterTest, FinderContainmentIgnoresCaseAndMarks) {
    const struct {
        const char* text;
        const char* needle;
        bool found;
    } rows[] = {
        {"Safari", "saf", true},
        {"Safari", "SAFARI", true},
        {"Safari", "fari", true},
        {"Safari", "Safaris", false},
        {"Música", "musica", true},
        {"Musica", "MÚSICA", true},       // the accent may sit on either side
        {"Música", "Mu\u0301sica", true}, // decomposed accent against a composed one
        {"Ñandú", "nandu", true},
        {"Crème Brûlée", "creme brulee", true},
        {"Übersicht", "uber", true},
        {"Ｆｉｎａｌ Ｃｕｔ", "final", true}, // full-width letters
        {"ﬁle Manager", "file", true},        // a ligature
        {"Photo Booth", " ", true},
        {"Calculator", " ", false},
        {"Calculator", "", false},       // nothing is not something found
        {"Calculator", "\u0301", false}, // only a mark: nothing left to find
        {"", "a", false},
        {"Notas", "notas ", false},
        {"Straße", "STRASSE", false}, // not a letter-for-letter case form
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the streamed text tells which row
    // failed.
    for (const auto& row : rows)
        EXPECT_EQ(
            AppLibraryFilter::finderContains(QString::fromUtf8(row.text), QString::fromUtf8(row.needle)),
            row.found)
            << row.text << " / '" << row.needle << "'";
}

TEST(AppLibraryFilterTest, ShowsBySourceAndBySearchInNameOrIdentifier) {
    const QList<InstalledApp> apps{
        app("com.apple.Safari", "Safari", Source::apple),
        app("com.apple.Music", "Música", Source::apple),
        app("com.tinyspeck.slackmacgap", "Slack", Source::appStore),
        app("com.apple.PhotoBooth", "Photo Booth", Source::apple),
        app("org.mozilla.firefox", "Firefox", Source::other),
        app("net.whatsapp.WhatsApp", "WhatsApp", Source::appStore),
    };
    // Source and search must both hold: "com.apple" matches three identifiers, yet with the App
    // Store filter nothing remains. An empty query lists everything although finderContains
    // reports an empty needle as not found, so shownApps cannot rely on that call alone for an
    // empty query.
    const struct {
        const char* query;
        std::optional<Source> filter;
        QStringList shown;
    } rows[] = {
        {"", std::nullopt, {"Safari", "Música", "Slack", "Photo Booth", "Firefox", "WhatsApp"}},
        {"", Source::apple, {"Safari", "Música", "Photo Booth"}},
        {"", Source::appStore, {"Slack", "WhatsApp"}},
        {"", Source::other, {"Firefox"}},
        {"MUSICA", std::nullopt, {"Música"}},
        {"tinyspeck", std::nullopt, {"Slack"}}, // part of the identifier only
        {"com.apple", std::nullopt, {"Safari", "Música", "Photo Booth"}},
        {"com.apple", Source::appStore, {}},
        {"a", Source::appStore, {"Slack", "WhatsApp"}},
        {" ", std::nullopt, {"Photo Booth"}}, // spaces are searched for, not ignored
        {"  ", std::nullopt, {}},
        {"zzz", std::nullopt, {}},
        {"mozilla", Source::other, {"Firefox"}},
        {"mozilla", Source::apple, {}},
    };
    for (const auto& row : rows) {
        const QString query = QString::fromUtf8(row.query);
        EXPECT_EQ(names(AppLibraryFilter::shownApps(apps, query, row.filter)), row.shown)
            << "query '" << row.query << "' filter "
            << (row.filter ? InstalledAppSources::rawValue(*row.filter).toStdString() : "none");
    }
}

TEST(AppLibraryFilterTest, ThreeOfManyAppStoreApplicationsMatchASearch) {
    QList<InstalledApp> apps;
    for (int i = 0; i < 240; ++i) {
        // Sources repeat every three entries, 80 of each. Index 4 gives 4 % 3 = 1, the App Store,
        // so the expected result below depends on the order of allCases.
        const Source source = InstalledAppSources::allCases[static_cast<size_t>(i % 3)];
        apps.append(app(QStringLiteral("com.maker.app%1").arg(i), QStringLiteral("App %1").arg(i), source));
    }
    // Entries 1, 4 and 7 come from the App Store; 3 (Apple) and 5 (other) match the search but not the
    // filter.
    apps[1].name = QString::fromUtf8("Pixelmátor Pro");
    apps[3].name = QStringLiteral("Pixel Apple");
    apps[4].name = QStringLiteral("Pixel Studio");
    apps[5].name = QStringLiteral("Pixel Other");
    apps[7].name = QStringLiteral("PIXELS");
    const auto shown = AppLibraryFilter::shownApps(apps, QString::fromUtf8("PÍXEL"), Source::appStore);
    EXPECT_EQ(names(shown), (QStringList{QString::fromUtf8("Pixelmátor Pro"), "Pixel Studio", "PIXELS"}));
}

TEST(AppLibraryFilterTest, TextsOfChipsAndTiles) {
    QStringList titles;
    // The order of chipValues is checked along with the titles, so rearranging the chips fails
    // this test too.
    for (const auto& value : AppLibraryFilter::chipValues)
        titles.append(AppLibraryFilter::chipTitle(value));
    EXPECT_EQ(titles, (QStringList{"Todas", "Apple", "App Store", "Otras"}));

    // Two unset values count as a match, which lets the chip for no filter appear selected; an
    // unset value never matches a set one, whichever side it is on.
    EXPECT_TRUE(AppLibraryFilter::chipSelected(std::nullopt, std::nullopt));
    EXPECT_FALSE(AppLibraryFilter::chipSelected(std::nullopt, Source::apple));
    EXPECT_FALSE(AppLibraryFilter::chipSelected(Source::apple, std::nullopt));
    EXPECT_TRUE(AppLibraryFilter::chipSelected(Source::other, Source::other));

    EXPECT_EQ(AppLibraryFilter::tileHelp(app("com.tinyspeck.slackmacgap", "Slack", Source::appStore)),
              QString::fromUtf8("Slack · App Store\nArrástrala al Dock o dale doble clic"));
    EXPECT_EQ(AppLibraryFilter::countText(0), "0");
}

TEST(AppLibraryFilterTest, WaitsOnlyWhileLoadingWithNothingListed) {
    using AppLibraryFilter::Content;
    // The first argument is the loading state, the second whether anything is listed. Apps already
    // listed stay visible during a reload.
    EXPECT_EQ(AppLibraryFilter::content(true, false), Content::waiting);
    EXPECT_EQ(AppLibraryFilter::content(true, true), Content::grid);
    // Once loading ends the grid appears even with nothing to list, so an empty library does not
    // wait forever.
    EXPECT_EQ(AppLibraryFilter::content(false, false), Content::grid);
    EXPECT_EQ(AppLibraryFilter::content(false, true), Content::grid);
}
