#include "platform/SystemLog.h"

#include <cstdio>
#include <syslog.h>
#include <unistd.h>

namespace platform {

Syslog::Syslog() : m_toTerminal(isatty(STDERR_FILENO) == 1) {
    openlog("Quorvane", LOG_PID, LOG_USER);
}

void Syslog::write(const QString& line) {
    const QByteArray utf8 = line.toUtf8();
    syslog(LOG_NOTICE, "%s", utf8.constData());
    if (m_toTerminal)
        std::fprintf(stderr, "%s\n", utf8.constData());
}

} // namespace platform
