#include "platform/PosixProcessControl.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>

namespace platform {

PosixProcessControl::PosixProcessControl(MacPaths paths) : m_paths(std::move(paths)) {}

bool PosixProcessControl::signal(qint32 pid, int signal) {
    if (pid <= 0) return false;
    return ::kill(static_cast<pid_t>(pid), signal) == 0;
}

bool PosixProcessControl::launchDetached(const QString& program, const QStringList& arguments) {
    const QFileInfo executable(m_paths.resolve(program));
    if (!executable.isFile() || !executable.isExecutable()) return false;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVANE_MAC_ROOT"), m_paths.root());
    QProcess process;
    process.setProgram(executable.filePath());
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    return process.startDetached();
}

} // namespace platform
