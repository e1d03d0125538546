#pragma once

#include <QLoggingCategory>
#include <QString>

namespace platform {

// The program's log lines, as a category: QT_LOGGING_RULES="quorvane.info=false" silences them.
Q_DECLARE_LOGGING_CATEGORY(logCategory)

// The system log: one line per call.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const QString& line) = 0;
};

// Standard error always: a desktop session's standard error ends in its journal, and a terminal shows
// it. syslog(3) with the identity "Quorvane" too, when the system has a syslog socket at `socket`.
class Syslog final : public SystemLog {
public:
    explicit Syslog(const QString& socket = QStringLiteral("/dev/log"));
    void write(const QString& line) override;

private:
    bool m_toSyslog;
};

} // namespace platform
