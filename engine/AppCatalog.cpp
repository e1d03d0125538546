#include "engine/AppCatalog.h"

#include "platform/MainThread.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <coroutine>
#include <dirent.h>

namespace {

const QString appSuffix = QStringLiteral(".app");
const QString fallbackSymbol = QStringLiteral("app.dashed");

// The names of a folder's entries, "." and ".." left out, in the order the file system gives them;
// nothing when the folder cannot be listed. Plain readdir: the scan lists thousands of folders and
// needs no file information for most entries.
std::optional<QStringList> listFolder(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return std::nullopt;
    QStringList names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return names;
}

bool isFolder(const QString& path) {
    return QFileInfo(path).isDir();
}

struct ScanState {
    QList<InstalledApp> result;
    QSet<QString> seen;
};

void consider(const QString& path, ScanState& state) {
    auto app = AppCatalog::readApp(path);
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

void sortByName(QList<InstalledApp>& apps) {
    const QCollator collator = finderCollator();
    std::stable_sort(apps.begin(), apps.end(), [&collator](const InstalledApp& a, const InstalledApp& b) {
        return collator.compare(a.name, b.name) < 0;
    });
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

AppCatalog::AppCatalog(QObject* parent) : QObject(parent) {}

QStringList AppCatalog::searchFolders() {
    const platform::MacPaths& paths = platform::current().paths;
    return {
        paths.resolve("/Applications"),
        paths.resolve("/System/Applications"),
        paths.resolve("/System/Applications/Utilities"),
        paths.resolve("/System/Volumes/Preboot/Cryptexes/App/System/Applications"),
        paths.resolve("/Applications/Utilities"),
        paths.userApplications(),
        paths.resolve("/Applications/Xcode.app/Contents/Applications"),
    };
}

const QSet<QString>& AppCatalog::excludedBundleIDs() {
    static const QSet<QString> excluded{QStringLiteral("com.apple.finder"),
                                        QStringLiteral("com.apple.systemuiserver"),
                                        QStringLiteral("com.apple.dock")};
    return excluded;
}

QList<InstalledApp> AppCatalog::scan(const QStringList& folders) {
    ScanState state;
    for (const QString& folder : folders) {
        auto names = listFolder(folder);
        if (!names) continue;
        // Code-unit order, independent of the locale: it decides which copy of a duplicate wins.
        std::sort(names->begin(), names->end());
        for (const QString& name : *names) {
            if (name.startsWith(QLatin1Char('.'))) continue;
            const QString path = folder + QLatin1Char('/') + name;
            if (name.endsWith(appSuffix)) {
                consider(path, state);
                continue;
            }
            if (!isFolder(path)) continue;
            // One level down only, in the file system's order, dot entries included.
            for (const QString& inner : listFolder(path).value_or(QStringList{}))
                if (inner.endsWith(appSuffix)) consider(path + QLatin1Char('/') + inner, state);
        }
    }
    sortByName(state.result);
    return std::move(state.result);
}

std::optional<InstalledApp> AppCatalog::readApp(const QString& path) {
    const QFileInfo info(path);
    const QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty() || !QFileInfo(resolved).isDir()) return std::nullopt;

    QFile plist(resolved + QStringLiteral("/Contents/Info.plist"));
    if (!plist.open(QIODevice::ReadOnly)) return std::nullopt;
    const auto decoded = platform::PropertyList::decode(plist.readAll());
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariantMap infoDictionary = decoded->toMap();

    const QVariant identifier = infoDictionary.value(QStringLiteral("CFBundleIdentifier"));
    if (identifier.typeId() != QMetaType::QString || identifier.toString().isEmpty()) return std::nullopt;
    const QVariant background = infoDictionary.value(QStringLiteral("LSBackgroundOnly"));
    if (background.typeId() == QMetaType::Bool && background.toBool()) return std::nullopt;

    InstalledApp app;
    app.id = identifier.toString();
    // The file manager shows a bundle by its folder name; every ".app" goes, not only the last.
    app.name = QFileInfo(resolved).fileName().remove(appSuffix);
    app.path = resolved;
    if (app.id.startsWith(QLatin1String("com.apple.")))
        app.source = InstalledApp::Source::apple;
    else if (QFileInfo::exists(resolved + QStringLiteral("/Contents/_MASReceipt/receipt")))
        app.source = InstalledApp::Source::appStore;
    else
        app.source = InstalledApp::Source::other;
    return app;
}

QCoro::Task<> AppCatalog::load() {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_isLoading) co_return;
    setIsLoading(true);
    QPointer<AppCatalog> self(this);
    // A named awaiter: GCC 12 destroys temporaries inside a co_await operand twice.
    ScanOffMainThread scan{searchFolders(), {}};
    QList<InstalledApp> found = co_await scan;
    if (!self) co_return;
    QUORVANE_ASSERT_MAIN_THREAD();
    publish(std::move(found));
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

QHash<QString, AppIcon>& AppCatalog::iconCache() {
    static QHash<QString, AppIcon> cache;
    return cache;
}

AppIcon AppCatalog::icon(const std::optional<QString>& path, const std::optional<QString>& bundleID) {
    QUORVANE_ASSERT_MAIN_THREAD();
    const QString key = path ? *path : bundleID ? *bundleID : QStringLiteral("?");
    QHash<QString, AppIcon>& cache = iconCache();
    if (const auto it = cache.constFind(key); it != cache.cend()) return *it;

    platform::Platform& p = platform::current();
    std::optional<QString> file;
    if (path && QFileInfo::exists(*path))
        file = QFileInfo(*path).canonicalFilePath();
    else if (bundleID)
        file = p.workspace->applicationPath(*bundleID);

    AppIcon icon;
    if (file) icon.image = p.workspace->icon(*file);
    if (icon.image.isNull()) icon.symbol = fallbackSymbol;
    cache.insert(key, icon);
    return icon;
}
