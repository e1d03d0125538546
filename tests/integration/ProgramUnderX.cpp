/*
 * Runs an X server without a screen and the program under test on it, and finds windows by reading
 * xwininfo's listing. The display must exist before the program object, whose constructor copies
 * the display's name into the child's environment. Waits on the child processes are bounded, and
 * the destructors ask a process to terminate before they kill it.
 */
#include "ProgramUnderX.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace integration {

VirtualDisplay::VirtualDisplay() {
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty()) return;
    // -displayfd: the server picks a free display and writes its number to standard output.
    m_server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1440x900x24"});
    if (!m_server.waitForStarted(5000)) return;
    QByteArray number;
    waitUntil(
        [&] {
            // Waiting here also lets QProcess notice the server's exit, which the state check
            // below relies on.
            m_server.waitForReadyRead(50);
            number += m_server.readAllStandardOutput();
            return number.contains('\n') || m_server.state() == QProcess::NotRunning;
        },
        5000ms);
    // With no number the display name stays empty, which the other functions here take as having
    // no display.
    if (number.trimmed().isEmpty()) return;
    // An answer of "99" and a newline becomes ":99".
    m_display = ":" + QString::fromLatin1(number.trimmed());
}

VirtualDisplay::~VirtualDisplay() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(2000);
    }
}

// Ends the server at once, without the polite request the destructor makes first; the display name
// is kept.
void VirtualDisplay::stop() {
    if (m_server.state() == QProcess::NotRunning) return;
    m_server.kill();
    m_server.waitForFinished(3000);
}

bool canSeeWindows(const VirtualDisplay& display) {
    return !display.display().isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty();
}

bool showsWindow(const VirtualDisplay& display, const QString& title, const QSize& size) {
    if (!canSeeWindows(display)) return false;
    QProcess info;
    info.start(QStringLiteral("xwininfo"), {"-display", display.display(), "-root", "-tree"});
    if (!info.waitForFinished(3000)) {
        info.kill();
        info.waitForFinished();
        return false;
    }
    // A window's title, class and geometry share one line of the tree. The plus sign closes the
    // height, so 380x50 does not match a window of 380x500.
    const QByteArray named = "\"" + title.toUtf8() + "\": (";
    const QByteArray sized = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height()) + "+";
    for (const QByteArray& line : info.readAllStandardOutput().split('\n'))
        if (line.contains(named) && line.contains(sized)) return true;
    return false;
}

// Whether the process has a handler installed for the signal, read from the kernel's mask of
// caught signals; false once the process is gone.
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const quint64 mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        // Signal n is bit n - 1: SIGTERM is 15, so a mask of 4000 in hexadecimal, shifted right by
        // 14, leaves 1.
        return ok && (mask >> (signal - 1) & 1);
    }
    return false;
}

ProgramUnderX::ProgramUnderX(const SimulatedMac& mac, const VirtualDisplay& display)
    : m_environment(QProcessEnvironment::systemEnvironment()) {
    m_environment.insert("QUORVANE_MAC_ROOT", mac.root());
    if (display.display().isEmpty()) {
        m_environment.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        m_environment.insert("QT_QPA_PLATFORM", "xcb");
        m_environment.insert("DISPLAY", display.display());
        // Without these two the program is not pointed at the session bus or Wayland display of
        // the desktop the tests run from.
        m_environment.remove("DBUS_SESSION_BUS_ADDRESS");
        m_environment.remove("WAYLAND_DISPLAY");
    }
    // LSAN_OPTIONS comes from the test's environment, with the suppressions for the system's libraries.
}

ProgramUnderX::~ProgramUnderX() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString ProgramUnderX::path() {
    return builtProgram("app/quorvane");
}

bool ProgramUnderX::start(const QStringList& arguments) {
    m_process.setProcessEnvironment(m_environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start(path(), arguments);
    const bool started = m_process.waitForStarted();
    EXPECT_TRUE(started) << "the program did not start: " << m_process.errorString().toStdString();
    return started;
}

bool ProgramUnderX::end(int signal, std::chrono::milliseconds timeout) {
    // A program that ended earlier counts as ended, however it ended, so callers check the exit
    // status and code themselves.
    if (m_process.state() == QProcess::NotRunning) return true;
    // Until the program handles the signal, it would only die of it.
    if (!waitUntil([&] { return catches(pid(), signal); }, 10s)) return false;
    ::kill(pid_t(pid()), signal);
    // The timeout counts from the signal, after up to 10 s of waiting for the handler. On false
    // the process may still run, and the destructor ends it.
    return m_process.waitForFinished(int(timeout.count()));
}

} // namespace integration
