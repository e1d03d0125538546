/*
 * Carries POSIX signals into the Qt event loop through a pipe. The handler writes the signal
 * number as one byte, and a notifier on the read end calls readPending, which emits it as
 * terminationRequested outside the handler. The pipe ends are globals because a handler receives
 * no object, which is why one instance at a time may own them.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Written by the handler, which may touch nothing but these.
volatile sig_atomic_t g_writeEnd = -1;
int g_readEnd = -1;

extern "C" void onTerminationSignal(int signal) {
    // The write may change errno between a failed call in the interrupted code and its check of
    // the cause.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &number, 1);
    errno = savedErrno;
}

} // namespace

PosixTerminationSignals::PosixTerminationSignals(QObject* parent) : TerminationSignals(parent) {
    Q_ASSERT_X(g_readEnd < 0, "PosixTerminationSignals", "only one instance may exist at a time");
    if (g_readEnd >= 0) return;
    int fds[2];
    // Non-blocking at both ends: the handler cannot hang on a full pipe, and readPending stops
    // once it is empty.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    g_readEnd = fds[0];
    g_writeEnd = fds[1];

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < handled.size(); ++i) {
        if (::sigaction(handled[i], &action, &m_previous[i]) == 0) continue;
        // Puts back the handlers already replaced: a failure at index 2 restores 1, then 0.
        while (i-- > 0)
            ::sigaction(handled[i], &m_previous[i], nullptr);
        ::close(fds[0]);
        ::close(fds[1]);
        g_readEnd = -1;
        g_writeEnd = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PosixTerminationSignals::readPending);
}

PosixTerminationSignals::~PosixTerminationSignals() {
    if (!m_notifier) return;
    // The old handlers return before the pipe closes, so a later signal does not write to a closed
    // or reused descriptor.
    for (std::size_t i = 0; i < handled.size(); ++i)
        ::sigaction(handled[i], &m_previous[i], nullptr);
    delete m_notifier;
    const int writeEnd = g_writeEnd;
    g_writeEnd = -1;
    ::close(writeEnd);
    ::close(g_readEnd);
    g_readEnd = -1;
}

void PosixTerminationSignals::readPending() {
    unsigned char numbers[16];
    for (;;) {
        const ssize_t got = ::read(g_readEnd, numbers, sizeof numbers);
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i)
            emit terminationRequested(numbers[i]);
    }
}

} // namespace platform
