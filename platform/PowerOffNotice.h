#pragma once

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

namespace platform {

// Tells the program, on the main thread, that the machine is about to power off, so that it can return
// the Dock to the Default first.
class PowerOffNotice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether an announcement can come at all; false where the system has no way to give one.
    virtual bool canAnnounce() const { return true; }

signals:
    // Emitted once per power-off announcement, before the machine goes down. Handlers run synchronously.
    void willPowerOff();
};

// logind's PrepareForShutdown signal. While the program runs it holds a "delay" inhibitor lock on
// shutdown, so the machine waits (up to logind's own limit) until willPowerOff's handlers have
// returned; the lock is released right after them and taken again when the shutdown is called off.
// Without a bus, or without logind on it, nothing is announced and nothing is reported.
class LogindPowerOffNotice final : public PowerOffNotice {
    Q_OBJECT
public:
    // On the system bus.
    explicit LogindPowerOffNotice(QObject* parent = nullptr);
    // On a given bus; for tests with a private bus.
    explicit LogindPowerOffNotice(const QDBusConnection& bus, QObject* parent = nullptr);

    // Whether it listens on a bus.
    bool canAnnounce() const override { return m_bus.isConnected(); }
    // Whether the delay lock is held at the moment.
    bool holdsDelayLock() const { return m_lock.isValid(); }

public slots:
    // The argument of PrepareForShutdown: true when a shutdown starts, false when it was called off.
    void prepareForShutdown(bool starting);

private:
    void takeDelayLock();

    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_lock;
    bool m_asking = false;
    bool m_poweringOff = false;
};

} // namespace platform
