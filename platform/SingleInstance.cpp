#include "platform/SingleInstance.h"

#include "platform/RegularFile.h"

#include <QCryptographicHash>
#include <QDateTime>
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
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

const QByteArray SingleInstance::reopenRequest = QByteArrayLiteral("reopen\n");
const QByteArray SingleInstance::acknowledgement = QByteArrayLiteral("ok\n");

QByteArray SingleInstance::flagRequest(const QString& flag) {
    return QByteArrayLiteral("flag ") + flag.toUtf8() + '\n';
}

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

QString reason(int error) {
    switch (error) {
    case ENOTDIR:
        return QStringLiteral("la carpeta de estado no es una carpeta");
    case EACCES:
    case EPERM:
        return QStringLiteral("no hay permiso para escribir");
    case EROFS:
        return QStringLiteral("el disco es de solo lectura");
    case ENOSPC:
        return QStringLiteral("el disco está lleno");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The path to bind or connect to. A socket address holds little more than a hundred bytes, less than a
// deep state folder needs; such a socket is reached through a descriptor of its folder, which `folder`
// receives and the caller keeps open while it uses the path.
QString reachable(const QString& path, int& folder) {
    folder = -1;
    if (QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path))) return path;
    const QFileInfo info(path);
    folder = ::open(QFile::encodeName(info.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return path;
    return QStringLiteral("/proc/self/fd/%1/").arg(folder) + info.fileName();
}

struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

SingleInstance::SingleInstance(MacPaths paths, QStringList flags, QObject* parent)
    : QObject(parent), m_paths(std::move(paths)), m_flags(std::move(flags)) {}

SingleInstance::~SingleInstance() {
    // The socket goes before the lock: a launch that then finds the lock free owns the name too.
    delete m_server;
    if (m_socketFolder >= 0) ::close(m_socketFolder);
    if (m_lockFile >= 0) ::close(m_lockFile);
}

QString SingleInstance::serverName(const QString& macRoot) {
    // Every spelling of one root, links included, names one socket.
    const QByteArray key =
        QByteArray::number(::geteuid()) + '\0' + QFile::encodeName(MacPaths(macRoot).root());
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return QStringLiteral("quorvane-") + QString::fromLatin1(digest);
}

QString SingleInstance::socketPath(const MacPaths& paths) {
    // The shared temporary folder would let any user take the name first.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder =
        !runtime.isEmpty() && QFileInfo(runtime).isDir() ? runtime : QFileInfo(lockFilePath(paths)).path();
    return folder + QLatin1Char('/') + serverName(paths.root());
}

QString SingleInstance::lockFilePath(const MacPaths& paths) {
    return paths.applicationSupport() + QStringLiteral("/Quorvane/instancia.lock");
}

bool SingleInstance::isListening() const {
    return m_server && m_server->isListening();
}

// Two launches may find the same odd thing in the lock's place; the folder's own lock lets only one of
// them move it, so the other never moves the fresh lock file that replaced it.
bool SingleInstance::moveLockAside(const QByteArray& path) {
    const Descriptor folder{::open(QFile::encodeName(QFileInfo(QFile::decodeName(path)).path()).constData(),
                                   O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0 || ::flock(folder.fd, LOCK_EX | LOCK_NB) != 0) return false;
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0 || S_ISREG(entry.st_mode)) return true;
    return moveAside(QFile::decodeName(path), QDateTime::currentDateTimeUtc()).has_value();
}

SingleInstance::Lock SingleInstance::takeLock() {
    if (m_lockFile >= 0) return Lock::taken;
    const QString path = lockFilePath(m_paths);
    const QByteArray name = QFile::encodeName(path);
    QDir().mkpath(QFileInfo(path).path());
    const auto failed = [&](int error) {
        m_failure = reason(error) + QStringLiteral(" (") + path + QLatin1Char(')');
        return Lock::failed;
    };
    // Anything but a regular file in the lock's place (a folder, a FIFO, a link) is no lock of ours: it is
    // kept aside and a fresh file takes its place. It is never opened: a device could block or answer.
    struct stat entry {};
    if (::lstat(name.constData(), &entry) == 0 && !S_ISREG(entry.st_mode)) {
        if (!moveLockAside(name)) return errno == EWOULDBLOCK ? Lock::busy : failed(errno);
        return Lock::busy;
    }
    // Not followed through a link, never blocking on a FIFO, and not handed to the programs we start.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) return errno == ELOOP || errno == EISDIR || errno == ENXIO ? Lock::busy : failed(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return Lock::busy;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Lock::held : failed(error);
    }
    m_lockFile = fd;
    return Lock::taken;
}

SingleInstance::Claim SingleInstance::claim(std::chrono::milliseconds patience, const QString& flag) {
    Q_ASSERT_X(!m_server && m_lockFile < 0, "SingleInstance::claim", "claims once");
    const QDeadlineTimer deadline(patience);
    const QByteArray request = flag.isEmpty() ? reopenRequest : flagRequest(flag);
    for (;;) {
        switch (takeLock()) {
        case Lock::taken:
            listen();
            return Claim::first;
        case Lock::failed:
            return Claim::unguarded;
        case Lock::held:
            if (handOver(request, remaining(deadline))) return Claim::handedOver;
            break;
        case Lock::busy:
            break;
        }
        if (deadline.hasExpired()) return Claim::unanswered;
        QThread::msleep(std::min(retryPause, remaining(deadline)).count());
    }
}

void SingleInstance::listen() {
    // What an earlier owner wrote names no socket of this one.
    (void)!::ftruncate(m_lockFile, 0);
    const QString path = socketPath(m_paths);
    const QString address = reachable(path, m_socketFolder);
    // Holding the lock, whatever lies at the socket's path is a killed owner's leftover or something that
    // is not ours to keep there.
    struct stat entry {};
    const QByteArray name = QFile::encodeName(address);
    if (::lstat(name.constData(), &entry) == 0 && ::unlink(name.constData()) != 0)
        moveAside(address, QDateTime::currentDateTimeUtc());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(maxOpenConnections);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptPending);
    if (!m_server->listen(address)) {
        qWarning("Quorvane: no se pudo abrir el enchufe %s: %s", qPrintable(path),
                 qPrintable(m_server->errorString()));
        return;
    }
    // Later launches may see another runtime folder than this process did (a login item, a shell with its
    // own environment): the lock, which only its holder writes, tells them where the owner listens.
    const QByteArray line = QFile::encodeName(path) + '\n';
    if (::pwrite(m_lockFile, line.constData(), size_t(line.size()), 0) != line.size())
        (void)!::ftruncate(m_lockFile, 0);
}

QString SingleInstance::ownerSocketPath() const {
    // Only a whole line names the socket. Without one (an owner still starting, or one whose socket could not
    // be made) the launch looks where it would listen itself.
    const std::optional<QByteArray> bytes = readRegularFile(lockFilePath(m_paths), PATH_MAX + 1);
    if (bytes && bytes->startsWith('/') && bytes->indexOf('\n') == bytes->size() - 1)
        return QFile::decodeName(bytes->chopped(1));
    return socketPath(m_paths);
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
    QList<QByteArray> requests{reopenRequest};
    qsizetype longest = reopenRequest.size();
    for (const QString& flag : std::as_const(m_flags)) {
        requests.append(flagRequest(flag));
        longest = std::max(longest, requests.last().size());
    }
    // Never more than one byte past the longest request is read: enough to tell that it was something else.
    // Each request ends at its only line feed, so none begins another.
    const QByteArray arrived = socket->peek(longest + 1);
    const auto begun = std::find_if(requests.cbegin(), requests.cend(),
                                    [&](const QByteArray& request) { return request.startsWith(arrived); });
    if (begun == requests.cend()) {
        drop(socket);
        return;
    }
    if (arrived.size() < begun->size()) return;
    socket->read(arrived.size());
    socket->write(acknowledgement);
    socket->flush();
    socket->disconnectFromServer();
    if (*begun == reopenRequest)
        emit reopenRequested();
    else
        emit flagRequested(m_flags.at(int(begun - requests.cbegin()) - 1));
}

bool SingleInstance::handOver(const QByteArray& request, std::chrono::milliseconds patience) const {
    const QDeadlineTimer deadline(patience);
    Descriptor folder;
    const QString address = reachable(ownerSocketPath(), folder.fd);
    QLocalSocket socket;
    socket.connectToServer(address);
    if (!socket.waitForConnected(int(remaining(deadline).count()))) return false;
    if (!peerIsThisUser(socket.socketDescriptor())) return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(int(remaining(deadline).count()))) return false;
    QByteArray answer;
    while (answer.size() < acknowledgement.size() && !deadline.hasExpired()) {
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(remaining(deadline).count()))) break;
        answer += socket.read(acknowledgement.size() - answer.size());
    }
    return answer == acknowledgement;
}

} // namespace platform
