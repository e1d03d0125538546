#include "platform/FilePreferencesDomain.h"

#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// An exclusive flock on a lock file, held until the object is destroyed. Taken without blocking: another
// process that holds it makes the lock busy, and only a bounded wait tries again.
class FileLock {
public:
    enum class State { held, busy, failed };

    FileLock(const QString& path, std::chrono::milliseconds wait) {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (m_fd < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + wait;
        int error = 0;
        for (;;) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_state = State::held;
                return;
            }
            error = errno;
            if (error == EINTR) continue;
            if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) break;
            std::this_thread::sleep_for(retryPause);
        }
        m_state = error == EWOULDBLOCK ? State::busy : State::failed;
        ::close(m_fd);
        m_fd = -1;
    }
    ~FileLock() {
        if (m_fd >= 0) ::close(m_fd); // closing the last descriptor releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return m_state; }

private:
    static constexpr std::chrono::milliseconds retryPause{5};
    int m_fd = -1;
    State m_state = State::failed;
};

// The stored bytes; an absent file holds none. Nothing when the file cannot be read.
std::optional<QByteArray> readDomainBytes(const QString& path) {
    if (!QFile::exists(path)) return QByteArray();
    return readRegularFile(path, ReadLimit::preferences);
}

// The dictionary of the stored bytes; no bytes are an empty one. Nothing for bytes that hold something
// else, which the caller must then leave alone.
std::optional<QVariantMap> decodeDomain(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QVariantMap{};
    const std::optional<QVariant> value = PropertyList::decode(bytes);
    if (!value || value->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return value->toMap();
}

// Whether `path` is a link that does not lead to a regular file a reader takes; such a link is moved aside
// by the write rather than written through.
bool leadsNowhereReadable(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0 || !S_ISLNK(entry.st_mode)) return false;
    return ::stat(name.constData(), &entry) != 0 || !S_ISREG(entry.st_mode) ||
           entry.st_size > ReadLimit::preferences;
}

// Equal as property lists: the same bytes once encoded. QVariant's == would take 15 and 15.0 for one value.
// `encodedB` is b's encoding when it is known already.
bool samePropertyList(const QVariant& a, const QVariant& b, const QByteArray* encodedB = nullptr) {
    if (a.isValid() != b.isValid()) return false;
    if (!a.isValid()) return true;
    const std::optional<QByteArray> encodedA = PropertyList::encodeBinary(a);
    return encodedB ? encodedA == *encodedB : encodedA == PropertyList::encodeBinary(b);
}

// Sets or removes `key` in `values` unless it already holds that value as a property list.
bool store(QVariantMap& values, const QString& key, const QVariant& value,
           const QByteArray* encoded = nullptr) {
    if (samePropertyList(values.value(key), value, encoded)) return false;
    if (value.isValid())
        values.insert(key, value);
    else
        values.remove(key);
    return true;
}

} // namespace

FilePreferencesDomain::FilePreferencesDomain(QString name, QString filePath)
    : m_name(std::move(name)), m_path(std::move(filePath)) {
    m_stored = readDomain().value_or(QVariantMap{});
    m_cache = m_stored;
}

std::optional<QVariantMap> FilePreferencesDomain::readDomain() {
    const std::optional<QByteArray> bytes = readDomainBytes(m_path);
    if (!bytes) return std::nullopt;
    if (m_decoded && m_decoded->bytes == *bytes) return m_decoded->values;
    std::optional<QVariantMap> values = decodeDomain(*bytes);
    if (values) m_decoded = Decoded{*bytes, *values};
    return values;
}

void FilePreferencesDomain::setValue(const QString& key, const QVariant& value) {
    const std::optional<QByteArray> encoded =
        value.isValid() ? PropertyList::encodeBinary(value) : std::optional(QByteArray());
    if (!encoded) {
        qWarning("FilePreferencesDomain: %s: \"%s\" is not a property-list value; not set",
                 qPrintable(m_name), qPrintable(key));
        return;
    }
    // The encoding is kept for the comparisons with the stored value: the Dock's list is large.
    m_pending.insert(key, {value, *encoded});
    if (value.isValid())
        m_cache.insert(key, value);
    else
        m_cache.remove(key);
}

PreferencesDomain::Sync FilePreferencesDomain::rewrite(const std::function<bool(QVariantMap&)>& merge,
                                                       std::chrono::milliseconds lockWait) {
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) return Sync::failed;
    const FileLock lock(m_path + ".lock", lockWait);
    if (lock.state() == FileLock::State::busy) return Sync::locked;
    if (lock.state() != FileLock::State::held) return Sync::failed;

    std::optional<QVariantMap> stored = readDomain();
    // A link to what no reader takes is no domain anyone can go on using: the write keeps the link aside and
    // the domain starts afresh. Anything else unreadable may be a damaged file of the Dock's, left alone.
    if (!stored && leadsNowhereReadable(m_path)) stored = QVariantMap{};
    if (!stored) return Sync::failed;

    QVariantMap merged = *stored;
    if (merge(merged)) {
        const std::optional<QByteArray> bytes = PropertyList::encodeBinary(merged);
        if (!bytes || !writeFileAtomically(m_path, *bytes)) return Sync::failed;
        // The cache holds what every reader of the file now sees, with the codec's types.
        const std::optional<QVariantMap> written = decodeDomain(*bytes);
        if (written) m_decoded = Decoded{*bytes, *written};
        stored = written.value_or(merged);
    }
    m_stored = *stored;
    m_cache = m_stored;
    return Sync::stored;
}

PreferencesDomain::Sync FilePreferencesDomain::trySynchronize() {
    // Nothing to write: a plain read, which needs no lock.
    if (m_pending.isEmpty()) return reload() ? Sync::stored : Sync::failed;
    const Sync result = rewrite(
        [this](QVariantMap& values) {
            bool changed = false;
            for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
                changed |= store(values, it.key(), it->value, &it->encoded);
            return changed;
        },
        std::chrono::milliseconds::zero());
    if (result == Sync::locked) return result;
    // Kept after a failure, a pending value would show in this process as if it were stored, and the next
    // successful synchronisation, made for some other write, would store it unasked.
    m_pending.clear();
    if (result == Sync::failed) {
        if (std::optional<QVariantMap> now = readDomain()) m_stored = std::move(*now);
        m_cache = m_stored;
    }
    return result;
}

bool FilePreferencesDomain::reload() {
    std::optional<QVariantMap> now = readDomain();
    if (!now) return false;
    m_stored = std::move(*now);
    m_cache = m_stored;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        store(m_cache, it.key(), it->value, &it->encoded);
    return true;
}

void FilePreferencesDomain::dropPendingWrites() {
    m_pending.clear();
    m_cache = m_stored;
}

bool FilePreferencesDomain::update(const QString& key,
                                   const std::function<QVariant(const QVariant&)>& change) {
    if (rewrite([&](QVariantMap& values) { return store(values, key, change(values.value(key))); },
                updateLockWait) != Sync::stored)
        return false;
    // This process's own pending values stay visible to it until they are written.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it)
        store(m_cache, it.key(), it->value, &it->encoded);
    return true;
}

} // namespace platform
