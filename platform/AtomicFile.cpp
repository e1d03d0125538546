#include "platform/AtomicFile.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

namespace {

QString reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

bool fail(QString* error, const QString& text) {
    if (error) *error = text;
    return false;
}

QDateTime now() {
    return installed() ? current().clock->wallNow() : QDateTime::currentDateTimeUtc();
}

struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// A path's folder and its last name, as the kernel would walk them.
std::pair<QByteArray, QByteArray> split(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// Where the bytes go: an entry of a folder held open, so that what was checked there is what the rename
// replaces, whatever happens to the path meanwhile.
struct Destination {
    Descriptor folder;
    QByteArray name;
    std::optional<mode_t> mode; // none: a new file, made with the process's umask
    bool throughLink = false;   // the regular file a link leads to
    bool linkAside = false;     // the entry is a link to keep aside once the new file is ready
};

bool holdFolderOf(Destination& destination, const QByteArray& path) {
    auto [folder, name] = split(path);
    destination.folder.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    destination.name = std::move(name);
    if (destination.folder.fd < 0) return false;
    if (destination.name.isEmpty() || destination.name == "." || destination.name == "..") {
        errno = EISDIR;
        return false;
    }
    return true;
}

bool withinReach(const struct stat& entry, qint64 readLimit) {
    return S_ISREG(entry.st_mode) && entry.st_size <= readLimit;
}

bool find(Destination& destination, const QString& path, qint64 readLimit) {
    const QByteArray name = QFile::encodeName(path);
    if (!holdFolderOf(destination, name)) return false;
    struct stat entry {};
    if (::fstatat(destination.folder.fd, destination.name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (S_ISREG(entry.st_mode)) destination.mode = entry.st_mode & 07777;
    // Anything else that is no link is replaced by the rename itself, the entry and not what it stands for;
    // a folder refuses it, and stays.
    if (!S_ISLNK(entry.st_mode)) return true;
    // The link is resolved once, and its target checked in the folder the rename will then use: a link
    // retargeted meanwhile cannot send the new file anywhere that was not checked.
    char resolved[PATH_MAX];
    if (::realpath(name.constData(), resolved)) {
        Destination target;
        struct stat found {};
        if (holdFolderOf(target, resolved) &&
            ::fstatat(target.folder.fd, target.name.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
            withinReach(found, readLimit)) {
            target.mode = found.st_mode & 07777;
            target.throughLink = true;
            destination = std::move(target);
            return true;
        }
    }
    destination.linkAside = true;
    return true;
}

// A new file in the destination's folder, opened for writing; -1 when none could be made.
int createTemporary(const Destination& destination, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = destination.name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::openat(destination.folder.fd, temporary.constData(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& bytes, qint64 readLimit, QString* error) {
    Destination target;
    if (!find(target, path, readLimit)) return fail(error, reason(errno));
    const int folder = target.folder.fd;

    QByteArray temporary;
    const int fd = createTemporary(target, temporary);
    if (fd < 0) return fail(error, reason(errno));
    const bool written =
        (!target.mode || ::fchmod(fd, *target.mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    const auto abandon = [&](const QString& text) {
        ::unlinkat(folder, temporary.constData(), 0);
        return fail(error, text);
    };
    if (!written) return abandon(reason(writeError));
    if (!closed) return abandon(reason(closeError));

    // Only now that the new file is whole may anything leave the path: a write that fails keeps the link.
    if (target.linkAside && !moveAsideAt(folder, target.name, now()))
        return abandon(QStringLiteral("no se pudo apartar lo que ocupa su lugar: ") + reason(errno));
    // What a link leads to may have been replaced while the file was written; nothing its reader would
    // refuse is replaced in turn.
    struct stat entry {};
    if (target.throughLink && (::fstatat(folder, target.name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 ||
                               !withinReach(entry, readLimit)))
        return abandon(QStringLiteral("lo que el enlace señala cambió mientras se escribía"));
    if (::renameat(folder, temporary.constData(), folder, target.name.constData()) != 0)
        return abandon(reason(errno));
    ::fsync(folder);
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeFileAtomically(path, bytes, ReadLimit::preferences, error);
}

} // namespace platform
