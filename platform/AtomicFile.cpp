#include "platform/AtomicFile.h"

#include "platform/Clock.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Where the bytes go: the path itself, or the regular file a link at it leads to; with the permissions the
// new file keeps. Nothing when something unusable is in the way and could not be moved aside.
struct Destination {
    QByteArray path;
    std::optional<mode_t> mode; // none: a new file, made with the process's umask
};

std::optional<Destination> destination(const QString& path, qint64 readLimit, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(name.constData(), &entry) != 0) {
        if (errno == ENOENT) return Destination{name, std::nullopt};
        fail(error, reason(errno));
        return std::nullopt;
    }
    if (S_ISREG(entry.st_mode)) return Destination{name, entry.st_mode & 07777};
    // Anything else that is no link is replaced by the rename itself, the entry and not what it stands for;
    // a folder refuses it, and stays.
    if (!S_ISLNK(entry.st_mode)) return Destination{name, std::nullopt};
    struct stat target {};
    if (::stat(name.constData(), &target) == 0 && S_ISREG(target.st_mode) && target.st_size <= readLimit) {
        char resolved[PATH_MAX];
        if (::realpath(name.constData(), resolved)) return Destination{resolved, target.st_mode & 07777};
    }
    if (!moveAside(path, now())) {
        fail(error, QStringLiteral("no se pudo apartar lo que ocupa su lugar: ") + reason(errno));
        return std::nullopt;
    }
    return Destination{name, std::nullopt};
}

// A new file beside `target`, opened for writing; -1 when none could be made.
int createTemporary(const QByteArray& target, QByteArray& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd =
            ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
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
    const std::optional<Destination> target = destination(path, readLimit, error);
    if (!target) return false;

    QByteArray temporary;
    const int fd = createTemporary(target->path, temporary);
    if (fd < 0) return fail(error, reason(errno));
    const bool written =
        (!target->mode || ::fchmod(fd, *target->mode) == 0) && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    const int closeError = errno;
    if (!written || !closed || ::rename(temporary.constData(), target->path.constData()) != 0) {
        const int failure = !written ? writeError : !closed ? closeError : errno;
        ::unlink(temporary.constData());
        return fail(error, reason(failure));
    }

    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(target->path)).absolutePath());
    const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    return writeFileAtomically(path, bytes, ReadLimit::preferences, error);
}

} // namespace platform
