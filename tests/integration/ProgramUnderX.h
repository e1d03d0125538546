#pragma once

#include "SimulatedMac.h"

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>
#include <chrono>
#include <csignal>

namespace integration {

// An X server of its own on a free display, for as long as the object lives; none when Xvfb is not
// installed or does not start.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Such as ":3"; empty when there is no server.
    const QString& display() const { return m_display; }
    // Ends the server at once, as a crashed or closed display ends; every client loses its connection.
    void stop();

private:
    QProcess m_server;
    QString m_display;
};

// Whether the X server on `display` shows a window titled `title` of `size`; false without a display or
// without xwininfo.
bool showsWindow(const VirtualDisplay& display, const QString& title, const QSize& size);
// Whether windows can be looked for on `display` at all.
bool canSeeWindows(const VirtualDisplay& display);

// Whether process `pid` handles `signal` itself (its handler is installed).
bool catches(qint64 pid, int signal);

// The real program of the build on a simulated Mac, started as the user starts it: on `display` when it
// has a server (offscreen otherwise), on the Mac's root. The virtual display is a bare desktop, so the
// host's session bus is not handed on. Whatever still runs when the object goes is ended: SIGTERM, then
// SIGKILL after 5 s. The Mac and the display must outlive the object.
class ProgramUnderX {
public:
    ProgramUnderX(const SimulatedMac& mac, const VirtualDisplay& display);
    ~ProgramUnderX();
    ProgramUnderX(const ProgramUnderX&) = delete;
    ProgramUnderX& operator=(const ProgramUnderX&) = delete;

    // ${QUORVANE_BUILD_DIR}/app/quorvane.
    static QString path();

    // Starts the program with `arguments`; false (with a test failure) when it did not start.
    bool start(const QStringList& arguments = {});
    QProcess& process() { return m_process; }
    qint64 pid() const { return m_process.processId(); }

    // Sends `signal` once the program handles it itself, and waits for its end; true when it ended
    // within `timeout`. A program that never takes the signal as its own is not sent it.
    bool end(int signal = SIGTERM, std::chrono::milliseconds timeout = std::chrono::milliseconds(15000));

private:
    QProcess m_process;
    QProcessEnvironment m_environment;
};

} // namespace integration
