#pragma once

#include <QList>
#include <QString>

namespace platform {

// The running applications that have a bundle identifier.
class RunningApplications {
public:
    virtual ~RunningApplications() = default;

    // Process ids of the running applications with this bundle identifier, in a stable order.
    virtual QList<qint32> processIDs(const QString& bundleID) const = 0;
};

} // namespace platform
