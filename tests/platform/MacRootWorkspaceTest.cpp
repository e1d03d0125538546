/*
 * Tests the workspace that finds applications, names and icons in a Mac folder tree on the host.
 * Each test builds bundles under a temporary root, using helpers that write property lists and
 * images, and then questions the workspace by bundle identifier or host path. Lookups by
 * identifier go through an index built on demand, so the order of creating, asking and rescanning
 * matters. Which icon was read is told by its width, its colour or the image's cache key.
 */
#include "platform/MacRootWorkspace.h"
#include "platform/PropertyList.h"
#include "support/Fixtures.h"
#include "support/ScopedEnv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using platform::MacRootWorkspace;
using testing_support::ScopedEnv;

namespace {

// The helpers use ASSERT, which leaves only the helper itself: after a failure the test goes on,
// with the failure recorded.
class MacRootWorkspaceTest : public testing::Test {
protected:
    QString host(const QString& macPath) const { return paths.resolve(macPath); }
    // Where the workspace reports a bundle: its host path with symbolic links resolved.
    std::optional<QString> found(const QString& macPath) const {
        // For a path that does not exist this holds an empty string, not nullopt. It must
        // therefore be called while the bundle lies at the given place.
        return QFileInfo(host(macPath)).canonicalFilePath();
    }

    void writeFile(const QString& path, const QByteArray& bytes) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // An empty identifier leaves the key out, which gives a bundle with an Info.plist but no
    // identifier. The map is taken by value so that the key can be added to the caller's other
    // keys.
    void makeApp(const QString& macPath, const QString& identifier, QVariantMap info = {}) const {
        if (!identifier.isEmpty()) info.insert("CFBundleIdentifier", identifier);
        writeFile(host(macPath) + "/Contents/Info.plist", *platform::PropertyList::encodeXml(info));
    }
    // These images all have the same colour, so tests tell them apart by size alone.
    void writeImage(const QString& path, int size, const char* format) const {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QImageWriter writer(path, format);
        ASSERT_TRUE(writer.write(image)) << path.toStdString() << ": " << writer.errorString().toStdString();
    }

    // An ICNS file holding PNG images of these sizes, as bundles often ship them; each size is filled with
    // a colour of its own (colourOf), so that a test sees which one was read.
    void writeIcns(const QString& path, const QList<int>& sizes) const {
        // Each size has its own four-letter type in the ICNS format. Only these five sizes may be
        // passed: another would get an empty type and spoil the file.
        const QHash<int, QByteArray> types{
            {16, "icp4"}, {32, "icp5"}, {64, "icp6"}, {128, "ic07"}, {256, "ic08"}};
        QByteArray entries;
        for (int size : sizes) {
            QImage image(size, size, QImage::Format_ARGB32);
            image.fill(colourOf(size));
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            ASSERT_TRUE(image.save(&buffer, "png"));
            // An entry is its type, its length and its data, and the length counts the eight bytes
            // of the first two as well: a PNG of 100 bytes is stored with length 108. The file
            // header below counts itself in the same way.
            entries += types.value(size) + bigEndian(8 + png.size()) + png;
        }
        writeFile(path, "icns" + bigEndian(8 + entries.size()) + entries);
    }
    // The size serves as the hue. All five sizes are below 360, so no two share a colour.
    static QColor colourOf(int size) { return QColor::fromHsv(size % 360, 255, 255); }
    // ICNS lengths are four bytes with the highest first: 256 becomes 00 00 01 00.
    static QByteArray bigEndian(qsizetype value) {
        QByteArray bytes(4, '\0');
        qToBigEndian(static_cast<quint32>(value), bytes.data());
        return bytes;
    }

    // The order of these three matters, since members are built in the order they are declared:
    // the paths need the folder, and the workspace needs the paths. The folder is also the last to
    // be destroyed.
    QTemporaryDir root;
    platform::MacPaths paths{root.path(), "tester"};
    MacRootWorkspace workspace{paths};
};

} // namespace

TEST_F(MacRootWorkspaceTest, FindsApplicationsInTheMacsFoldersInSearchOrder) {
    // Two bundles with one identifier: the copy in /Applications wins over the one in the user's
    // folder.
    makeApp("/Applications/Dup.app", "com.example.dup");
    makeApp("/Users/tester/Applications/Dup.app", "com.example.dup");
    makeApp("/Users/tester/Applications/Mine.app", "com.example.mine");
    makeApp("/Applications/Utilities/Terminal.app", "com.apple.Terminal");
    // Two folders down, which is too deep: subfolders of /Applications are searched for one level
    // only.
    makeApp("/Applications/Folder/Sub/Deep.app", "com.example.deep");
    // A name with a leading dot is skipped directly in /Applications, while the similar bundle one
    // folder down is found.
    makeApp("/Applications/.Hidden.app", "com.example.hidden");
    makeApp("/Applications/Folder/.Inner.app", "com.example.inner");
    // The suffix is matched with its case, so .APP is not taken for an application.
    makeApp("/Applications/Shout.APP", "com.example.shout");
    makeApp("/Applications/Xcode.app", "com.apple.dt.Xcode");
    makeApp("/Applications/Xcode.app/Contents/Applications/Instruments.app", "com.apple.dt.Instruments");
    makeApp("/System/Volumes/Preboot/Cryptexes/App/System/Applications/Safari.app", "com.apple.Safari");
    makeApp("/System/Library/CoreServices/Finder.app", "com.apple.finder");
    makeApp("/Applications/NoIdentifier.app", "");
    // Lies outside the searched folders and is reached only through the link below; the path
    // reported is that of the real bundle.
    makeApp("/Elsewhere/Real.app", "com.example.linked");
    ASSERT_TRUE(QFile::link(host("/Elsewhere/Real.app"), host("/Applications/Link.app")));
    // Info.plists that are no files must not hold up the search, nor read without end.
    ASSERT_TRUE(QDir().mkpath(host("/Applications/Atasco.app/Contents")));
    // Opening a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(host("/Applications/Atasco.app/Contents/Info.plist")).constData(), 0644),
        0);
    ASSERT_TRUE(QDir().mkpath(host("/Applications/Cero.app/Contents")));
    ASSERT_TRUE(QFile::link("/dev/zero", host("/Applications/Cero.app/Contents/Info.plist")));
    // Nor may one that libplist would assert on end the program (it names "x.id").
    ASSERT_TRUE(QDir().mkpath(host("/Applications/Danada.app/Contents")));
    {
        // The bytes are written as they are, since makeApp encodes its own property list and could
        // not produce this one.
        QFile info(host("/Applications/Danada.app/Contents/Info.plist"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(testing_support::fixture("plist/dict-utf16-key-with-nul.bplist"));
    }

    struct Row {
        const char* bundleID;
        std::optional<QString> path;
    } rows[] = {
        {"com.example.dup", found("/Applications/Dup.app")},
        {"com.example.mine", found("/Users/tester/Applications/Mine.app")},
        {"com.apple.Terminal", found("/Applications/Utilities/Terminal.app")},
        {"com.example.deep", std::nullopt},
        {"com.example.hidden", std::nullopt},
        {"com.example.inner", found("/Applications/Folder/.Inner.app")},
        {"com.example.shout", std::nullopt},
        {"com.apple.dt.Xcode", found("/Applications/Xcode.app")},
        {"com.apple.dt.Instruments", found("/Applications/Xcode.app/Contents/Applications/Instruments.app")},
        {"com.apple.Safari", found("/System/Volumes/Preboot/Cryptexes/App/System/Applications/Safari.app")},
        {"com.apple.finder", found("/System/Library/CoreServices/Finder.app")},
        {"com.example.linked", found("/Elsewhere/Real.app")},
        {"com.example.nowhere", std::nullopt},
        {"x.id", std::nullopt},
    };
    // Asked only now that every bundle exists, because the first lookup builds the index that
    // later ones use.
    for (const Row& row : rows)
        EXPECT_EQ(workspace.applicationPath(row.bundleID), row.path) << row.bundleID;
}

TEST_F(MacRootWorkspaceTest, FindsAnApplicationAgainAfterItMovedOrAfterTheCatalogueRescanned) {
    makeApp("/Applications/Mover.app", "com.example.mover");
    ASSERT_EQ(workspace.applicationPath("com.example.mover"), found("/Applications/Mover.app"));
    // Asked before the bundle exists, so that the miss is on record when it appears.
    EXPECT_FALSE(workspace.applicationPath("com.example.late"));

    makeApp("/Applications/Late.app", "com.example.late");
    EXPECT_FALSE(workspace.applicationPath("com.example.late")) << "a miss stays one until a rescan";
    workspace.applicationsRescanned();
    EXPECT_EQ(workspace.applicationPath("com.example.late"), found("/Applications/Late.app"));

    ASSERT_TRUE(QDir().mkpath(host("/Users/tester/Applications")));
    // Moved with no rescan announced: a path found earlier is not handed out once the bundle has
    // left it, and the new place is found. A hit that went stale is thus treated differently from
    // a miss.
    ASSERT_TRUE(QDir().rename(host("/Applications/Mover.app"), host("/Users/tester/Applications/Mover.app")));
    EXPECT_EQ(workspace.applicationPath("com.example.mover"), found("/Users/tester/Applications/Mover.app"));

    ASSERT_TRUE(QDir(host("/Users/tester/Applications/Mover.app")).removeRecursively());
    // With the bundle gone altogether the answer is none, not the last known path.
    EXPECT_FALSE(workspace.applicationPath("com.example.mover"));
}

// Every application of a mode that is not installed is looked up each time the mode is drawn or written.
TEST_F(MacRootWorkspaceTest, AMissCostsALookupNotAWalkOfTheFolders) {
    for (int i = 0; i < 20; ++i)
        makeApp(QString("/Applications/App %1.app").arg(i), QString("com.example.app%1").arg(i));
    // Three rounds of 50 misses and one hit make 153 lookups, all served by a single build of the
    // index.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 50; ++i)
            EXPECT_FALSE(workspace.applicationPath(QString("com.example.missing%1").arg(i)));
        EXPECT_EQ(workspace.applicationPath("com.example.app7"), found("/Applications/App 7.app"));
    }
    EXPECT_EQ(workspace.indexBuilds(), 1);

    // A rescan makes the index stale. The first miss afterwards rebuilds it and the second uses
    // the result, so the count rises by one and not by two.
    workspace.applicationsRescanned();
    EXPECT_FALSE(workspace.applicationPath("com.example.missing0"));
    EXPECT_FALSE(workspace.applicationPath("com.example.missing1"));
    EXPECT_EQ(workspace.indexBuilds(), 2);
}

// None of these paths is created, so the name comes from the text of the path alone, and the
// suffix stays in it.
TEST_F(MacRootWorkspaceTest, DisplayNameIsTheFileNameOfTheCleanedPath) {
    struct Row {
        const char* path;
        const char* name;
    } rows[] = {
        {"/Applications/Safari.app", "Safari.app"},
        {"/Applications/Safari.app/", "Safari.app"},
        {"/Applications/Utilities/../Mail.app", "Mail.app"},
        {"/Users/tester/Documents", "Documents"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(workspace.displayName(row.path), row.name) << row.path;
}

TEST_F(MacRootWorkspaceTest, ReadsTheIconNamedByTheBundle) {
    // Without the plugin the ICNS rows below would fail in ways that do not point to the cause.
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("icns"))
        << "Qt's ICNS image-format plugin is missing";
    makeApp("/Applications/Bare.app", "com.example.bare");
    // Size 0 asks for the icon as large as it goes. This image is the reference against which the
    // rows recognise the generic icon.
    const QImage generic = workspace.icon(host("/Applications/Bare.app"), 0);
    ASSERT_FALSE(generic.isNull()) << "a bundle without an icon shows the generic one";

    // Zero can stand for the generic icon in the table because no real icon has width 0.
    constexpr int genericIcon = 0;
    struct Row {
        const char* name;
        // A variant, because the rows also need a key that is absent (invalid) and one that is a
        // number.
        QVariant iconFile;
        QStringList icns, png; // files in Contents/Resources
        QByteArray garbage;    // bytes of AppIcon.icns when not empty
        int size;              // genericIcon: the generic application icon
        QList<int> sizes = {}; // of a hand-made AppIcon.icns
    } rows[] = {
        {"largest of several sizes", "AppIcon", {}, {}, {}, 256, {16, 32, 256, 64}},
        {"icns named without suffix", "AppIcon", {"AppIcon.icns"}, {}, {}, 128},
        {"icns named with suffix", "AppIcon.icns", {"AppIcon.icns"}, {}, {}, 128},
        {"png beside a missing icns", "AppIcon", {}, {"AppIcon.png"}, {}, 48},
        {"icns before png", "AppIcon", {"AppIcon.icns"}, {"AppIcon.png"}, {}, 128},
        {"png named with suffix", "Icon.png", {}, {"Icon.png"}, {}, 48},
        {"no icon file key", QVariant(), {"AppIcon.icns"}, {}, {}, genericIcon},
        {"icon file key not text", 7, {"AppIcon.icns"}, {}, {}, genericIcon},
        {"empty icon file key", "", {"AppIcon.icns"}, {}, {}, genericIcon},
        {"named file missing", "Missing", {"AppIcon.icns"}, {}, {}, genericIcon},
        {"unreadable icon", "AppIcon", {}, {}, "not an image at all", genericIcon},
    };
    int n = 0;
    for (const Row& row : rows) {
        // Each row has a bundle of its own, so neither files nor a remembered icon from an earlier
        // row can play a part.
        const QString bundle = QString("/Applications/App%1.app").arg(n++);
        QVariantMap info;
        if (row.iconFile.isValid()) info.insert("CFBundleIconFile", row.iconFile);
        makeApp(bundle, "com.example.app", info);
        // ICNS files are written at 128 pixels and PNG files at 48, so the width of the result
        // tells which of the two was read when both are present.
        const QString resources = host(bundle) + "/Contents/Resources/";
        for (const QString& file : row.icns)
            writeImage(resources + file, 128, "icns");
        for (const QString& file : row.png)
            writeImage(resources + file, 48, "png");
        if (!row.sizes.isEmpty()) writeIcns(resources + "AppIcon.icns", row.sizes);
        if (!row.garbage.isEmpty()) writeFile(resources + "AppIcon.icns", row.garbage);

        // The trailing slash is deliberate input: a bundle path spelled this way has to work as
        // well.
        const QImage icon = workspace.icon(host(bundle) + "/", 0);
        ASSERT_FALSE(icon.isNull()) << row.name;
        if (row.size == genericIcon) {
            // Equal cache keys mean the very same shared image, which is stricter than equal
            // pixels.
            EXPECT_EQ(icon.cacheKey(), generic.cacheKey()) << row.name;
        } else {
            EXPECT_NE(icon.cacheKey(), generic.cacheKey()) << row.name;
            EXPECT_EQ(icon.width(), row.size) << row.name;
        }
    }
}

// A drawing asks for the longest side it needs: of the sizes a file holds, the smallest that is large
// enough is read and scaled down to it, the largest when none is; nothing is ever scaled up.
TEST_F(MacRootWorkspaceTest, ReadsTheIconAtTheSizeItIsDrawnAt) {
    makeApp("/Applications/Sizes.app", "com.example.sizes", {{"CFBundleIconFile", "AppIcon"}});
    // The sizes are out of order, so picking the first entry that is large enough would give 256
    // for a request of 48 instead of 64.
    writeIcns(host("/Applications/Sizes.app/Contents/Resources/AppIcon.icns"), {16, 256, 32, 64});
    makeApp("/Applications/Png.app", "com.example.png", {{"CFBundleIconFile", "Icon.png"}});
    writeImage(host("/Applications/Png.app/Contents/Resources/Icon.png"), 48, "png");

    // With 16, 32, 64 and 256 in the file, a request for 33 passes over 32, reads 64 and scales it
    // down to 33. A request for 1024 finds nothing large enough, so it reads 256 and stays at 256.
    struct Row {
        const char* name;
        const char* macPath;
        int asked;
        int side;   // of the image given
        int source; // the size in the file it came from (its colour); 0 for the PNG
    } rows[] = {
        {"as large as it goes", "/Applications/Sizes.app", 0, 256, 256},
        {"a size the file holds", "/Applications/Sizes.app", 64, 64, 64},
        {"between two sizes: the larger, scaled down", "/Applications/Sizes.app", 48, 48, 64},
        {"below the smallest", "/Applications/Sizes.app", 8, 8, 16},
        {"just above a size", "/Applications/Sizes.app", 33, 33, 64},
        {"beyond the largest: not scaled up", "/Applications/Sizes.app", 1024, 256, 256},
        {"a single image, scaled down", "/Applications/Png.app", 32, 32, 0},
        {"a single image, not scaled up", "/Applications/Png.app", 96, 48, 0},
    };
    for (const Row& row : rows) {
        const QImage icon = workspace.icon(host(row.macPath), row.asked);
        ASSERT_FALSE(icon.isNull()) << row.name;
        EXPECT_EQ(icon.size(), QSize(row.side, row.side)) << row.name;
        if (row.source != 0) {
            // Each source image is filled with one colour, which scaling down keeps, so the middle
            // pixel names the size it was read from.
            const QColor centre = icon.pixelColor(row.side / 2, row.side / 2);
            EXPECT_EQ(centre.rgb(), colourOf(row.source).rgb()) << row.name << ": read from " << centre.hue();
        }
    }

    // The generic icon is drawn once per size and shared at each.
    makeApp("/Applications/Bare.app", "com.example.bare");
    const QString bare = host("/Applications/Bare.app");
    const QImage generic = workspace.icon(bare, 40);
    EXPECT_EQ(generic.size(), QSize(40, 40));
    // Asking again at the same size must give the same shared image, not one drawn anew.
    EXPECT_EQ(workspace.icon(bare, 40).cacheKey(), generic.cacheKey());
    EXPECT_GT(workspace.icon(bare, 0).width(), 40);
}

// An icon file that is no regular file would block the read (a FIFO) or never end it (a device): the bundle
// shows the generic icon at once, and the PNG beside it when there is one.
TEST_F(MacRootWorkspaceTest, AnIconThatIsNoRegularFileIsPassedOver) {
    makeApp("/Applications/Bare.app", "com.example.bare");
    const QImage generic = workspace.icon(host("/Applications/Bare.app"), 0);
    struct Row {
        const char* name;
        std::function<void(const QString&)> make;
    } rows[] = {
        {"a FIFO",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }},
        {"a link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"a directory", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
    };
    int n = 0;
    for (const Row& row : rows) {
        const QString bundle = QString("/Applications/Odd%1.app").arg(n++);
        makeApp(bundle, "com.example.odd", {{"CFBundleIconFile", "AppIcon"}});
        const QString resources = host(bundle) + "/Contents/Resources/";
        // The folder has to exist first, because neither mkfifo nor a link creates missing
        // parents.
        ASSERT_TRUE(QDir().mkpath(resources));
        row.make(resources + "AppIcon.icns");
        EXPECT_EQ(workspace.icon(host(bundle), 0).cacheKey(), generic.cacheKey()) << row.name;
        // Added only after the first request, so the second one also shows that the generic icon
        // given before is not held on to for this bundle.
        writeImage(resources + "AppIcon.png", 48, "png");
        EXPECT_EQ(workspace.icon(host(bundle), 0).width(), 48) << row.name;
    }
}

TEST_F(MacRootWorkspaceTest, OnlyWhatIsNoBundleHasNoIcon) {
    makeApp("/Applications/Bare.app", "com.example.bare");
    // Writing the program creates the folders above it, which leaves an .app folder with no
    // Info.plist.
    writeFile(host("/Applications/Empty.app/Contents/MacOS/Empty"), "program");
    // A bundle without the .app suffix, recognised by its Info.plist alone.
    makeApp("/Library/Helper", "com.example.helper");
    ASSERT_TRUE(QFile::link(host("/Applications/Bare.app"), host("/Applications/Link.app")));
    ASSERT_TRUE(QDir().mkpath(host("/Users/tester/Documents")));
    writeFile(host("/Users/tester/notes.txt"), "text");
    const QImage generic = workspace.icon(host("/Applications/Bare.app"), 0);
    ASSERT_FALSE(generic.isNull());
    EXPECT_EQ(generic.width(), generic.height());

    // Either sign of a bundle is enough, the suffix of an existing folder or an Info.plist inside.
    // Anything else gives a null image, which a caller can tell from the generic icon.
    struct Row {
        const char* name;
        const char* macPath;
        bool generic; // else a null image
    } rows[] = {
        {"a bundle with no Info.plist", "/Applications/Empty.app", true},
        {"a bundle by its Info.plist, whatever its name", "/Library/Helper", true},
        {"a link to a bundle", "/Applications/Link.app", true},
        {"a folder that is no bundle", "/Users/tester/Documents", false},
        {"a file", "/Users/tester/notes.txt", false},
        {"nothing there", "/Applications/Absent.app", false},
    };
    for (const Row& row : rows) {
        const QImage icon = workspace.icon(host(row.macPath), 0);
        if (row.generic)
            EXPECT_EQ(icon.cacheKey(), generic.cacheKey()) << row.name << ": drawn once, then shared";
        else
            EXPECT_TRUE(icon.isNull()) << row.name;
    }
}

// Of the values tried only "1" asks for it; an empty variable counts the same as an unset one. The
// workspace was built before the variable is set, so the answer must be read anew at each call.
TEST_F(MacRootWorkspaceTest, ReducesMotionOnlyWhenAsked) {
    struct Row {
        std::optional<QByteArray> value;
        bool reduce;
    } rows[] = {{std::nullopt, false}, {"1", true}, {"0", false}, {"", false}};
    for (const Row& row : rows) {
        // Needs a name, since a temporary would end with this statement, before the check below.
        const ScopedEnv env =
            row.value ? ScopedEnv("QUORVANE_REDUCE_MOTION", *row.value) : ScopedEnv("QUORVANE_REDUCE_MOTION");
        EXPECT_EQ(workspace.reduceMotion(), row.reduce) << (row.value ? row.value->constData() : "unset");
    }
}
