#include "platform/PowerOffNotice.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace platform {

namespace {
const QString login1Service = QStringLiteral("org.freedesktop.login1");
const QString login1Path = QStringLiteral("/org/freedesktop/login1");
const QString login1Manager = QStringLiteral("org.freedesktop.login1.Manager");
} // namespace

LogindPowerOffNotice::LogindPowerOffNotice(QObject* parent)
    : LogindPowerOffNotice(QDBusConnection::systemBus(), parent) {}

LogindPowerOffNotice::LogindPowerOffNotice(const QDBusConnection& bus, QObject* parent)
    : PowerOffNotice(parent), m_bus(bus) {
    if (!m_bus.isConnected()) return;
    m_bus.connect(login1Service, login1Path, login1Manager, QStringLiteral("PrepareForShutdown"), this,
                  SLOT(prepareForShutdown(bool)));
    takeDelayLock();
}

void LogindPowerOffNotice::prepareForShutdown(bool starting) {
    m_poweringOff = starting;
    if (!starting) {
        takeDelayLock();
        return;
    }
    emit willPowerOff();
    // Closing our copy of the descriptor lets the shutdown go on.
    m_lock = QDBusUnixFileDescriptor();
}

void LogindPowerOffNotice::takeDelayLock() {
    if (!m_bus.isConnected() || m_lock.isValid() || m_asking) return;
    QDBusMessage call =
        QDBusMessage::createMethodCall(login1Service, login1Path, login1Manager, QStringLiteral("Inhibit"));
    call << QStringLiteral("shutdown") << QStringLiteral("Quorvane")
         << QStringLiteral("Devolver el Dock a su estado predeterminado") << QStringLiteral("delay");
    // Asked without waiting, so start-up never stalls on a slow or missing logind.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    m_asking = true;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        m_asking = false;
        const QDBusPendingReply<QDBusUnixFileDescriptor> reply = *w;
        // A lock granted after the shutdown began would only hold the machine up.
        if (!reply.isError() && !m_poweringOff) m_lock = reply.value();
        w->deleteLater();
    });
}

} // namespace platform
