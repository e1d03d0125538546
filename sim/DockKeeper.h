#pragma once

#include "platform/MacPaths.h"

#include <QObject>
#include <QProcess>
#include <chrono>

class QTimer;

// Stands in for the system service that keeps the Dock running: starts the Dock of its Mac and starts it
// again, after a short pause, whenever it ends, until stop() is called.
class DockKeeper final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds restartDelay{100};
    // A Dock that cannot be started at all is tried again less often.
    static constexpr std::chrono::milliseconds failedStartDelay{1000};
    // How long stop() lets the Dock end on SIGTERM before it is killed.
    static constexpr std::chrono::milliseconds stopGrace{3000};

    explicit DockKeeper(platform::MacPaths mac, QObject* parent = nullptr);
    ~DockKeeper() override;

    void start();
    // Ends the Dock (SIGTERM, then SIGKILL after the grace period) and starts it no more.
    void stop();

signals:
    void dockStarted(qint64 pid);

private:
    void launch();
    void onFinished();
    void onError(QProcess::ProcessError error);

    platform::MacPaths m_mac;
    QProcess m_dock;
    QTimer* m_restart = nullptr;
    bool m_stopping = false;
};
