/*
 * Checks how PreferencesFile::update changes one key of a property list on disk while a
 * FilePreferencesDomain plays the program that uses the same file. Update passes the stored value
 * to a callback and stores what it returns, so the tests look at the file afterwards or at what
 * the callback saw.
 */
#include "sim/PreferencesFile.h"

#include "platform/FilePreferencesDomain.h"
#include "platform/MacPaths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PreferencesFileTest : public testing::Test {
protected:
    // Reads the file afresh on every call. A missing or undecodable file gives an empty map.
    QVariantMap stored() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return platform::PropertyList::decode(file.readAll()).value_or(QVariant()).toMap();
    }

    // The order of these members matters: mac is built from root, and path from mac.
    QTemporaryDir root;
    platform::MacPaths mac{root.path(), "tester"};
    QString path = mac.preferencesFile("com.apple.dock");
};

// Appends the list's old length, so [0] becomes [0, 1] and a missing value becomes [0].
QVariant appendOne(const QVariant& stored) {
    QVariantList list = stored.toList();
    list.append(qint64(list.size()));
    return list;
}

} // namespace

TEST_F(PreferencesFileTest, ChangesOneKeyAndKeepsTheOthers) {
    platform::FilePreferencesDomain program("com.apple.dock", path);
    program.setValue("autohide", true);
    program.setValue("persistent-apps", QVariantList{qint64(0)});
    ASSERT_TRUE(program.synchronize());

    ASSERT_TRUE(PreferencesFile::update(path, "persistent-apps", appendOne));
    EXPECT_EQ(stored(),
              (QVariantMap{{"autohide", true}, {"persistent-apps", QVariantList{qint64(0), qint64(1)}}}));

    // The domain synchronizes again before it is asked, to pick up the change made behind its
    // back.
    ASSERT_TRUE(program.synchronize());
    EXPECT_EQ(program.copyValue("persistent-apps").toList().size(), 2) << "the program sees the change";
}

TEST_F(PreferencesFileTest, TheChangeSeesWhatAnotherProcessWroteLast) {
    ASSERT_TRUE(PreferencesFile::update(path, "persistent-apps", appendOne)); // no file yet: starts empty
    platform::FilePreferencesDomain program("com.apple.dock", path);
    program.setValue("persistent-apps", QVariantList{"written", "by", "program"});
    ASSERT_TRUE(program.synchronize());

    QVariant seen;
    ASSERT_TRUE(PreferencesFile::update(path, "persistent-apps", [&seen](const QVariant& value) {
        seen = value;
        return value;
    }));
    EXPECT_EQ(seen, (QVariantList{"written", "by", "program"}));
}

TEST_F(PreferencesFileTest, AnUnchangedValueWritesNothing) {
    // The key is missing, so returning an invalid QVariant counts as no change and not even an
    // empty file appears.
    ASSERT_TRUE(PreferencesFile::update(path, "persistent-apps", [](const QVariant&) { return QVariant(); }));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PreferencesFileTest, AFileThatIsNoDictionaryIsLeftAlone) {
    // One input is no property list at all; the other is a valid one whose root is an array.
    for (const QByteArray& bytes :
         {QByteArray("garbage"), platform::PropertyList::encodeBinary(QVariantList{1}).value()}) {
        {
            // The block closes the file, and so flushes the bytes, before update reads it.
            ASSERT_TRUE(QDir().mkpath(mac.preferencesFolder()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        bool called = false;
        EXPECT_FALSE(PreferencesFile::update(path, "persistent-apps", [&called](const QVariant& v) {
            called = true;
            return v;
        })) << bytes.toHex().constData();
        EXPECT_FALSE(called);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
}
