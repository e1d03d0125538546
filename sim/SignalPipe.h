#pragma once

#include <QList>
#include <QObject>
#include <initializer_list>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a Qt signal on the event loop (the self-pipe trick), so a tool of the
// simulated Mac ends between two steps of its work, never in the middle of writing a file.
// One instance per process.
class SignalPipe final : public QObject {
    Q_OBJECT
public:
    explicit SignalPipe(std::initializer_list<int> signals_, QObject* parent = nullptr);
    ~SignalPipe() override;

signals:
    void received(int signalNumber);

private:
    void drain();

    QList<int> m_signals;
    QSocketNotifier* m_notifier = nullptr;
};
