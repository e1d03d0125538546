#pragma once

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at `path` with `bytes` in one step: a reader finds the old file or the new one whole,
// never a mix. Every write and the flush to disk are checked before the new file takes the old one's place,
// so a full disk or a file-size limit leaves the old file byte for byte as it was. The rename is made
// durable too. False on failure, with the reason in `error` when one is asked for.
//
// A link is written through only when it leads to a regular file of at most `readLimit` bytes, the most its
// reader takes: linked settings keep working. Any other link (to a FIFO, a device, a folder, a file too
// large, or to nothing) is moved aside (see moveAside) and a fresh regular file written in its place, so the
// write neither lands somewhere its reader would refuse nor replaces a device or someone else's file. The
// link goes aside only once the new file is whole, so a write that fails leaves it where it was. A link
// retargeted during the write never leads it anywhere that was not checked.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, qint64 readLimit,
                         QString* error = nullptr);
// The same for a file read no further than a preferences file is.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
