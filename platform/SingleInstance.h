#pragma once

#include "platform/MacPaths.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>

class QLocalServer;
class QLocalSocket;

namespace platform {

// One program per Mac root. The first instance holds an exclusive lock on a file in the root's state
// folder for its lifetime (the kernel drops it however the process ends, so a killed instance never keeps
// a new one out) and listens on a local socket named after the root, in the user's runtime folder, whose
// path it writes into the lock file. A later launch on the same root finds the lock taken, hands its request
// to the holder at that path (a reopen, or one of the flags the holder takes) and ends. Where no lock can be
// held at all, nobody runs as the first: the program must not become a second writer of the same files.
//
// The lock alone decides who runs; the socket only carries requests, so whatever lies at its path never
// keeps the owner out. Each end takes the other only when it runs as the same user, and the listener takes
// only its fixed requests, bounded in size and time: anything else on the socket is dropped. Requests
// arrive through the event loop of the thread that claimed.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        first,      // this process owns the Mac root; later launches arrive as reopenRequested/flagRequested
        handedOver, // another instance owns it and took the request
        unanswered, // another instance owns it but did not take the request in time
        unguarded,  // no lock can be held here (see failure()); the process must not run
    };

    // `flags`: the launch flags a later launch may hand over instead of a reopen.
    explicit SingleInstance(MacPaths paths, QStringList flags = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Once per object. A later launch keeps trying for `patience`: the owner may still be starting, or may
    // be ending, in which case this process becomes the first. `flag`, when not empty, is what a later
    // launch hands over in place of a reopen.
    Claim claim(std::chrono::milliseconds patience = std::chrono::milliseconds(3000),
                const QString& flag = {});

    // After Claim::unguarded: why no lock could be held, and where.
    const QString& failure() const { return m_failure; }

    // Whether this process owns the root and accepts requests. An owner whose socket could not be made
    // still keeps others out with its lock; they then end unanswered.
    bool isListening() const;

    // The socket's name for a Mac root: a short name of fixed characters, the same for every spelling of
    // the root's path and different for each user.
    static QString serverName(const QString& macRoot);
    // Where the socket lies: in $XDG_RUNTIME_DIR, the user's own, or in the state folder without one.
    static QString socketPath(const MacPaths& paths);
    // The lock file, in the program's state folder of the Mac root.
    static QString lockFilePath(const MacPaths& paths);

    // What a later launch sends, whole, and what the owner answers once it took it.
    static const QByteArray reopenRequest;
    static QByteArray flagRequest(const QString& flag);
    static const QByteArray acknowledgement;

signals:
    void reopenRequested();
    void flagRequested(const QString& flag);

private:
    enum class Lock { taken, held, busy, failed };

    Lock takeLock();
    bool moveLockAside(const QByteArray& path);
    void listen();
    void acceptPending();
    void readRequest(QLocalSocket* socket);
    bool handOver(const QByteArray& request, std::chrono::milliseconds patience) const;
    // Where the lock's holder said it listens; where this process would listen until it said so.
    QString ownerSocketPath() const;

    MacPaths m_paths;
    QStringList m_flags;
    QString m_failure;
    int m_lockFile = -1;
    // The socket's folder when its full path is too long for a socket address: the socket is then reached
    // through this descriptor.
    int m_socketFolder = -1;
    QLocalServer* m_server = nullptr;
    int m_openConnections = 0;
};

} // namespace platform
