#pragma once

#include "platform/Platform.h"
#include "support/FakeShell.h"
#include "support/VirtualClock.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <utility>

namespace testing_support {

// The stored side of a preference domain, shared by every FakePreferencesDomain of that name, the way
// a file on disk is shared by processes. A test plays "another process" (the Dock) by editing it.
struct FakeDomainStore {
    QVariantMap values;
    int synchronizeCount = 0;
    // Every synchronisation fails, as with a lock that cannot be taken: nothing is written.
    bool failSynchronize = false;
    // A synchronisation with writes fails, as with a lock that cannot be made; reading still works.
    bool failWrites = false;
    // Another process holds the lock: a synchronisation with writes finds it busy and keeps them.
    bool locked = false;
};

// Cache and pending writes like the real domain, against a FakeDomainStore.
class FakePreferencesDomain final : public platform::PreferencesDomain {
public:
    FakePreferencesDomain(QString name, std::shared_ptr<FakeDomainStore> store);
    QString name() const override { return m_name; }
    QVariant copyValue(const QString& key) const override { return m_cache.value(key); }
    QVariant copyStoredValue(const QString& key) const override { return m_stored.value(key); }
    void setValue(const QString& key, const QVariant& value) override;
    Sync trySynchronize() override;
    bool reload() override;
    void dropPendingWrites() override;

private:
    QString m_name;
    std::shared_ptr<FakeDomainStore> m_store;
    QVariantMap m_stored; // the store as last read
    QVariantMap m_cache;
    QMap<QString, QVariant> m_pending; // invalid variant: removal
};

class FakeRunningApplications final : public platform::RunningApplications {
public:
    QList<qint32> processIDs(const QString& bundleID) const override { return apps.value(bundleID); }
    QHash<QString, QList<qint32>> apps;
};

class FakeProcessControl final : public platform::ProcessControl {
public:
    struct Signal {
        qint32 pid;
        int signal;
    };
    struct Launch {
        QString program;
        QStringList arguments;
    };
    bool signal(qint32 pid, int sig) override;
    bool launchDetached(const QString& program, const QStringList& arguments) override;

    QList<Signal> signals_;
    QList<Launch> launches;
    // Called after each recorded signal or launch, so a test's fake Dock can react.
    std::function<void(const Signal&)> onSignal;
    std::function<void(const Launch&)> onLaunch;
    bool launchSucceeds = true;
};

class FakeWorkspace final : public platform::Workspace {
public:
    std::optional<QString> applicationPath(const QString& bundleID) const override;
    QString displayName(const QString& path) const override;
    // The image kept for the path, scaled down as a real bundle's would be; each call is counted.
    QImage icon(const QString& bundlePath, int longestSide) const override;
    bool reduceMotion() const override { return reduceMotionOn; }

    QHash<QString, QString> applications; // bundle identifier -> bundle path
    QHash<QString, QImage> icons;
    mutable QList<std::pair<QString, int>> iconRequests; // bundle path, longest side
    // The library decodes on worker threads; the tests read what was asked once they are done.
    mutable QMutex iconGuard;
    // Called at the start of every icon(), on the thread that runs it.
    std::function<void()> beforeIcon;
    bool reduceMotionOn = false;
};

class FakeHaptics final : public platform::Haptics {
public:
    void perform(platform::HapticPattern pattern) override { patterns.append(pattern); }
    QList<platform::HapticPattern> patterns;
};

class FakeSystemLog final : public platform::SystemLog {
public:
    void write(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// A whole fake platform on a virtual clock, with its Mac root in a fresh temporary folder, installed as
// the current platform for its lifetime.
class FakePlatform {
public:
    enum class Root {
        direct,
        throughLink, // the root is named through a symbolic link to the folder
    };
    explicit FakePlatform(Root root = Root::direct);
    ~FakePlatform();

    platform::Platform& platform() { return *m_platform; }
    const platform::MacPaths& paths() const { return m_platform->paths; }
    VirtualClock& clock() { return *m_clock; }
    FakeRunningApplications& running() { return *m_running; }
    FakeProcessControl& processes() { return *m_processes; }
    FakeWorkspace& workspace() { return *m_workspace; }
    FakeHaptics& haptics() { return *m_haptics; }
    FakeSystemLog& log() { return *m_log; }
    FakeLoginItem& loginItem() { return *m_loginItem; }
    // The stored side of a domain, made on first use.
    FakeDomainStore& store(const QString& domain);
    std::shared_ptr<FakeDomainStore> storePtr(const QString& domain);

private:
    QTemporaryDir m_root;
    std::unique_ptr<platform::Platform> m_platform;
    VirtualClock* m_clock;
    FakeRunningApplications* m_running;
    FakeProcessControl* m_processes;
    FakeWorkspace* m_workspace;
    FakeHaptics* m_haptics;
    FakeSystemLog* m_log;
    FakeLoginItem* m_loginItem;
    QHash<QString, std::shared_ptr<FakeDomainStore>> m_stores;
};

} // namespace testing_support
