/*
 * Runs one Dock as a child process and keeps it in a loop: launch() starts it, its end or a failed
 * start arms a single-shot timer, and the timer calls launch() again. m_stopping is what breaks
 * the loop: start() clears it, stop() sets it, and each step checks it before going on.
 */
#include "sim/DockKeeper.h"

#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>

namespace {
void report(const QString& line) {
    std::fprintf(stderr, "Dock keeper: %s\n", qPrintable(line));
}
} // namespace

DockKeeper::DockKeeper(platform::MacPaths mac, QObject* parent)
    : QObject(parent), m_mac(std::move(mac)), m_restart(new QTimer(this)) {
    m_restart->setSingleShot(true);
    connect(m_restart, &QTimer::timeout, this, &DockKeeper::launch);

    m_dock.setProgram(m_mac.dockExecutable());
    m_dock.setProcessChannelMode(QProcess::ForwardedChannels);
    m_dock.setInputChannelMode(QProcess::ForwardedInputChannel);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUORVANE_MAC_ROOT", m_mac.root());
    m_dock.setProcessEnvironment(environment);
    // Runs in the child between fork and exec, so it may only make plain system calls. The blocked
    // signal mask survives the exec.
    m_dock.setChildProcessModifier([] {
        // A keeper that dies without stopping its Dock (SIGKILL) must not leave the Dock behind.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // SIGTERM waits until the Dock has its handler in place, so it ends the Dock cleanly even
        // right after the start (the Dock unblocks it).
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, SIGTERM);
        sigaddset(&blocked, SIGINT);
        ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    });

    connect(&m_dock, &QProcess::finished, this, &DockKeeper::onFinished);
    connect(&m_dock, &QProcess::errorOccurred, this, &DockKeeper::onError);
}

DockKeeper::~DockKeeper() {
    stop();
}

void DockKeeper::start() {
    m_stopping = false;
    launch();
}

void DockKeeper::launch() {
    // A second start() while the Dock runs therefore does nothing.
    if (m_stopping || m_dock.state() != QProcess::NotRunning) return;
    m_dock.start();
    // A failed start is reported through onError(), which arms the next try.
    if (m_dock.waitForStarted()) emit dockStarted(m_dock.processId());
}

void DockKeeper::onFinished() {
    if (!m_stopping) m_restart->start(restartDelay);
}

void DockKeeper::onError(QProcess::ProcessError error) {
    // After a crash QProcess also emits finished(), which onFinished() handles; a failed start
    // emits no finished(), so it needs its own retry here.
    if (error != QProcess::FailedToStart || m_stopping) return;
    report(QStringLiteral("no pude iniciar %1: %2").arg(m_mac.dockExecutable(), m_dock.errorString()));
    m_restart->start(failedStartDelay);
}

void DockKeeper::stop() {
    // Set before the Dock is ended: waitForFinished() can emit finished() from within, and
    // onFinished() would otherwise arm a new start.
    m_stopping = true;
    m_restart->stop();
    if (m_dock.state() == QProcess::NotRunning) return;
    m_dock.terminate();
    if (!m_dock.waitForFinished(int(stopGrace.count()))) {
        m_dock.kill();
        m_dock.waitForFinished(int(stopGrace.count()));
    }
}
