/*
 * Tests the catalogue of installed applications against real bundles written into a temporary Mac
 * root. Most tests call the scan directly and compare what it lists; others run load, which scans
 * on a worker and publishes through signals when the event loop runs. Icon lookup is tested apart,
 * against either the fake workspace or the one that reads the Mac root. The icon cache is static
 * and so shared by the tests: those that depend on its content clear it first. Folder order
 * matters throughout, because the first copy of an identifier is the one listed.
 */
#include "engine/AppCatalog.h"

#include "platform/MacRootWorkspace.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"
#include "support/EventLoop.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace std::chrono_literals;
using Source = InstalledApp::Source;

// Readable failures: gtest finds these by argument-dependent lookup.
static void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Kept outside the unnamed namespace below, since argument-dependent lookup for a Qt type searches
// the namespace of that type.
static void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(", ").toStdString() << ']';
}

namespace {

// Runs the event loop until the task has finished; the scan is real work on a worker thread, bounded here.
template <typename T> bool runUntilDone(const QCoro::Task<T>& task) {
    // Gives back whether the task ended within the bound. Callers assert it before reading the
    // catalogue, so a scan that hangs fails the test instead of blocking the run.
    return testing_support::runEventsUntil([&] { return task.isReady(); }, 20000);
}

// A Mac root built by the test: bundles with real Info.plist files.
class MacFixture {
public:
    // Two kinds of path are in use: a Mac path such as "/Applications/Notas.app", and the host
    // path where it lies inside the test's root. mac turns the first into the second, and home
    // already returns a host path, so its result must not go through mac again.
    const platform::MacPaths& paths() const { return fake.paths(); }
    QString mac(const QString& macPath) const { return paths().resolve(macPath); }
    QString home(const QString& relative) const { return paths().home() + "/" + relative; }

    // A bundle at `bundlePath` (a host path) with the given Info.plist keys.
    QString bundle(const QString& bundlePath, const QVariantMap& info) const {
        // Makes the missing parent folders too, so a test can place a bundle at any depth without
        // preparing the way.
        EXPECT_TRUE(QDir().mkpath(bundlePath + "/Contents"));
        write(bundlePath + "/Contents/Info.plist", platform::PropertyList::encodeXml(info).value());
        return bundlePath;
    }
    // baseName stops at the first dot, so "Web.app Pro.app" gets the CFBundleName "Web" and
    // ".Notas.app" gets an empty one. The scan is expected to list "Web Pro" and ".Notas", so the
    // table shows that names come from the file name and not from this key.
    QString app(const QString& bundlePath, const QString& id) const {
        return bundle(bundlePath,
                      {{"CFBundleIdentifier", id}, {"CFBundleName", QFileInfo(bundlePath).baseName()}});
    }
    // Creates the receipt file inside the bundle. Tests that want the folder without the file make
    // the folder by hand instead.
    void receipt(const QString& bundlePath) const {
        EXPECT_TRUE(QDir().mkpath(bundlePath + "/Contents/_MASReceipt"));
        write(bundlePath + "/Contents/_MASReceipt/receipt", "receipt");
    }
    // The target need not exist, which is how the dangling link is built. The link path itself
    // must be free, since QFile::link does not overwrite.
    void link(const QString& target, const QString& linkPath) const {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(linkPath).path()));
        EXPECT_TRUE(QFile::link(target, linkPath)) << linkPath.toStdString();
    }
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and no test
    // does, so a scan that opened it plainly would never return.
    static void fifo(const QString& path) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
    }
    // Returns nothing because ASSERT_TRUE needs a void function. The assertion leaves just this
    // function, so the caller goes on after a failure.
    static void write(const QString& path, const QByteArray& bytes) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(bytes);
    }

    // Runs in the calling thread and reads the folders afresh each time, so it needs no event loop
    // and serves as the reference for what load publishes.
    QList<InstalledApp> scan() const { return AppCatalog::scan(paths().applicationFolders()); }
    // Does a full scan per call and returns the first match. Where several applications are
    // checked, scan once and search that list instead.
    std::optional<InstalledApp> find(const QString& id) const {
        for (const InstalledApp& a : scan())
            if (a.id == id) return a;
        return std::nullopt;
    }

    testing_support::FakePlatform fake;
};

// Reduces a list to one field, so that one comparison covers length, content and order.
QStringList names(const QList<InstalledApp>& apps) {
    QStringList out;
    for (const InstalledApp& a : apps)
        out << a.name;
    return out;
}

QStringList ids(const QList<InstalledApp>& apps) {
    QStringList out;
    for (const InstalledApp& a : apps)
        out << a.id;
    return out;
}

// A plain image of one colour, so that reading the pixel at (0, 0) is enough to tell which icon
// was returned.
QImage image(QRgb color) {
    QImage img(4, 4, QImage::Format_ARGB32);
    img.fill(color);
    return img;
}

} // namespace

TEST(InstalledApp, SourcesAreTheThreeRawValuesInOrder) {
    const struct Row {
        Source source;
        const char* raw;
    } rows[] = {{Source::apple, "apple"}, {Source::appStore, "appStore"}, {Source::other, "other"}};
    // Asserted before the loop, which indexes allCases by the rows' positions.
    ASSERT_EQ(InstalledAppSources::allCases.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(InstalledAppSources::allCases[i], rows[i].source) << rows[i].raw;
        EXPECT_EQ(InstalledAppSources::rawValue(rows[i].source), QString::fromLatin1(rows[i].raw));
        EXPECT_EQ(InstalledAppSources::fromRawValue(QString::fromLatin1(rows[i].raw)), rows[i].source);
    }
    // Raw values are matched with their exact letter case: "appStore" and "apple" are accepted,
    // "appstore" and "Apple" are not.
    EXPECT_FALSE(InstalledAppSources::fromRawValue("appstore"));
    EXPECT_FALSE(InstalledAppSources::fromRawValue("Apple"));
}

TEST(InstalledApp, EveryFieldTakesPartInEqualityAndEqualAppsHashAlike) {
    const InstalledApp base{"com.example.notas", "Notas", "/Applications/Notas.app", Source::appStore};
    EXPECT_EQ(InstalledApp(base), base);
    // Equal values must hash alike under the same seed, or a hash container would fail to find one
    // by the other.
    EXPECT_EQ(qHash(InstalledApp(base), 3), qHash(base, 3));
    // Each row changes a single field and copies the rest from base, so a failing row names the
    // field left out. The id and name rows differ just in the case of one letter, which shows the
    // comparison is exact.
    const struct Row {
        const char* name;
        InstalledApp app;
    } rows[] = {
        {"id", {"com.example.Notas", base.name, base.path, base.source}},
        {"name", {base.id, "notas", base.path, base.source}},
        {"path", {base.id, base.name, "/Applications/Tools/Notas.app", base.source}},
        {"source", {base.id, base.name, base.path, Source::other}},
    };
    for (const Row& row : rows) {
        EXPECT_NE(row.app, base) << row.name;
        // A field missing from the hash would make its row give the same value as base.
        EXPECT_NE(qHash(row.app), qHash(base)) << row.name;
    }
}

TEST(AppCatalog, SearchesTheSevenFoldersOfTheMacInOrder) {
    MacFixture mac;
    const QString root = mac.paths().root();
    const AppCatalog catalog(mac.fake.workspace(), mac.paths());
    // The order is part of the contract: when two folders hold the same identifier, the earlier
    // one supplies the listed copy.
    EXPECT_EQ(catalog.searchFolders(),
              (QStringList{root + "/Applications", root + "/System/Applications",
                           root + "/System/Applications/Utilities",
                           root + "/System/Volumes/Preboot/Cryptexes/App/System/Applications",
                           root + "/Applications/Utilities", root + "/Users/tester/Applications",
                           root + "/Applications/Xcode.app/Contents/Applications"}));
    EXPECT_EQ(AppCatalog::excludedBundleIDs(),
              (QSet<QString>{"com.apple.finder", "com.apple.systemuiserver", "com.apple.dock"}));
}

// Each row builds what it needs in a fresh Mac root and says whether the identifier is listed, and how.
TEST(AppCatalog, ReadsWhatTheFoldersHold) {
    // The source defaults to other, so the rows spell it out just where a receipt changes it.
    struct Want {
        QString name;
        QString path; // a Mac path; the listed path is its host path
        Source source = Source::other;
    };
    const struct Row {
        // An empty want means that x.id must not be listed. The build step is a function rather
        // than data, since the rows need links, FIFOs and damaged files as well as bundles.
        const char* name;
        std::function<void(MacFixture&)> build;
        std::optional<Want> want; // of "x.id"
    } rows[] = {
        {"a bundle in /Applications", [](MacFixture& m) { m.app(m.mac("/Applications/Notas.app"), "x.id"); },
         Want{"Notas", "/Applications/Notas.app"}},
        {"a bundle one level down",
         [](MacFixture& m) { m.app(m.mac("/Applications/Tools/Notas.app"), "x.id"); },
         Want{"Notas", "/Applications/Tools/Notas.app"}},
        {"a bundle two levels down",
         [](MacFixture& m) { m.app(m.mac("/Applications/Tools/More/Notas.app"), "x.id"); }, std::nullopt},
        {"a dot entry at the top", [](MacFixture& m) { m.app(m.mac("/Applications/.Notas.app"), "x.id"); },
         std::nullopt},
        {"a dot entry one level down",
         [](MacFixture& m) { m.app(m.mac("/Applications/Tools/.Notas.app"), "x.id"); },
         Want{".Notas", "/Applications/Tools/.Notas.app"}},
        {"a dot folder at the top",
         [](MacFixture& m) { m.app(m.mac("/Applications/.Tools/Notas.app"), "x.id"); }, std::nullopt},
        {"an upper-case .APP", [](MacFixture& m) { m.app(m.mac("/Applications/Notas.APP"), "x.id"); },
         std::nullopt},
        {"an upper-case .APP one level down",
         [](MacFixture& m) { m.app(m.mac("/Applications/Tools/Notas.APP"), "x.id"); }, std::nullopt},
        {"a symbolic link to a bundle elsewhere",
         [](MacFixture& m) {
             // The link is called "Notas.app" and the bundle "Notas Pro.app". The listing must
             // show the target's name and path, so links are resolved before either is taken.
             m.app(m.mac("/Volumes/Disco/Notas Pro.app"), "x.id");
             m.link(m.mac("/Volumes/Disco/Notas Pro.app"), m.mac("/Applications/Notas.app"));
         },
         Want{"Notas Pro", "/Volumes/Disco/Notas Pro.app"}},
        {"a symbolic link to a folder of bundles",
         [](MacFixture& m) {
             // The linked folder counts as one level down, and the bundle is listed under the real
             // folder, not under /Applications/Disco.
             m.app(m.mac("/Volumes/Disco/Apps/Notas.app"), "x.id");
             m.link(m.mac("/Volumes/Disco/Apps"), m.mac("/Applications/Disco"));
         },
         Want{"Notas", "/Volumes/Disco/Apps/Notas.app"}},
        {"a symbolic link one level down",
         [](MacFixture& m) {
             // The link's own name, "Atajo", must not appear: links inside a sub-folder are
             // resolved as those at the top are.
             m.app(m.mac("/Volumes/Disco/Notas.app"), "x.id");
             m.link(m.mac("/Volumes/Disco/Notas.app"), m.mac("/Applications/Tools/Atajo.app"));
         },
         Want{"Notas", "/Volumes/Disco/Notas.app"}},
        {"a search folder that is itself a link",
         [](MacFixture& m) {
             // Here /Applications itself is the link, so nothing may create that folder
             // beforehand. The bundle is one level below the link's target and is still found.
             m.app(m.mac("/Volumes/Disco/Apps/Tools/Notas.app"), "x.id");
             m.link(m.mac("/Volumes/Disco/Apps"), m.mac("/Applications"));
         },
         Want{"Notas", "/Volumes/Disco/Apps/Tools/Notas.app"}},
        {"a dangling symbolic link",
         [](MacFixture& m) { m.link(m.mac("/Volumes/Gone.app"), m.mac("/Applications/Notas.app")); },
         std::nullopt},
        {"the user's Applications folder",
         [](MacFixture& m) { m.app(m.home("Applications/Notas.app"), "x.id"); },
         Want{"Notas", "/Users/tester/Applications/Notas.app"}},
        {"inside the developer tools",
         [](MacFixture& m) {
             // Three levels below /Applications, deeper than the search goes from there. It is
             // found because this folder is itself the last of the seven.
             m.app(m.mac("/Applications/Xcode.app/Contents/Applications/Notas.app"), "x.id");
         },
         Want{"Notas", "/Applications/Xcode.app/Contents/Applications/Notas.app"}},
        {"the cryptex folder",
         [](MacFixture& m) {
             // This folder is searched on its own account as the fourth of the seven, and its
             // bundles are listed by their full path there.
             m.app(m.mac("/System/Volumes/Preboot/Cryptexes/App/System/Applications/Notas.app"), "x.id");
         },
         Want{"Notas", "/System/Volumes/Preboot/Cryptexes/App/System/Applications/Notas.app"}},
        {"a folder that is not searched", [](MacFixture& m) { m.app(m.mac("/Library/Notas.app"), "x.id"); },
         std::nullopt},
        {"background-only true",
         [](MacFixture& m) {
             // No CFBundleName is written in these background-only rows, so the name "Notas"
             // expected below can come just from the file.
             m.bundle(m.mac("/Applications/Notas.app"),
                      {{"CFBundleIdentifier", "x.id"}, {"LSBackgroundOnly", true}});
         },
         std::nullopt},
        {"background-only false",
         [](MacFixture& m) {
             m.bundle(m.mac("/Applications/Notas.app"),
                      {{"CFBundleIdentifier", "x.id"}, {"LSBackgroundOnly", false}});
         },
         Want{"Notas", "/Applications/Notas.app"}},
        {"background-only as text",
         [](MacFixture& m) {
             // The text "true" is not the boolean true, so the application stays listed; hiding it
             // takes a real boolean in the property list.
             m.bundle(m.mac("/Applications/Notas.app"),
                      {{"CFBundleIdentifier", "x.id"}, {"LSBackgroundOnly", "true"}});
         },
         Want{"Notas", "/Applications/Notas.app"}},
        {"no Info.plist", [](MacFixture& m) { QDir().mkpath(m.mac("/Applications/Notas.app/Contents")); },
         std::nullopt},
        {"an Info.plist without an identifier",
         [](MacFixture& m) {
             m.bundle(m.mac("/Applications/Notas.app"), {{"CFBundleName", "Notas"}});
         },
         std::nullopt},
        {"an identifier that is not text",
         [](MacFixture& m) {
             // The number 7 is not turned into the text "7"; an identifier of another type counts
             // as none, and the bundle is skipped.
             m.bundle(m.mac("/Applications/Notas.app"), {{"CFBundleIdentifier", 7}});
         },
         std::nullopt},
        {"an Info.plist that is not a property list",
         [](MacFixture& m) { m.write(m.mac("/Applications/Notas.app/Contents/Info.plist"), "x.id"); },
         std::nullopt},
        {"a plain file named .app", [](MacFixture& m) { m.write(m.mac("/Applications/Notas.app"), "x.id"); },
         std::nullopt},
        {"an Info.plist that is a FIFO",
         [](MacFixture& m) { m.fifo(m.mac("/Applications/Notas.app/Contents/Info.plist")); }, std::nullopt},
        {"an Info.plist linked to /dev/zero",
         [](MacFixture& m) { m.link("/dev/zero", m.mac("/Applications/Notas.app/Contents/Info.plist")); },
         std::nullopt},
        {"an Info.plist that is a folder",
         [](MacFixture& m) { QDir().mkpath(m.mac("/Applications/Notas.app/Contents/Info.plist")); },
         std::nullopt},
        {"an Info.plist past the size bound",
         [](MacFixture& m) {
             // Starts from a valid bundle with the sought identifier, then lengthens its list to
             // one byte past the limit. The small list at its start must not be enough to get it
             // listed.
             const QString path = m.app(m.mac("/Applications/Notas.app"), "x.id") + "/Contents/Info.plist";
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append) && file.resize(platform::ReadLimit::infoPlist + 1));
         },
         std::nullopt},
        {"an Info.plist with a key libplist asserts on",
         [](MacFixture& m) {
             m.write(m.mac("/Applications/Notas.app/Contents/Info.plist"),
                     testing_support::fixture("plist/dict-utf16-key-with-nul.bplist"));
         },
         std::nullopt},
        {"an Info.plist nested past any real depth",
         [](MacFixture& m) {
             // 600 arrays inside one another, placed after the identifier. The identifier alone
             // could be read, so the row shows that the whole list is refused rather than used up
             // to the deep part.
             m.write(m.mac("/Applications/Notas.app/Contents/Info.plist"),
                     "<plist><dict><key>CFBundleIdentifier</key><string>x.id</string><key>deep</key>" +
                         QByteArray("<array>").repeated(600) + QByteArray("</array>").repeated(600) +
                         "</dict></plist>");
         },
         std::nullopt},
        {"an App Store receipt",
         [](MacFixture& m) {
             // The bundle is the ordinary one of the first row; the receipt file alone changes its
             // source from other to appStore.
             m.app(m.mac("/Applications/Notas.app"), "x.id");
             m.receipt(m.mac("/Applications/Notas.app"));
         },
         Want{"Notas", "/Applications/Notas.app", Source::appStore}},
        {"a receipt folder without the receipt file",
         [](MacFixture& m) {
             // The folder alone proves nothing: the receipt file has to exist for the source to
             // become appStore.
             m.app(m.mac("/Applications/Notas.app"), "x.id");
             QDir().mkpath(m.mac("/Applications/Notas.app/Contents/_MASReceipt"));
         },
         Want{"Notas", "/Applications/Notas.app"}},
        {".app in the middle of the name",
         [](MacFixture& m) { m.app(m.mac("/Applications/Web.app Pro.app"), "x.id"); },
         Want{"Web Pro", "/Applications/Web.app Pro.app"}},
    };
    for (const Row& row : rows) {
        // A new root per row, because most rows build the same /Applications/Notas.app and would
        // otherwise see each other's files.
        MacFixture mac;
        row.build(mac);
        const auto got = mac.find("x.id");
        // Asserts that both sides agree on whether there is an application, so after the check for
        // got below, row.want can be dereferenced too.
        ASSERT_EQ(got.has_value(), row.want.has_value()) << row.name;
        if (!got) continue;
        EXPECT_EQ(got->name, row.want->name) << row.name;
        // The wanted path is a Mac path and the listed one a host path, so the former is resolved
        // first.
        EXPECT_EQ(got->path, mac.mac(row.want->path)) << row.name;
        EXPECT_EQ(got->source, row.want->source) << row.name;
    }
}

TEST(AppCatalog, AnAppleIdentifierIsAppleEvenWithAReceipt) {
    MacFixture mac;
    // The Apple test needs the prefix with its closing dot and exact case: "com.applesauce.Notas"
    // is other, and "Com.Apple.Notas" with a receipt is appStore. Where the prefix matches, it
    // outranks the receipt, as com.apple.Safari shows.
    const struct Row {
        const char* id;
        bool receipt;
        Source want;
    } rows[] = {
        {"com.apple.Safari", true, Source::apple},      {"com.apple.Notes", false, Source::apple},
        {"com.applesauce.Notas", false, Source::other}, {"Com.Apple.Notas", true, Source::appStore},
        {"com.example.Notas", true, Source::appStore},  {"com.example.Otra", false, Source::other},
    };
    for (const Row& row : rows) {
        const QString path =
            mac.app(mac.mac("/Applications/" + QString::fromLatin1(row.id) + ".app"), row.id);
        if (row.receipt) mac.receipt(path);
    }
    // One scan serves all the rows, which works because their identifiers differ; two bundles with
    // one identifier would leave a single entry.
    const QList<InstalledApp> apps = mac.scan();
    for (const Row& row : rows) {
        const auto it =
            std::find_if(apps.cbegin(), apps.cend(), [&](const InstalledApp& a) { return a.id == row.id; });
        // Asserted before the iterator is dereferenced on the next line.
        ASSERT_NE(it, apps.cend()) << row.id;
        EXPECT_EQ(it->source, row.want) << row.id;
    }
}

TEST(AppCatalog, TheFirstCopyOfAnIdentifierWinsAndExcludedOnesNeverShow) {
    MacFixture mac;
    mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    // The user's folder is searched sixth, so this copy loses to the one in /Applications.
    mac.app(mac.home("Applications/Notas.app"), "com.example.notas");
    // Utilities is found one level below /Applications, before its own turn as folder 5.
    mac.app(mac.mac("/Applications/Utilities/Consola.app"), "com.example.consola");
    // Folder 2's sub-folder comes before folder 3's own listing and before the user's folder.
    mac.app(mac.mac("/System/Applications/Utilities/Terminal.app"), "com.example.terminal");
    mac.app(mac.home("Applications/Terminal.app"), "com.example.terminal");
    // Within a folder, entries go in code-unit order: "B" before "a".
    mac.app(mac.mac("/System/Applications/a.app"), "com.example.dup");
    // Written after a.app and yet expected to win, which shows that the order comes from sorting
    // the entries and not from the order of creation.
    mac.app(mac.mac("/System/Applications/B.app"), "com.example.dup");
    // Each excluded identifier is placed both at the top of a folder and one level down in
    // another, so the exclusion has to hold at both depths.
    for (const char* excluded : {"com.apple.finder", "com.apple.dock", "com.apple.systemuiserver"}) {
        mac.app(mac.mac("/Applications/" + QString::fromLatin1(excluded) + ".app"), excluded);
        mac.app(mac.home("Applications/Tools/" + QString::fromLatin1(excluded) + ".app"), excluded);
    }
    // Lies outside the seven folders, where Finder normally lives, and adds one more copy that
    // must not turn up.
    mac.app(mac.mac("/System/Library/CoreServices/Finder.app"), "com.apple.finder");

    const QList<InstalledApp> apps = mac.scan();
    // The result is ordered by name, not by folder: the names are B, Consola, Notas and Terminal,
    // which gives the identifiers dup, consola, notas, terminal.
    EXPECT_EQ(ids(apps), (QStringList{"com.example.dup", "com.example.consola", "com.example.notas",
                                      "com.example.terminal"}));
    // Gives an empty text when the identifier is not listed, which can equal none of the resolved
    // paths below.
    const auto pathOf = [&](const QString& id) {
        for (const InstalledApp& a : apps)
            if (a.id == id) return a.path;
        return QString();
    };
    EXPECT_EQ(pathOf("com.example.notas"), mac.mac("/Applications/Notas.app"));
    EXPECT_EQ(pathOf("com.example.consola"), mac.mac("/Applications/Utilities/Consola.app"));
    EXPECT_EQ(pathOf("com.example.terminal"), mac.mac("/System/Applications/Utilities/Terminal.app"));
    EXPECT_EQ(pathOf("com.example.dup"), mac.mac("/System/Applications/B.app"));
}

TEST(AppCatalog, SortsByNameLikeTheFinderAndKeepsScanOrderForEqualNames) {
    MacFixture mac;
    // Numbers the identifiers so that they all differ; with equal ones, the later bundles would be
    // dropped as copies before any sorting.
    int n = 0;
    for (const char* name : {"zulu", "App 10", "Alpha", "App 2", "beta", "Bravo", "Zeta"})
        mac.app(mac.mac("/Applications/" + QString::fromUtf8(name) + ".app"),
                QString("com.example.%1").arg(n++));
    // The same display name twice, and names equal but for letter case: scan order decides.
    mac.app(mac.mac("/Applications/Gemelo.app"), "com.example.gemelo.first");
    // Same name, other identifier, later folder. Both stay in the list, and the sort has to be
    // stable to keep the one from /Applications first.
    mac.app(mac.home("Applications/Gemelo.app"), "com.example.gemelo.second");
    // The lower-case name is in the earlier folder and must come first. Ordering by code units
    // would put "Notas" before "notas", so this pair tells a true tie from a plain text
    // comparison.
    mac.app(mac.mac("/Applications/notas.app"), "com.example.notas.lower");
    mac.app(mac.home("Applications/Notas.app"), "com.example.notas.upper");

    const QList<InstalledApp> apps = mac.scan();
    // Digits compare as numbers, so "App 2" precedes "App 10", and letter case is ignored, so
    // "beta" precedes "Bravo" and "Zeta" precedes "zulu".
    EXPECT_EQ(names(apps), (QStringList{"Alpha", "App 2", "App 10", "beta", "Bravo", "Gemelo", "Gemelo",
                                        "notas", "Notas", "Zeta", "zulu"}));
    // The two Gemelo entries look the same by name, so their order has to be read from the
    // identifiers.
    const QStringList order = ids(apps);
    EXPECT_LT(order.indexOf("com.example.gemelo.first"), order.indexOf("com.example.gemelo.second"));
    EXPECT_LT(order.indexOf("com.example.notas.lower"), order.indexOf("com.example.notas.upper"));
}

TEST(AppCatalog, LoadPublishesTheScanInOneStep) {
    MacFixture mac;
    mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    mac.app(mac.mac("/System/Applications/Mapas.app"), "com.apple.Maps");

    AppCatalog catalog(mac.fake.workspace(), mac.paths());
    EXPECT_TRUE(catalog.apps().isEmpty());
    EXPECT_TRUE(catalog.byID().isEmpty());
    EXPECT_FALSE(catalog.isLoading());

    // Collects the signals in the order they arrive, each with the values read inside the slot, so
    // the log shows the state observers see at that moment.
    QStringList heard;
    QObject::connect(&catalog, &AppCatalog::isLoadingChanged,
                     [&] { heard << QString("isLoading=%1").arg(catalog.isLoading()); });
    QObject::connect(&catalog, &AppCatalog::appsChanged, [&] {
        // Every member is already in place when the first observer hears of the new list.
        heard << QString("apps=%1 byID=%2 isLoading=%3")
                     .arg(catalog.apps().size())
                     .arg(catalog.byID().size())
                     .arg(catalog.isLoading());
    });
    QObject::connect(&catalog, &AppCatalog::byIDChanged, [&] { heard << "byID"; });

    // load runs in the caller up to the point where it waits for the worker. The loading flag is
    // therefore already up on return, while the list stays empty until events are run.
    auto task = catalog.load();
    EXPECT_FALSE(task.isReady());
    EXPECT_TRUE(catalog.isLoading());
    EXPECT_TRUE(catalog.apps().isEmpty());
    ASSERT_TRUE(runUntilDone(task));

    // Start is announced first. At the end all members are written before any signal: the slot for
    // the list already sees two entries in byID and isLoading at 0, and the signals for byID and
    // the flag follow.
    EXPECT_EQ(heard, (QStringList{"isLoading=1", "apps=2 byID=2 isLoading=0", "byID", "isLoading=0"}));
    EXPECT_EQ(catalog.apps(), mac.scan());
    // Equal sizes plus a lookup for each application mean that byID holds exactly the applications
    // of the list and nothing left over.
    ASSERT_EQ(catalog.byID().size(), catalog.apps().size());
    for (const InstalledApp& a : catalog.apps())
        EXPECT_EQ(catalog.byID().value(a.id), a) << a.id.toStdString();
    // Reads the same values through Qt's property system, which is how bindings get at them; the
    // names and value types must match the declared properties.
    EXPECT_EQ(catalog.property("apps").value<QList<InstalledApp>>(), catalog.apps());
    EXPECT_EQ(catalog.property("byID").value<InstalledAppsByID>(), catalog.byID());
    EXPECT_EQ(catalog.property("isLoading"), QVariant(false));
}

// A FIFO once held the scan's worker forever: no window opened and quitting hung waiting for it.
TEST(AppCatalog, AFifoInfoPlistHoldsUpNoLoad) {
    MacFixture mac;
    // "Atasco" sorts before "Notas", so the scan meets the FIFO first and has to get past it to
    // list the other bundle.
    mac.fifo(mac.mac("/Applications/Atasco.app/Contents/Info.plist"));
    mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    AppCatalog catalog(mac.fake.workspace(), mac.paths());
    auto task = catalog.load();
    ASSERT_TRUE(runUntilDone(task));
    EXPECT_EQ(ids(catalog.apps()), QStringList{"com.example.notas"});
}

TEST(AppCatalog, AnEmptyMacPublishesAnEmptyCatalogueAndNotifiesOnlyTheLoadingFlag) {
    MacFixture mac;
    // A search folder that is a file cannot be listed either.
    MacFixture::write(mac.mac("/Applications"), "not a folder");
    AppCatalog catalog(mac.fake.workspace(), mac.paths());
    // Signals are counted separately, because the list and byID go from empty to empty and must
    // stay silent while the flag still goes up and down.
    int apps = 0, byID = 0, loading = 0;
    QObject::connect(&catalog, &AppCatalog::appsChanged, [&] { ++apps; });
    QObject::connect(&catalog, &AppCatalog::byIDChanged, [&] { ++byID; });
    QObject::connect(&catalog, &AppCatalog::isLoadingChanged, [&] { ++loading; });
    auto task = catalog.load();
    ASSERT_TRUE(runUntilDone(task));
    EXPECT_TRUE(catalog.apps().isEmpty());
    EXPECT_TRUE(catalog.byID().isEmpty());
    EXPECT_FALSE(catalog.isLoading());
    EXPECT_EQ(apps, 0);
    EXPECT_EQ(byID, 0);
    // Once when the load starts and once when it ends, even though nothing was found.
    EXPECT_EQ(loading, 2);
}

TEST(AppCatalog, ASecondLoadWhileOneRunsReturnsAtOnce) {
    MacFixture mac;
    mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    AppCatalog catalog(mac.fake.workspace(), mac.paths());
    int apps = 0;
    QObject::connect(&catalog, &AppCatalog::appsChanged, [&] { ++apps; });

    auto first = catalog.load();
    // No events run between the two calls, so the first load is still under way. The second sees
    // that and ends without waiting or starting a scan of its own; the flag still belongs to the
    // first.
    auto second = catalog.load();
    EXPECT_TRUE(second.isReady());
    EXPECT_TRUE(catalog.isLoading());
    ASSERT_TRUE(runUntilDone(first));
    EXPECT_EQ(apps, 1);
    EXPECT_EQ(ids(catalog.apps()), QStringList{"com.example.notas"});

    // A later load that finds the same applications writes equal values and notifies nobody of them.
    auto third = catalog.load();
    // The third load does scan again, but the count stays at 1 because the list it finds equals
    // the one already published.
    ASSERT_TRUE(runUntilDone(third));
    EXPECT_EQ(apps, 1);
}

TEST(AppCatalog, AScanThatEndsAfterTheCatalogueIsGoneIsDropped) {
    MacFixture mac;
    mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    // Held by pointer so that it can be deleted in the middle of a scan; the task is a local of
    // the test and outlives it.
    auto* catalog = new AppCatalog(mac.fake.workspace(), mac.paths());
    auto task = catalog->load();
    delete catalog;
    // The load has to finish even so. When the worker's result arrives there is no catalogue to
    // write to, and the task must end without touching it.
    EXPECT_TRUE(runUntilDone(task));
}

// The quit ends the event loop: a scan still running hands its result over without it, so neither the load
// nor what awaits it is left asleep.
TEST(AppCatalog, AQuitDuringAScanLetsTheLoadEndWithoutTheEventLoop) {
    MacFixture mac;
    mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    AppCatalog catalog(mac.fake.workspace(), mac.paths());
    auto task = catalog.load();
    ASSERT_TRUE(catalog.isLoading());
    // No events are run in this test. The call itself has to wait for the worker, at most for the
    // time given, and carry the load through, so that the task is ready on the next line.
    catalog.finishLoadingBeforeQuit(10s);
    EXPECT_TRUE(task.isReady());
    EXPECT_FALSE(catalog.isLoading());
    EXPECT_EQ(ids(catalog.apps()), QStringList{"com.example.notas"});
}

TEST(AppCatalog, IconsComeFromTheBundleOrItsIdentifierElseTheDashedSymbol) {
    MacFixture mac;
    // The fake workspace answers from two maps that the test fills: icons by bundle path, and
    // bundle paths by identifier.
    auto& workspace = mac.fake.workspace();
    const QString notas = mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    const QString mapas = mac.app(mac.mac("/Applications/Mapas.app"), "com.example.mapas");
    const QString bare = mac.app(mac.mac("/Applications/Sin icono.app"), "com.example.bare");
    // The icon map holds no entry for the link's own path, so the red icon is reached just when
    // the link is resolved to the bundle.
    mac.link(notas, mac.mac("/Applications/Atajo.app"));
    workspace.icons.insert(notas, image(qRgb(255, 0, 0)));
    workspace.icons.insert(mapas, image(qRgb(0, 255, 0)));
    workspace.applications.insert("com.example.mapas", mapas);

    // The lookup tries the path, then the identifier, then falls back to the symbol. The cache key
    // is the path as it was passed, even for a link or a path that is gone; without a path it is
    // the identifier, and without either it is "?".
    const struct Row {
        const char* name;
        std::optional<QString> path, bundleID;
        std::optional<QRgb> want; // none: the "app.dashed" symbol
        QString key;
    } rows[] = {
        {"neither", std::nullopt, std::nullopt, std::nullopt, "?"},
        {"a bundle path", notas, std::nullopt, qRgb(255, 0, 0), notas},
        {"a symbolic link to the bundle", mac.mac("/Applications/Atajo.app"), std::nullopt, qRgb(255, 0, 0),
         mac.mac("/Applications/Atajo.app")},
        {"a path that is gone and a known identifier", mac.mac("/Applications/Viejo.app"),
         "com.example.mapas", qRgb(0, 255, 0), mac.mac("/Applications/Viejo.app")},
        {"only a known identifier", std::nullopt, "com.example.mapas", qRgb(0, 255, 0), "com.example.mapas"},
        {"an unknown identifier", std::nullopt, "com.example.nadie", std::nullopt, "com.example.nadie"},
        {"a path that is gone alone", mac.mac("/Applications/Otro.app"), std::nullopt, std::nullopt,
         mac.mac("/Applications/Otro.app")},
        {"a path the workspace has no image for", bare, "com.example.bare", std::nullopt, bare},
        // The path wins over the identifier when it exists.
        {"a path and another identifier", notas, "com.example.mapas", qRgb(255, 0, 0), notas},
    };
    for (const Row& row : rows) {
        // Emptied for each row, so that the key check at the end sees one entry and no row is
        // answered from an earlier one.
        AppCatalog::iconCache().clear();
        const AppIcon icon = AppCatalog::icon(*platform::current().workspace, row.path, row.bundleID);
        if (row.want) {
            EXPECT_FALSE(icon.isFallback()) << row.name;
            EXPECT_EQ(icon.image.pixel(0, 0), *row.want) << row.name;
        } else {
            EXPECT_EQ(icon.symbol, "app.dashed") << row.name;
            EXPECT_TRUE(icon.image.isNull()) << row.name;
        }
        // The fallback is cached like an image: the rows that end in the dashed symbol leave a key
        // as well.
        EXPECT_EQ(AppCatalog::iconCache().keys(), QStringList{row.key}) << row.name;
    }
}

// The workspace of the simulated Mac in place of the fake one, for as long as it lives.
class MacRootWorkspaceInstalled {
public:
    // Builds the real workspace into m_kept and then exchanges it with the platform's own, so
    // afterwards m_kept holds the fake one until the destructor puts it back. A reference taken to
    // the platform's workspace before this point still means the fake.
    explicit MacRootWorkspaceInstalled(testing_support::FakePlatform& fake)
        : m_fake(fake), m_kept(std::make_unique<platform::MacRootWorkspace>(fake.paths())) {
        std::swap(m_fake.platform().workspace, m_kept);
    }
    ~MacRootWorkspaceInstalled() { std::swap(m_fake.platform().workspace, m_kept); }

private:
    // A reference, not a copy: the fake platform must outlive this object, which holds when the
    // fixture is declared first.
    testing_support::FakePlatform& m_fake;
    std::unique_ptr<platform::Workspace> m_kept;
};

// A found application is drawn with what the workspace shows for it, which for a bundle without an icon
// of its own is the generic application icon; the dashed symbol is for what cannot be found.
TEST(AppCatalog, AFoundApplicationWithoutAnIconOfItsOwnGetsTheGenericIcon) {
    MacFixture mac;
    // Declared after the fixture and so destroyed before it, while the platform it restores still
    // exists.
    const MacRootWorkspaceInstalled installed(mac.fake);
    const QString bare = mac.app(mac.mac("/Applications/Sin icono.app"), "com.example.bare");
    // A folder that exists but is no application, for the last row. Existing on disk is not enough
    // to be drawn with a workspace icon.
    ASSERT_TRUE(QDir().mkpath(mac.home("Documents")));
    // The workspace's answer for a bundle without an icon serves as the reference, so the test
    // need not know what the generic icon looks like.
    const QImage generic = platform::current().workspace->icon(bare, 0);
    ASSERT_FALSE(generic.isNull());

    const struct Row {
        const char* name;
        std::optional<QString> path, bundleID;
        bool found;
    } rows[] = {
        {"by its path", bare, "com.example.bare", true},
        {"by its identifier", std::nullopt, "com.example.bare", true},
        {"a path that is gone and a known identifier", mac.mac("/Applications/Viejo.app"), "com.example.bare",
         true},
        {"an unknown identifier", std::nullopt, "com.example.nadie", false},
        {"a path that is no bundle", mac.home("Documents"), std::nullopt, false},
    };
    for (const Row& row : rows) {
        AppCatalog::iconCache().clear();
        const AppIcon icon = AppCatalog::icon(*platform::current().workspace, row.path, row.bundleID);
        if (row.found) {
            EXPECT_FALSE(icon.isFallback()) << row.name;
            // Equal cache keys mean the same shared image data, which is stricter than equal
            // pixels: the lookup has to hand on the workspace's own image without converting or
            // scaling it.
            EXPECT_EQ(icon.image.cacheKey(), generic.cacheKey()) << row.name;
        } else {
            EXPECT_EQ(icon.symbol, "app.dashed") << row.name;
            EXPECT_TRUE(icon.image.isNull()) << row.name;
        }
    }
    // The static cache outlives this test, so nothing drawn through the real workspace is left for
    // the next ones.
    AppCatalog::iconCache().clear();
}

// An application installed after a lookup missed it is found once the catalogue has scanned again.
TEST(AppCatalog, ALoadLetsTheWorkspaceFindWhatItMissedBefore) {
    MacFixture mac;
    const MacRootWorkspaceInstalled installed(mac.fake);
    platform::Workspace& workspace = *platform::current().workspace;
    EXPECT_FALSE(workspace.applicationPath("com.example.tarde"));
    const QString late = mac.app(mac.mac("/Applications/Tarde.app"), "com.example.tarde");
    // Still missing although the bundle now exists: the first miss is remembered. Asking twice
    // before the load is what makes the later success the load's doing.
    EXPECT_FALSE(workspace.applicationPath("com.example.tarde"));

    AppCatalog catalog(workspace, mac.paths());
    auto task = catalog.load();
    ASSERT_TRUE(runUntilDone(task));
    // The workspace answers with the canonical path, so the expected one is made canonical too;
    // they could differ if the test's root lies behind a link.
    EXPECT_EQ(workspace.applicationPath("com.example.tarde"), QFileInfo(late).canonicalFilePath());
}

TEST(AppCatalog, AnIconStaysCachedForTheRun) {
    MacFixture mac;
    auto& workspace = mac.fake.workspace();
    const QString notas = mac.app(mac.mac("/Applications/Notas.app"), "com.example.notas");
    AppCatalog::iconCache().clear();

    EXPECT_TRUE(AppCatalog::icon(*platform::current().workspace, notas, std::nullopt).isFallback());
    // The image arrives after the first lookup has already cached the fallback, so the next lookup
    // must still give the symbol.
    workspace.icons.insert(notas, image(qRgb(255, 0, 0)));
    // First drawn with the fallback, it keeps it.
    EXPECT_TRUE(AppCatalog::icon(*platform::current().workspace, notas, std::nullopt).isFallback());

    workspace.icons.insert(notas + "-other", image(qRgb(0, 0, 255)));
    workspace.applications.insert("com.example.notas", notas);
    AppCatalog::iconCache().clear();
    // After the clearing this lookup reads the red image through the identifier. The bundle's
    // image then turns blue, and the second lookup must still return the red one from the cache.
    const AppIcon first = AppCatalog::icon(*platform::current().workspace, std::nullopt, "com.example.notas");
    workspace.icons.insert(notas, image(qRgb(0, 0, 255)));
    EXPECT_EQ(AppCatalog::icon(*platform::current().workspace, std::nullopt, "com.example.notas").image,
              first.image);
    AppCatalog::iconCache().clear();
}

// The cache holds no more image bytes than its bound: the icon drawn least recently goes first, and an
// image larger than the whole bound is drawn but not kept.
TEST(AppCatalog, TheIconCacheIsBoundedTheLeastRecentlyDrawnGoingFirst) {
    MacFixture mac;
    auto& workspace = mac.fake.workspace();
    AppCatalog::iconCache().clear();
    QImage large(1024, 1024, QImage::Format_ARGB32); // 4 MiB; shared by every bundle below
    large.fill(qRgb(255, 0, 0));
    // The number of these images that fit is derived from the bound, at 1024 × 1024 × 4 bytes
    // each, so the test follows along when the bound changes.
    constexpr int fit = int(AppCatalog::iconCacheBytes / (1024 * 1024 * 4));
    QStringList paths;
    // Four bundles more than fit, which later push out exactly four entries.
    for (int i = 0; i < fit + 4; ++i) {
        paths << mac.app(mac.mac(QString("/Applications/App%1.app").arg(i)),
                         QString("com.example.app%1").arg(i));
        workspace.icons.insert(paths.last(), large);
    }

    // Fills the cache to its limit in the order 0, 1, 2 and so on, so entry 0 is the one drawn
    // longest ago when this ends.
    for (int i = 0; i < fit; ++i)
        EXPECT_FALSE(
            AppCatalog::icon(*platform::current().workspace, paths.at(i), std::nullopt, 1024).isFallback());
    // Shows that the cost of an entry is the size of its image, and that nothing has been pushed
    // out yet; the evictions checked below depend on this.
    ASSERT_EQ(AppCatalog::iconCache().size(), fit) << "as many as the bound holds";
    AppCatalog::icon(*platform::current().workspace, paths.first(), std::nullopt,
                     1024); // drawn again: now the most recent
    // Each new icon pushes out one old one. Entry 0 has just been renewed, so entries 1 to 4 go
    // and entry 0 stays; had the cache gone by age alone, entry 0 would have gone first.
    for (int i = fit; i < fit + 4; ++i)
        AppCatalog::icon(*platform::current().workspace, paths.at(i), std::nullopt, 1024);

    EXPECT_LE(AppCatalog::iconCache().totalCost(), AppCatalog::iconCacheBytes);
    EXPECT_TRUE(AppCatalog::iconCache().contains(paths.first()));
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(AppCatalog::iconCache().contains(paths.at(i))) << i;
    EXPECT_TRUE(AppCatalog::iconCache().contains(paths.last()));
    // The fake workspace records its icon requests, so one more request shows that the evicted
    // icon was read anew and not taken from the cache.
    const int reads = int(workspace.iconRequests.size());
    AppCatalog::icon(*platform::current().workspace, paths.at(1), std::nullopt, 1024);
    EXPECT_EQ(workspace.iconRequests.size(), reads + 1) << "what went is read again when drawn";

    const QString huge = mac.app(mac.mac("/Applications/Huge.app"), "com.example.huge");
    QImage hugeImage(4096, 4096, QImage::Format_ARGB32); // 64 MiB, beyond the bound
    hugeImage.fill(qRgb(0, 0, 255));
    workspace.icons.insert(huge, hugeImage);
    // The caller must get the image even though the cache will not take it, so the returned icon
    // cannot depend on being stored.
    EXPECT_EQ(AppCatalog::icon(*platform::current().workspace, huge, std::nullopt, 4096).image.pixel(0, 0),
              qRgb(0, 0, 255));
    EXPECT_FALSE(AppCatalog::iconCache().contains(huge));
    EXPECT_LE(AppCatalog::iconCache().totalCost(), AppCatalog::iconCacheBytes);
    // Lets go of the large images, which the static cache would otherwise hold for the rest of the
    // run.
    AppCatalog::iconCache().clear();
}
