#include "platform/FilePreferencesDomain.h"

#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// An exclusive flock on a lock file, held until the object is destroyed.
class FileLock {
public:
    explicit FileLock(const QString& path) {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) return;
        int rc;
        do
            rc = ::flock(m_fd, LOCK_EX);
        while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileLock() {
        if (m_fd >= 0) ::close(m_fd); // closing the last descriptor releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// The stored dictionary; an absent or empty file is an empty one. Nothing when the file cannot be read or
// holds something else, which the caller must then leave alone.
std::optional<QVariantMap> readDomain(const QString& path) {
    if (!QFile::exists(path)) return QVariantMap{};
    const std::optional<QByteArray> bytes = readRegularFile(path, ReadLimit::preferences);
    if (!bytes) return std::nullopt;
    if (bytes->isEmpty()) return QVariantMap{};
    const std::optional<QVariant> value = PropertyList::decode(*bytes);
    if (!value || value->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return value->toMap();
}

// Equal as property lists: the same bytes once encoded. QVariant's == would take 15 and 15.0 for one value.
bool samePropertyList(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid()) return false;
    return !a.isValid() || PropertyList::encodeBinary(a) == PropertyList::encodeBinary(b);
}

// Sets or removes `key` in `values` unless it already holds that value as a property list.
bool store(QVariantMap& values, const QString& key, const QVariant& value) {
    if (samePropertyList(values.value(key), value)) return false;
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
    return true;
}

} // namespace

FilePreferencesDomain::FilePreferencesDomain(QString name, QString filePath)
    : m_name(std::move(name)), m_path(std::move(filePath)) {
    m_stored = readDomain(m_path).value_or(QVariantMap{});
    m_cache = m_stored;
}

void FilePreferencesDomain::setValue(const QString& key, const QVariant& value) {
    if (value.isValid() && !PropertyList::encodeBinary(value)) {
        qWarning("FilePreferencesDomain: %s: \"%s\" is not a property-list value; not set",
                 qPrintable(m_name), qPrintable(key));
        return;
    }
    m_pending.insert(key, value);
    if (value.isValid())
        m_cache.insert(key, value);
    else
        m_cache.remove(key);
}

bool FilePreferencesDomain::rewrite(const std::function<bool(QVariantMap&)>& merge) {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) return false;
    const FileLock lock(m_path + ".lock");
    if (!lock.held()) return false;

    std::optional<QVariantMap> stored = readDomain(m_path);
    if (!stored) return false;

    QVariantMap merged = *stored;
    if (merge(merged)) {
        const std::optional<QByteArray> bytes = PropertyList::encodeBinary(merged);
        if (!bytes || !writeFileAtomically(m_path, *bytes)) return false;
        // The cache holds what every reader of the file now sees, with the codec's types.
        const std::optional<QVariant> written = PropertyList::decode(*bytes);
        stored = written ? written->toMap() : merged;
    }
    m_stored = *stored;
    m_cache = m_stored;
    return true;
}

bool FilePreferencesDomain::synchronize() {
    const bool ok = rewrite([this](QVariantMap& values) {
        bool changed = false;
        for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
            changed |= store(values, it.key(), it.value());
        return changed;
    });
    // Kept after a failure, a pending value would show in this process as if it were stored, and the next
    // successful synchronisation, made for some other write, would store it unasked.
    m_pending.clear();
    if (!ok) {
        if (std::optional<QVariantMap> now = readDomain(m_path)) m_stored = std::move(*now);
        m_cache = m_stored;
    }
    return ok;
}

bool FilePreferencesDomain::update(const QString& key,
                                   const std::function<QVariant(const QVariant&)>& change) {
    if (!rewrite([&](QVariantMap& values) { return store(values, key, change(values.value(key))); }))
        return false;
    // This process's own pending values stay visible to it until they are written.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        store(m_cache, it.key(), it.value());
    return true;
}

} // namespace platform
