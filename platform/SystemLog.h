#pragma once

#include <QString>

namespace platform {

// The system log: one line per call.
class SystemLog {
public:
    virtual ~SystemLog() = default;
    virtual void write(const QString& line) = 0;
};

// syslog(3) with the identity "Quorvane"; also standard error when that is a terminal.
class Syslog final : public SystemLog {
public:
    Syslog();
    void write(const QString& line) override;

private:
    bool m_toTerminal;
};

} // namespace platform
