/*
 * Tests update, which passes a key's stored value to a callback and writes the result back to the
 * property-list file. A short-lived domain object plays another process, while objects kept by the
 * tests hold pending writes or older views. Between them the cases show that other keys survive,
 * that the callback gets the latest stored value, and that a file without a dictionary is refused
 * before the callback runs.
 */
#include "platform/FilePreferencesDomain.h"
#include "platform/MacPaths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FilePreferencesDomainUpdate : public testing::Test {
protected:
    // Reads the file independently of the domain objects under test. A missing or undecodable file
    // gives an empty map.
    QVariantMap stored() const {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return platform::PropertyList::decode(file.readAll()).value_or(QVariant()).toMap();
    }

    // One read-modify-write of "persistent-apps", as another process would make it.
    bool update(const std::function<QVariant(const QVariant&)>& change) const {
        // The temporary object is gone after the call, so no pending or cached value passes from
        // one update to the next.
        return platform::FilePreferencesDomain("com.apple.dock", path).update("persistent-apps", change);
    }

    QTemporaryDir root;
    platform::MacPaths mac{root.path(), "tester"};
    QString path = mac.preferencesFile("com.apple.dock");
};

// Appends the list's own length: a missing value becomes [0], and the next call makes it [0, 1].
// The result thus shows how many updates built on one another.
QVariant appendOne(const QVariant& stored) {
    QVariantList list = stored.toList();
    list.append(qint64(list.size()));
    return list;
}

} // namespace

TEST_F(FilePreferencesDomainUpdate, ChangesOneKeyAndKeepsTheOthers) {
    platform::FilePreferencesDomain program("com.apple.dock", path);
    program.setValue("autohide", true);
    program.setValue("persistent-apps", QVariantList{qint64(0)});
    ASSERT_TRUE(program.synchronize());

    ASSERT_TRUE(update(appendOne));
    EXPECT_EQ(stored(),
              (QVariantMap{{"autohide", true}, {"persistent-apps", QVariantList{qint64(0), qint64(1)}}}));

    ASSERT_TRUE(program.synchronize());
    EXPECT_EQ(program.copyValue("persistent-apps").toList().size(), 2) << "the program sees the change";
}

TEST_F(FilePreferencesDomainUpdate, TheChangeSeesWhatAnotherProcessWroteLast) {
    ASSERT_TRUE(update(appendOne)); // no file yet: starts empty
    platform::FilePreferencesDomain program("com.apple.dock", path);
    program.setValue("persistent-apps", QVariantList{"written", "by", "program"});
    ASSERT_TRUE(program.synchronize());

    QVariant seen;
    ASSERT_TRUE(update([&seen](const QVariant& value) {
        seen = value;
        return value;
    }));
    EXPECT_EQ(seen, (QVariantList{"written", "by", "program"}));
}

TEST_F(FilePreferencesDomainUpdate, PendingWritesOfOtherKeysStayPendingAndVisible) {
    platform::FilePreferencesDomain domain("com.apple.dock", path);
    domain.setValue("autohide", true);
    ASSERT_TRUE(domain.update("persistent-apps", appendOne));
    EXPECT_EQ(domain.copyValue("autohide"), QVariant(true));
    // The file held no list, so one appendOne gives [0]. Autohide is still pending at this point
    // and is stored by the synchronize below.
    EXPECT_EQ(domain.copyValue("persistent-apps"), QVariant(QVariantList{qint64(0)}));
    EXPECT_FALSE(stored().contains("autohide")) << "only the updated key is written";
    ASSERT_TRUE(domain.synchronize());
    EXPECT_EQ(stored().value("autohide"), QVariant(true));
}

TEST_F(FilePreferencesDomainUpdate, AnUnchangedValueWritesNothing) {
    // No stored value and an invalid result are the same state, so the call succeeds without
    // creating a file.
    ASSERT_TRUE(update([](const QVariant&) { return QVariant(); }));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(FilePreferencesDomainUpdate, AFileThatIsNoDictionaryIsLeftAlone) {
    // One input does not parse; the other is a valid property list with an array at its top level.
    for (const QByteArray& bytes :
         {QByteArray("garbage"), platform::PropertyList::encodeBinary(QVariantList{1}).value()}) {
        {
            ASSERT_TRUE(QDir().mkpath(mac.preferencesFolder()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        // Tells a refusal before the callback from one after it: a change computed from unreadable
        // content would start from nothing.
        bool called = false;
        EXPECT_FALSE(update([&called](const QVariant& v) {
            called = true;
            return v;
        })) << bytes.toHex().constData();
        EXPECT_FALSE(called);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), bytes);
    }
}
