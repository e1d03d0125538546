#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class ProcessControl {
public:
    virtual ~ProcessControl() = default;

    // Sends `signal` to `pid`; false when the signal could not be sent.
    virtual bool signal(qint32 pid, int signal) = 0;
    // Starts the program at the macOS path `program` (resolved under the Mac root) without waiting for it.
    // False when it could not be started.
    virtual bool launchDetached(const QString& program, const QStringList& arguments) = 0;
};

} // namespace platform
