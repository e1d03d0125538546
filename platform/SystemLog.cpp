#include "platform/SystemLog.h"

#include <QFileInfo>
#include <cstdio>
#include <syslog.h>

namespace platform {

Q_LOGGING_CATEGORY(logCategory, "quorvane", QtInfoMsg)

// Looked for once: without the socket, syslog(3) would only drop the lines.
Syslog::Syslog(const QString& socket) : m_toSyslog(QFileInfo(socket).exists()) {
    if (m_toSyslog) openlog("Quorvane", LOG_PID, LOG_USER);
}

void Syslog::write(const QString& line) {
    if (!logCategory().isInfoEnabled()) return;
    const QByteArray utf8 = line.toUtf8();
    std::fprintf(stderr, "%s\n", utf8.constData());
    std::fflush(stderr);
    if (m_toSyslog) syslog(LOG_NOTICE, "%s", utf8.constData());
}

} // namespace platform
