#include "sim/SignalPipe.h"

#include <QSocketNotifier>
#include <QtGlobal>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalPipe::SignalPipe(std::initializer_list<int> signals_, QObject* parent)
    : QObject(parent), m_signals(signals_) {
    Q_ASSERT_X(g_pipe[0] < 0, "SignalPipe", "one SignalPipe per process");
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) qFatal("SignalPipe: no pipe (%s)", strerror(errno));
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalPipe::drain);

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigset_t handled;
    sigemptyset(&handled);
    for (const int number : m_signals) {
        sigaction(number, &action, nullptr);
        sigaddset(&handled, number);
    }
    // A starter may hand these signals over blocked (the keeper does), so one that arrived while the
    // process was still starting is delivered now, to the handler.
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

SignalPipe::~SignalPipe() {
    // Signals that arrive from here on end the process the default way.
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    for (const int number : m_signals)
        sigaction(number, &action, nullptr);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void SignalPipe::drain() {
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit received(byte);
}
