#include "engine/AppCatalog.h"

#include "platform/ApplicationBundles.h"
#include "platform/MainThread.h"
#include "platform/Workspace.h"

#include <QCollator>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <coroutine>

namespace {

const QString appSuffix = QStringLiteral(".app");
const QString fallbackSymbol = QStringLiteral("app.dashed");

// The bundle at a path whose links are resolved already (an empty path is none).
std::optional<InstalledApp> readBundle(const QString& resolved) {
    if (resolved.isEmpty()) return std::nullopt;
    // Reading Contents/Info.plist also tells that the path is a folder.
    const std::optional<QVariantMap> info = platform::infoDictionary(resolved);
    if (!info) return std::nullopt;

    const QVariant identifier = info->value(QStringLiteral("CFBundleIdentifier"));
    if (identifier.typeId() != QMetaType::QString || identifier.toString().isEmpty()) return std::nullopt;
    const QVariant background = info->value(QStringLiteral("LSBackgroundOnly"));
    if (background.typeId() == QMetaType::Bool && background.toBool()) return std::nullopt;

    InstalledApp app;
    app.id = identifier.toString();
    // The file manager shows a bundle by its folder name; every ".app" goes, not only the last.
    app.name = resolved.mid(resolved.lastIndexOf(QLatin1Char('/')) + 1).remove(appSuffix);
    app.path = resolved;
    if (app.id.startsWith(QLatin1String("com.apple.")))
        app.source = InstalledApp::Source::apple;
    else if (QFileInfo::exists(resolved + QStringLiteral("/Contents/_MASReceipt/receipt")))
        app.source = InstalledApp::Source::appStore;
    else
        app.source = InstalledApp::Source::other;
    return app;
}

struct ScanState {
    QList<InstalledApp> result;
    QSet<QString> seen;
};

void consider(const QString& resolved, ScanState& state) {
    auto app = readBundle(resolved);
    if (!app || state.seen.contains(app->id) || AppCatalog::excludedBundleIDs().contains(app->id)) return;
    state.seen.insert(app->id);
    state.result.append(std::move(*app));
}

// Finder-like: letter case ignored, digit runs by their numeric value, in the current locale. Qt compares
// plain code units under the C locale (a C.UTF-8 session) and ignores numeric mode there, so that
// locale collates as English instead.
QCollator finderCollator() {
    const QLocale current;
    QCollator collator(current.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                        : current);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

// Sort keys: one collation per name instead of one per comparison.
void sortByName(QList<InstalledApp>& apps) {
    const QCollator collator = finderCollator();
    struct Keyed {
        QCollatorSortKey key;
        qsizetype index;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<size_t>(apps.size()));
    for (qsizetype i = 0; i < apps.size(); ++i)
        keyed.push_back({collator.sortKey(apps[i].name), i});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b) { return a.key.compare(b.key) < 0; });
    QList<InstalledApp> sorted;
    sorted.reserve(apps.size());
    for (const Keyed& k : keyed)
        sorted.append(std::move(apps[k.index]));
    apps = std::move(sorted);
}

// Runs the scan on a pool thread and resumes the awaiting coroutine from the main thread's event loop
// with the result, handed over by value. It always suspends: load() returns to its caller first, with
// isLoading set. The coroutine frame that holds the awaiter stays alive until it is resumed.
struct ScanOffMainThread {
    QStringList folders;
    QList<InstalledApp> result;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        QObject* mainThread = QCoreApplication::instance();
        Q_ASSERT_X(mainThread, "AppCatalog::load", "the scan hands its result back through the event loop");
        QThreadPool::globalInstance()->start([this, awaiting, mainThread] {
            result = AppCatalog::scan(folders);
            QMetaObject::invokeMethod(
                mainThread, [awaiting] { awaiting.resume(); }, Qt::QueuedConnection);
        });
    }
    QList<InstalledApp> await_resume() { return std::move(result); }
};

} // namespace

AppCatalog::AppCatalog(platform::Workspace& workspace, const platform::MacPaths& paths, QObject* parent)
    : QObject(parent), m_workspace(workspace), m_folders(paths.applicationFolders()) {}

const QSet<QString>& AppCatalog::excludedBundleIDs() {
    static const QSet<QString> excluded{QStringLiteral("com.apple.finder"),
                                        QStringLiteral("com.apple.systemuiserver"),
                                        QStringLiteral("com.apple.dock")};
    return excluded;
}

QList<InstalledApp> AppCatalog::scan(const QStringList& folders) {
    ScanState state;
    for (const QString& bundle : platform::candidateBundles(folders))
        consider(bundle, state);
    sortByName(state.result);
    return std::move(state.result);
}

std::optional<InstalledApp> AppCatalog::readApp(const QString& path) {
    return readBundle(QFileInfo(path).canonicalFilePath());
}

QCoro::Task<> AppCatalog::load() {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_isLoading) co_return;
    setIsLoading(true);
    QPointer<AppCatalog> self(this);
    // A named awaiter: GCC 12 destroys temporaries inside a co_await operand twice.
    ScanOffMainThread scan{m_folders, {}};
    QList<InstalledApp> found = co_await scan;
    if (!self) co_return;
    QUORVANE_ASSERT_MAIN_THREAD();
    // What the workspace did not find before may be installed now; observers of the new list look it up.
    m_workspace.applicationsRescanned();
    publish(std::move(found));
}

void AppCatalog::finishLoadingBeforeQuit(std::chrono::milliseconds bound) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (!m_isLoading) return;
    // The scan's hand-back is a call queued on the application object; the loop that would run it is over.
    QThreadPool::globalInstance()->waitForDone(static_cast<int>(bound.count()));
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void AppCatalog::setIsLoading(bool isLoading) {
    if (m_isLoading == isLoading) return;
    m_isLoading = isLoading;
    emit isLoadingChanged();
}

void AppCatalog::publish(QList<InstalledApp> apps) {
    InstalledAppsByID byID;
    byID.reserve(apps.size());
    for (const InstalledApp& app : apps)
        if (!byID.contains(app.id)) // the first one wins
            byID.insert(app.id, app);
    // Every member is stored before any observer hears of it, so none sees a half-published catalogue.
    const bool appsChange = m_apps != apps;
    const bool byIDChange = m_byID != byID;
    const bool loadingChange = m_isLoading;
    m_apps = std::move(apps);
    m_byID = std::move(byID);
    m_isLoading = false;
    if (appsChange) emit appsChanged();
    if (byIDChange) emit byIDChanged();
    if (loadingChange) emit isLoadingChanged();
}

QCache<QString, AppCatalog::CachedIcon>& AppCatalog::iconCache() {
    static QCache<QString, CachedIcon> cache(iconCacheBytes);
    return cache;
}

namespace {

int roundedUp(int pixels) {
    if (pixels <= 0) return 0;
    return (pixels + AppCatalog::iconPixelStep - 1) / AppCatalog::iconPixelStep * AppCatalog::iconPixelStep;
}

// Whether the cached image serves a drawing of `pixels` (rounded already): it was asked for that much or
// more, or the bundle had no more to give.
bool serves(const AppCatalog::CachedIcon& cached, int pixels) {
    if (cached.icon.isFallback() || cached.pixels == 0) return true;
    const QSize size = cached.icon.image.size();
    if (std::max(size.width(), size.height()) < cached.pixels) return true;
    return pixels != 0 && pixels <= cached.pixels;
}

qsizetype costOf(const AppIcon& icon) {
    return std::max<qsizetype>(1, icon.image.sizeInBytes());
}

} // namespace

namespace {

QString iconKey(const std::optional<QString>& path, const std::optional<QString>& bundleID) {
    return path ? *path : bundleID ? *bundleID : QStringLiteral("?");
}

} // namespace

std::optional<AppIcon> AppCatalog::cachedIcon(const std::optional<QString>& path,
                                              const std::optional<QString>& bundleID, int pixels) {
    QUORVANE_ASSERT_MAIN_THREAD();
    const CachedIcon* const cached = iconCache().object(iconKey(path, bundleID));
    if (cached && serves(*cached, roundedUp(pixels))) return cached->icon;
    return std::nullopt;
}

AppCatalog::IconRequest AppCatalog::iconRequest(const platform::Workspace& workspace,
                                                const std::optional<QString>& path,
                                                const std::optional<QString>& bundleID, int pixels) {
    QUORVANE_ASSERT_MAIN_THREAD();
    IconRequest request{iconKey(path, bundleID), std::nullopt, roundedUp(pixels)};
    if (path && QFileInfo::exists(*path))
        request.file = QFileInfo(*path).canonicalFilePath();
    else if (bundleID)
        request.file = workspace.applicationPath(*bundleID);
    return request;
}

AppIcon AppCatalog::decodeIcon(const platform::Workspace& workspace, const IconRequest& request) {
    // The workspace has an image for every bundle (a generic one when the bundle has none of its own), so
    // the symbol stands for an application that was not found, or a path that holds no bundle.
    AppIcon icon;
    if (request.file) icon.image = workspace.icon(*request.file, request.pixels);
    if (icon.image.isNull()) icon.symbol = fallbackSymbol;
    return icon;
}

AppIcon AppCatalog::keepIcon(const IconRequest& request, AppIcon icon) {
    QUORVANE_ASSERT_MAIN_THREAD();
    QCache<QString, CachedIcon>& cache = iconCache();
    CachedIcon* const cached = cache.object(request.key);
    // A larger drawing of a bundle that has gone since keeps the image it had.
    if (cached && icon.isFallback()) {
        cached->pixels = 0;
        return cached->icon;
    }
    // A decode that finished after a larger one keeps the larger.
    if (cached && serves(*cached, request.pixels)) return cached->icon;
    // An image beyond the whole bound is drawn but not kept.
    cache.insert(request.key, new CachedIcon{icon, request.pixels}, costOf(icon));
    return icon;
}

AppIcon AppCatalog::icon(const platform::Workspace& workspace, const std::optional<QString>& path,
                         const std::optional<QString>& bundleID, int pixels) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (std::optional<AppIcon> cached = cachedIcon(path, bundleID, pixels)) return *cached;
    const IconRequest request = iconRequest(workspace, path, bundleID, pixels);
    return keepIcon(request, decodeIcon(workspace, request));
}
