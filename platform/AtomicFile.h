#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the file at `path` with `bytes` in one step: a reader finds the old file or the new one whole,
// never a mix, and a failed write leaves the old file as it was. The rename is made durable too. False on
// failure, with the reason in `error` when one is asked for.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace platform
