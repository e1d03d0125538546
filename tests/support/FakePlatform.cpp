/*
 * Fakes the system services in memory and joins them into one installed platform. A preferences
 * domain answers from its own copies, queues writes and moves them to a shared FakeDomainStore on
 * synchronising, so two domains of one name meet only there. Process control and workspace record
 * requests and answer from fields a test sets. FakePlatform gives ownership of the services to its
 * platform::Platform and keeps raw pointers for the test.
 */
#include "support/FakePlatform.h"

#include "platform/AnimationDriver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <algorithm>

namespace testing_support {

// Members initialise in declaration order, so m_store is already filled when m_stored reads it,
// and m_cache copies m_stored after that.
FakePreferencesDomain::FakePreferencesDomain(QString name, std::shared_ptr<FakeDomainStore> store)
    : m_name(std::move(name)), m_store(std::move(store)), m_stored(m_store->values), m_cache(m_stored) {}

// The change shows in copyValue() at once, but in copyStoredValue() and other domains only after a
// synchronisation stores it.
void FakePreferencesDomain::setValue(const QString& key, const QVariant& value) {
    m_pending.insert(key, value);
    if (value.isValid())
        m_cache.insert(key, value);
    else
        m_cache.remove(key);
}

platform::PreferencesDomain::Sync FakePreferencesDomain::trySynchronize() {
    ++m_store->synchronizeCount;
    // Comes before the failure checks, so a locked store with writes pending reports locked even
    // when failWrites is set. The writes stay queued for the next try; with none pending the lock
    // does not matter.
    if (m_store->locked && !m_pending.isEmpty()) return Sync::locked;
    if (m_store->failSynchronize || (m_store->failWrites && !m_pending.isEmpty())) {
        // As the file domain: the pending writes go, and the stored values (which always read) show.
        m_pending.clear();
        m_stored = m_store->values;
        m_cache = m_stored;
        return Sync::failed;
    }
    // Only the pending keys are touched, so what another process stored under other keys survives.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.value().isValid())
            m_store->values.insert(it.key(), it.value());
        else
            m_store->values.remove(it.key());
    }
    m_pending.clear();
    m_stored = m_store->values;
    m_cache = m_stored;
    return Sync::stored;
}

// Lays the pending writes over the fresh values: a store of a=1, b=2 with a pending a=5 shows a=5,
// b=2. On failure the old copies stay.
bool FakePreferencesDomain::reload() {
    if (m_store->failSynchronize) return false;
    m_stored = m_store->values;
    m_cache = m_stored;
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (it.value().isValid())
            m_cache.insert(it.key(), it.value());
        else
            m_cache.remove(it.key());
    }
    return true;
}

// Falls back to the store as it is now, which may differ from what was last read.
void FakePreferencesDomain::dropPendingWrites() {
    m_pending.clear();
    m_stored = m_store->values;
    m_cache = m_stored;
}

// Reports success for any pid, listed or not; an effect comes only from the hook.
bool FakeProcessControl::signal(qint32 pid, int sig) {
    signals_.append({pid, sig});
    if (onSignal)
        onSignal(signals_.last());
    return true;
}

bool FakeProcessControl::launchDetached(const QString& program, const QStringList& arguments) {
    launches.append({program, arguments});
    if (onLaunch)
        onLaunch(launches.last());
    return launchSucceeds;
}

std::optional<QString> FakeWorkspace::applicationPath(const QString& bundleID) const {
    const auto it = applications.constFind(bundleID);
    if (it == applications.cend())
        return std::nullopt;
    return *it;
}

QImage FakeWorkspace::icon(const QString& bundlePath, int longestSide) const {
    // Runs before the guard is taken, so a hook that waits does not block icon() on other threads.
    if (beforeIcon) beforeIcon();
    const QMutexLocker locked(&iconGuard);
    iconRequests.append({bundlePath, longestSide});
    const QImage image = icons.value(bundlePath);
    // Images are never enlarged: 64 by 32 becomes 32 by 16 for a longest side of 32, but comes
    // back unchanged for 128 or 0.
    if (longestSide <= 0 || image.isNull() || std::max(image.width(), image.height()) <= longestSide)
        return image;
    return image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// cleanPath() drops a trailing slash, which would leave fileName() empty:
// "/Applications/Mail.app/" gives "Mail.app".
QString FakeWorkspace::displayName(const QString& path) const { return QFileInfo(QDir::cleanPath(path)).fileName(); }

namespace {

QString macRoot(const QTemporaryDir& folder, FakePlatform::Root root) {
    if (root == FakePlatform::Root::direct) return folder.path();
    const QString real = folder.path() + "/mac";
    const QString link = folder.path() + "/link";
    QDir().mkpath(real);
    QFile::link(real, link);
    return link;
}

} // namespace

FakePlatform::FakePlatform(Root root) {
    auto p = std::make_unique<platform::Platform>(platform::MacPaths(macRoot(m_root, root), "tester"));
    auto clock = std::make_unique<VirtualClock>();
    auto running = std::make_unique<FakeRunningApplications>();
    auto processes = std::make_unique<FakeProcessControl>();
    auto workspace = std::make_unique<FakeWorkspace>();
    auto haptics = std::make_unique<FakeHaptics>();
    auto log = std::make_unique<FakeSystemLog>();
    auto loginItem = std::make_unique<FakeLoginItem>();
    // Taken before the moves below, which leave these unique_ptrs null.
    m_clock = clock.get();
    m_running = running.get();
    m_processes = processes.get();
    m_workspace = workspace.get();
    m_haptics = haptics.get();
    m_log = log.get();
    m_loginItem = loginItem.get();
    p->clock = std::move(clock);
    p->running = std::move(running);
    p->processes = std::move(processes);
    p->workspace = std::move(workspace);
    p->haptics = std::move(haptics);
    p->log = std::move(log);
    p->loginItem = std::move(loginItem);
    // Domains of one name share a store. The lambda holds this, so it may be called only while the
    // FakePlatform lives.
    p->makeDomain = [this](const QString& domain) {
        return std::make_unique<FakePreferencesDomain>(domain, storePtr(domain));
    };
    m_platform = std::move(p);
    QDir().mkpath(m_platform->paths.applicationSupport());
    QDir().mkpath(m_platform->paths.preferencesFolder());
    platform::install(m_platform.get());
    // Motion runs in the test's time, and reduced motion is the fake workspace's setting.
    platform::AnimationDriver::instance().use(*m_clock,
                                              [workspace = m_workspace] { return workspace->reduceMotion(); });
}

FakePlatform::~FakePlatform() {
    // The driver is a singleton that outlives this object, so it must let go of the clock and
    // workspace before they are destroyed.
    platform::AnimationDriver::instance().reset();
    // Coroutines still asleep on the clock are abandoned with it.
    platform::install(nullptr);
}

FakeDomainStore& FakePlatform::store(const QString& domain) { return *storePtr(domain); }

// Each store is a separate heap object, so a reference from store() stays valid when the hash
// grows.
std::shared_ptr<FakeDomainStore> FakePlatform::storePtr(const QString& domain) {
    auto it = m_stores.find(domain);
    if (it == m_stores.end())
        it = m_stores.insert(domain, std::make_shared<FakeDomainStore>());
    return *it;
}

} // namespace testing_support
