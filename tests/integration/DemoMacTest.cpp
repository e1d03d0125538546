/*
 * Builds a simulated Mac on disk and checks what the build leaves behind: application bundles, the
 * Dock's stored tiles, and files that were there before. The helpers read the bundles straight
 * from the host's file system, while tiles and settings are read through SimulatedMac and its
 * preferences domain. The later tests build again over a changed Mac, with and without --force,
 * and try a root folder that already holds a foreign file.
 */
#include "SimulatedMac.h"

#include "platform/PropertyList.h"
#include "sim/DemoMac.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <gtest/gtest.h>

using namespace integration;

namespace {

// A file that can't be opened, doesn't decode or holds no dictionary gives an empty map. Lookups
// then yield empty values, so a broken bundle shows up as a failed expectation in the caller.
QVariantMap plistAt(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return platform::PropertyList::decode(file.readAll()).value_or(QVariant()).toMap();
}

// Every bundle under the Mac's application folders (one level of sub-folders, as the catalogue looks),
// by identifier, with its Info.plist.
QMultiHash<QString, QString> installedBundles(const platform::MacPaths& mac) {
    // A multi-hash, because one identifier may belong to several bundles; a plain hash would keep
    // just the last one. A bundle without a readable Info.plist is still listed, under an empty
    // identifier.
    QMultiHash<QString, QString> bundles;
    // These are paths as the Mac sees them. The listing below doesn't descend, so the Utilities
    // folders and the one inside Xcode need entries of their own.
    const QStringList folders{"/Applications",
                              "/System/Applications",
                              "/System/Applications/Utilities",
                              "/Applications/Utilities",
                              "/Applications/Xcode.app/Contents/Applications",
                              "/System/Library/CoreServices"};
    QStringList hostFolders;
    for (const QString& folder : folders)
        hostFolders.append(mac.resolve(folder));
    // Already a host path, so it is added without resolve(). A folder that doesn't exist simply
    // lists nothing.
    hostFolders.append(mac.userApplications());
    for (const QString& folder : hostFolders)
        for (const QFileInfo& entry : QDir(folder).entryInfoList({"*.app"}, QDir::Dirs))
            bundles.insert(
                plistAt(entry.filePath() + "/Contents/Info.plist").value("CFBundleIdentifier").toString(),
                entry.filePath());
    return bundles;
}

} // namespace

TEST(DemoMacTest, BuildsTheApplicationsTheProgramExpects) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    const QMultiHash<QString, QString> bundles = installedBundles(mac.paths());
    // Counts bundles, not identifiers: the two copies of Chrome count as two.
    EXPECT_GE(bundles.size(), 30);

    const QStringList expected{"com.apple.Safari",
                               "com.google.Chrome",
                               "com.microsoft.Word",
                               "com.microsoft.Excel",
                               "com.microsoft.Outlook",
                               "com.apple.mail",
                               "com.apple.iCal",
                               "com.anthropic.claudefordesktop",
                               "com.openai.codex",
                               "com.openai.chat",
                               "com.apple.dt.Xcode",
                               "com.apple.Terminal",
                               "developer.apple.wwdc-Release",
                               "com.google.antigravity",
                               "com.apple.finder",
                               "com.apple.dock"};
    for (const QString& id : expected)
        EXPECT_TRUE(bundles.contains(id)) << id.toStdString();

    for (auto it = bundles.cbegin(); it != bundles.cend(); ++it) {
        const QVariantMap info = plistAt(it.value() + "/Contents/Info.plist");
        SCOPED_TRACE(it.value().toStdString());
        EXPECT_FALSE(it.key().isEmpty());
        EXPECT_FALSE(info.value("CFBundleName").toString().isEmpty());
        // The image is null both when the file is missing and when Qt can't decode it, so this
        // proves a readable icon.
        const QImage icon(it.value() + "/Contents/Resources/" + info.value("CFBundleIconFile").toString());
        EXPECT_FALSE(icon.isNull()) << "no icon";
    }

    // Each bool adds 0 or 1. Apple's own applications are left out of the receipt count even if
    // they carry one, and a missing LSBackgroundOnly reads as false.
    int receipts = 0;
    int backgroundOnly = 0;
    for (auto it = bundles.cbegin(); it != bundles.cend(); ++it) {
        receipts +=
            QFile::exists(it.value() + "/Contents/_MASReceipt/receipt") && !it.key().startsWith("com.apple.");
        backgroundOnly += plistAt(it.value() + "/Contents/Info.plist").value("LSBackgroundOnly").toBool();
    }
    EXPECT_EQ(receipts, 1);
    EXPECT_EQ(backgroundOnly, 1);

    const QStringList chrome = bundles.values("com.google.Chrome");
    EXPECT_EQ(chrome.size(), 2);
    // The trailing slash keeps a sibling folder whose name merely begins the same way from
    // matching.
    EXPECT_TRUE(std::any_of(chrome.cbegin(), chrome.cend(), [&](const QString& p) {
        return p.startsWith(mac.paths().userApplications() + "/");
    })) << "the duplicate lies in the user's Applications";

    for (const QString& tool : {mac.paths().dockExecutable(), mac.paths().resolve("/usr/bin/killall")})
        EXPECT_TRUE(QFileInfo(tool).isExecutable()) << tool.toStdString();
}

TEST(DemoMacTest, TheDockStartsAsOnAFreshMac) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    const QVariantList tiles = mac.storedTiles();
    ASSERT_GE(tiles.size(), 10);
    const QStringList ids = bundleIDs(tiles);
    EXPECT_EQ(ids.size(), tiles.size());
    // Xcode and Terminal are installed, as the test above expects, but a fresh Dock has no tile
    // for them.
    EXPECT_FALSE(ids.contains("com.apple.dt.Xcode"));
    EXPECT_FALSE(ids.contains("com.apple.Terminal"));

    for (const QVariant& value : tiles) {
        const QVariantMap tile = value.toMap();
        const QVariantMap data = tile.value("tile-data").toMap();
        const QVariantMap fileData = data.value("file-data").toMap();
        const QString url = fileData.value("_CFURLString").toString();
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(tile.value("tile-type"), QVariant("file-tile"));
        // The type is checked apart from the range, because toLongLong() would also accept a
        // number stored as text.
        EXPECT_EQ(tile.value("GUID").typeId(), QMetaType::LongLong);
        EXPECT_GE(tile.value("GUID").toLongLong(), 100000000);
        EXPECT_LE(tile.value("GUID").toLongLong(), 2000000000);
        EXPECT_EQ(data.value("file-type"), QVariant(qint64(41)));
        EXPECT_EQ(fileData.value("_CFURLStringType"), QVariant(qint64(15)));
        EXPECT_FALSE(data.value("file-label").toString().isEmpty());
        EXPECT_TRUE(data.contains("book"));
        EXPECT_TRUE(url.startsWith("file://") && url.endsWith("/"));
        const QString bundle = QUrl(url).toLocalFile();
        EXPECT_EQ(plistAt(bundle + "/Contents/Info.plist").value("CFBundleIdentifier"),
                  data.value("bundle-identifier"))
            << "the tile points at its application";
    }
}

TEST(DemoMacTest, RunningAgainKeepsTheMacAndForceRebuildsTheDock) {
    SimulatedMac mac;
    ASSERT_TRUE(mac.buildDemo());
    const QString state = mac.paths().applicationSupport() + "/Quorvane/estado.json";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(state).path()));
    QFile stateFile(state);
    ASSERT_TRUE(stateFile.open(QIODevice::WriteOnly));
    stateFile.write("{}");
    stateFile.close();
    // Two marks for the builds that follow: the empty list shows whether the tiles were laid out
    // again, and autohide whether the Dock's other settings survived.
    mac.domain().setValue("persistent-apps", QVariantList{});
    mac.domain().setValue("autohide", true);
    ASSERT_TRUE(mac.domain().synchronize());

    ASSERT_TRUE(mac.buildDemo());
    EXPECT_EQ(mac.storedTiles(), QVariantList{}) << "an existing Mac keeps its Dock";

    ASSERT_TRUE(mac.buildDemo({"--force"}));
    EXPECT_GE(mac.storedTiles().size(), 10) << "--force lays out the fresh Dock again";
    // The build has run since the last synchronize, so the domain is synchronized again before
    // autohide is read.
    ASSERT_TRUE(mac.domain().synchronize());
    EXPECT_EQ(mac.domain().copyValue("autohide"), QVariant(true));
    EXPECT_TRUE(QFile::exists(state)) << "the program's state is never removed";
}

TEST(DemoMacTest, RefusesAFolderThatHoldsSomethingElse) {
    SimulatedMac mac;
    // An empty file is enough: its presence alone must make the build refuse.
    QFile notes(mac.root() + "/notes.txt");
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    EXPECT_FALSE(mac.buildDemo());
    // The refusal must come before the applications are laid out, not halfway through.
    EXPECT_FALSE(QFileInfo::exists(mac.paths().resolve("/Applications")));
}
