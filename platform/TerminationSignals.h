#pragma once

#include <QObject>
#include <array>
#include <csignal>

class QSocketNotifier;

namespace platform {

// Requests from outside to end the program (the session ending, a terminal's Ctrl-C), delivered on the
// main thread so that the program can quit in the same orderly way as when the user quits it.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // `signal` is the number of the signal that asked, such as SIGTERM.
    void terminationRequested(int signal);
};

// SIGTERM, SIGINT and SIGHUP (a closed terminal, some desktops' logout) through a self-pipe: the handler
// only writes the signal's number to a pipe, and a socket notifier on the main thread reads it and emits
// terminationRequested. At most one instance exists at a time; its destructor puts the earlier handlers
// back.
class PosixTerminationSignals final : public TerminationSignals {
    Q_OBJECT
public:
    explicit PosixTerminationSignals(QObject* parent = nullptr);
    ~PosixTerminationSignals() override;

    // False when the pipe or the handlers could not be set up; nothing is then delivered.
    bool isActive() const { return m_notifier != nullptr; }

private:
    void readPending();

    static constexpr std::array<int, 3> handled{SIGTERM, SIGINT, SIGHUP};

    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, handled.size()> m_previous{};
};

} // namespace platform
