/*
 * Reads whole files up to a size limit and renames unusable ones out of the way. Reading works on
 * one descriptor from the type check to the last byte, so a path that is replaced meanwhile does
 * not mix two files. Failures of either kind come back as an empty optional, without the cause.
 */
#include "platform/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit) return std::nullopt;
    // The file may grow while it is read: one byte past the limit is enough to know.
    QByteArray bytes(static_cast<qsizetype>(std::min<qint64>(status.st_size, limit) + 1), Qt::Uninitialized);
    qsizetype filled = 0;
    for (;;) {
        // The buffer doubles up to limit + 1. With a limit of 10 and a reported size of 3 it holds
        // 4, 8, then 11 bytes; filling all 11 proves the file too large.
        if (filled == bytes.size()) {
            if (filled > limit) return std::nullopt;
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, static_cast<qsizetype>(limit) + 1));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        // Only a read of zero bytes ends the file. The spare byte lets an unchanged file reach
        // this point without growing the buffer.
        if (got == 0) break;
        filled += got;
    }
    if (filled > limit) return std::nullopt;
    bytes.truncate(filled);
    return bytes;
}

std::optional<QByteArray> moveAsideAt(int folder, const QByteArray& name, const QDateTime& since) {
    const QByteArray base = name + QFile::encodeName(unreadableSuffix) +
                            since.toUTC().toString("yyyyMMdd'T'HHmmss'Z'").toLatin1();
    QByteArray aside = base;
    // A dangling link is a name taken too.
    struct stat entry {};
    // Each try starts again from base, so the numbers do not pile up.
    for (int n = 2; ::fstatat(folder, aside.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0; ++n)
        aside = base + '-' + QByteArray::number(n);
    if (::renameat(folder, name.constData(), folder, aside.constData()) != 0) return std::nullopt;
    return aside;
}

std::optional<QString> moveAside(const QString& path, const QDateTime& since) {
    // The suffix goes after the whole path, so the file stays in its folder; a relative path
    // counts from the working directory.
    const std::optional<QByteArray> aside = moveAsideAt(AT_FDCWD, QFile::encodeName(path), since);
    if (!aside) return std::nullopt;
    return QFile::decodeName(*aside);
}

} // namespace platform
