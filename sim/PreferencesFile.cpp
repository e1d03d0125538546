/*
 * Changes one key of a property-list file as a single locked step. update() takes the lock, reads
 * the dictionary, lets the caller compute the new value and replaces the file only if that value
 * differs. The lock is held until update() returns, so no other holder of it can write between the
 * read and the commit.
 */
#include "sim/PreferencesFile.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace PreferencesFile {

namespace {

class ExclusiveLock {
public:
    explicit ExclusiveLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) return;
        int rc = 0;
        // A signal can interrupt the wait for the lock, so it is taken up again.
        do
            rc = ::flock(m_fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~ExclusiveLock() {
        if (m_fd >= 0) ::close(m_fd);
    }
    ExclusiveLock(const ExclusiveLock&) = delete;
    ExclusiveLock& operator=(const ExclusiveLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A missing or empty file counts as an empty dictionary. Nothing at all means the content could
// not be read or understood, and update() then leaves the file alone.
std::optional<QVariantMap> readDictionary(const QString& path) {
    QFile file(path);
    if (!file.exists()) return QVariantMap{};
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    if (bytes.isEmpty()) return QVariantMap{};
    const std::optional<QVariant> value = platform::PropertyList::decode(bytes);
    if (!value || value->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return value->toMap();
}

// An invalid value stands for an absent key, so it equals only another invalid one.
bool samePropertyList(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) return false;
    return !a.isValid() || platform::PropertyList::encodeBinary(a) == platform::PropertyList::encodeBinary(b);
}

} // namespace

bool update(const QString& path, const QString& key, const std::function<QVariant(const QVariant&)>& change) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    // The lock has its own file because commit() puts a new file at `path`, and a lock on the old
    // one would no longer keep others out.
    const ExclusiveLock lock(path + ".lock");
    if (!lock.held()) return false;
    std::optional<QVariantMap> stored = readDictionary(path);
    if (!stored) return false;

    const QVariant before = stored->value(key);
    // Called with the lock held: a nested update() of the same path would wait for itself forever.
    const QVariant after = change(before);
    if (samePropertyList(before, after)) return true;
    if (after.isValid())
        stored->insert(key, after);
    else
        stored->remove(key);

    const std::optional<QByteArray> bytes = platform::PropertyList::encodeBinary(*stored);
    if (!bytes) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace PreferencesFile
