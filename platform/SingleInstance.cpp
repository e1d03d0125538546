#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

const QByteArray SingleInstance::reopenRequest = QByteArrayLiteral("reopen\n");
const QByteArray SingleInstance::acknowledgement = QByteArrayLiteral("ok\n");

namespace {

using namespace std::chrono_literals;

// A request that has not arrived whole by then never will; its connection goes.
constexpr auto requestTimeout = 1000ms;
// Launches that arrive together beyond this many wait for a free place or give up.
constexpr int maxOpenConnections = 4;
constexpr auto retryPause = 50ms;

// Whether the process at the other end of a connected local socket runs as this process's user.
bool peerIsThisUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return length == sizeof credentials && credentials.uid == ::geteuid();
}

std::chrono::milliseconds remaining(const QDeadlineTimer& deadline) {
    return std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime()));
}

void drop(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

} // namespace

SingleInstance::SingleInstance(MacPaths paths, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_serverName(serverName(m_paths.root())) {}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock: a launch that then finds the lock free owns the name too.
    delete m_server;
    if (m_lockFile >= 0) ::close(m_lockFile);
}

QString SingleInstance::serverName(const QString& macRoot) {
    // Every spelling of one root, links included, names one socket.
    const QByteArray key = QByteArray::number(::geteuid()) + '\0' + QFile::encodeName(MacPaths(macRoot).root());
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("quorvane-") + QString::fromLatin1(digest);
}

QString SingleInstance::lockFilePath(const MacPaths& paths) {
    return paths.applicationSupport() + QStringLiteral("/Quorvane/instancia.lock");
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

SingleInstance::Lock SingleInstance::takeLock() {
    if (m_lockFile >= 0) return Lock::taken;
    const QString path = lockFilePath(m_paths);
    QDir().mkpath(QFileInfo(path).path());
    // Not followed through a link, never blocking on a FIFO, and not handed to the programs we start.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return Lock::failed;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Lock::failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Lock::held : Lock::failed;
    }
    m_lockFile = fd;
    return Lock::taken;
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds patience) {
    Q_ASSERT_X(!m_server && m_lockFile < 0, "SingleInstance::claim", "claims once");
    const QDeadlineTimer deadline(patience);
    for (;;) {
        switch (takeLock()) {
        case Lock::taken:
            // Holding the lock, any socket of that name is a killed owner's leftover.
            QLocalServer::removeServer(m_serverName);
            listen();
            return Claim::first;
        case Lock::failed:
            // No lock to be had (a read-only state folder, something odd in the lock's place): the program
            // still runs, only without the guard. A live owner's socket is left alone.
            qWarning("Quorvane: no se pudo tomar el cerrojo de %s", qPrintable(lockFilePath(m_paths)));
            listen();
            return Claim::first;
        case Lock::held:
            if (handOver(remaining(deadline))) return Claim::handedOver;
            break;
        }
        if (deadline.hasExpired()) return Claim::unanswered;
        QThread::msleep(std::min(retryPause, remaining(deadline)).count());
    }
}

void SingleInstance::listen() {
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(maxOpenConnections);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptPending);
    if (!m_server->listen(m_serverName))
        qWarning("Quorvane: no se pudo abrir el enchufe %s: %s", qPrintable(m_serverName),
                 qPrintable(m_server->errorString()));
}

void SingleInstance::acceptPending() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_openConnections >= maxOpenConnections || !peerIsThisUser(socket->socketDescriptor())) {
            drop(socket);
            continue;
        }
        ++m_openConnections;
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequest(socket); });
        QTimer::singleShot(requestTimeout, socket, [socket] { drop(socket); });
        readRequest(socket);
    }
}

void SingleInstance::readRequest(QLocalSocket* socket) {
    if (socket->state() != QLocalSocket::ConnectedState) return;
    // Never more than one byte past the request is read: enough to tell that it was something else.
    const QByteArray arrived = socket->peek(reopenRequest.size() + 1);
    if (!reopenRequest.startsWith(arrived)) {
        drop(socket);
        return;
    }
    if (arrived.size() < reopenRequest.size()) return;
    socket->read(arrived.size());
    socket->write(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    emit reopenRequested();
}

bool SingleInstance::handOver(std::chrono::milliseconds patience) const {
    const QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(int(remaining(deadline).count()))) return false;
    if (!peerIsThisUser(socket.socketDescriptor())) return false;
    socket.write(reopenRequest);
    if (!socket.waitForBytesWritten(int(remaining(deadline).count()))) return false;
    QByteArray answer;
    while (answer.size() < acknowledgement.size() && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(remaining(deadline).count()))) break;
        answer += socket.read(acknowledgement.size() - answer.size());
    }
    return answer == acknowledgement;
}

} // namespace platform
