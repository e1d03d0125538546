#pragma once

#include "platform/MacPaths.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace platform {

// One program per Mac root. The first instance holds an exclusive lock on a file in the root's state
// folder for its lifetime (the kernel drops it however the process ends, so a killed instance never keeps
// a new one out) and listens on a local socket named after the root. A later launch on the same root
// finds the lock taken, hands its request to the holder (always a reopen) and ends.
//
// Each end takes the other only when it runs as the same user, and the listener takes only the one fixed
// request, bounded in size and time: anything else on the socket is dropped. Requests arrive through the
// event loop of the thread that claimed.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,      // this process owns the Mac root; later launches arrive as reopenRequested
        handedOver, // another instance owns it and took the reopen
        unanswered, // another instance owns it but did not take the reopen in time
    };

    explicit SingleInstance(MacPaths paths, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Once per object. A later launch keeps trying for `patience`: the owner may still be starting, or may
    // be ending, in which case this process becomes the first.
    Claim claim(std::chrono::milliseconds patience = std::chrono::milliseconds(3000));

    // Whether this process owns the root and accepts requests. An owner whose socket could not be made
    // still keeps others out with its lock; they then end unanswered.
    bool isListening() const;

    // The socket's name for a Mac root: a short name of fixed characters, the same for every spelling of
    // the root's path and different for each user.
    static QString serverName(const QString& macRoot);
    // The lock file, in the program's state folder of the Mac root.
    static QString lockFilePath(const MacPaths& paths);

    // What a later launch sends, whole, and what the owner answers once it took it.
    static const QByteArray reopenRequest;
    static const QByteArray acknowledgement;

signals:
    void reopenRequested();

private:
    enum class Lock { taken, held, failed };

    Lock takeLock();
    void listen();
    void acceptPending();
    void readRequest(QLocalSocket* socket);
    bool handOver(std::chrono::milliseconds patience) const;

    MacPaths m_paths;
    QString m_serverName;
    int m_lockFile = -1;
    QLocalServer* m_server = nullptr;
    int m_openConnections = 0;
};

} // namespace platform
