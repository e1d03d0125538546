#pragma once

#include "engine/InstalledApp.h"
#include "platform/MacPaths.h"

#include <QCache>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

namespace platform {
class Workspace;
}

// An application's icon: the bundle's image, or, when none was found, the system symbol to draw instead.
struct AppIcon {
    QImage image;
    QString symbol; // "app.dashed" when no image was found, else empty

    bool isFallback() const { return !symbol.isEmpty(); }
};

// The applications installed on the Mac, found by one scan of the application folders at start-up.
// Lives on the main thread; only load() writes its properties, and a write of an equal value notifies
// nobody.
class AppCatalog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<InstalledApp> apps READ apps NOTIFY appsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(InstalledAppsByID byID READ byID NOTIFY byIDChanged)

public:
    // Scans the application folders of `paths`; `workspace` hears of each scan. The workspace outlives
    // the catalogue.
    AppCatalog(platform::Workspace& workspace, const platform::MacPaths& paths, QObject* parent = nullptr);

    // Sorted by name; no two share an id; no excluded identifier.
    const QList<InstalledApp>& apps() const { return m_apps; }
    bool isLoading() const { return m_isLoading; }
    // The same applications keyed by id.
    const InstalledAppsByID& byID() const { return m_byID; }

    // Scans the folders on a worker thread and publishes the result here, the three properties in one
    // step. A call while a scan runs returns at once without waiting for it. Safe to outlive the
    // catalogue: a result that arrives after it is gone is dropped. The workspace hears of the new scan
    // first, so that its application lookups answer afresh.
    QCoro::Task<> load();
    // For the quit path: waits up to `bound` for a scan still running and hands its result over at once,
    // so the load and whatever awaits it end before the event loop is gone instead of staying asleep.
    void finishLoadingBeforeQuit(std::chrono::milliseconds bound);

    const platform::Workspace& workspace() const { return m_workspace; }
    // The seven application folders of the Mac, in scan order (the first copy of an identifier found wins).
    const QStringList& searchFolders() const { return m_folders; }
    // Never listed.
    static const QSet<QString>& excludedBundleIDs();

    // The sorted applications of the given folders, each with one level of sub-folders. Runs on any
    // thread: it touches only the file system and its own data.
    static QList<InstalledApp> scan(const QStringList& folders);
    // The application bundle at `path`, or none for what is not an application bundle with an identifier
    // or is background-only. Runs on any thread.
    static std::optional<InstalledApp> readApp(const QString& path);

    // One entry of the icon cache: the icon and the longest side, in device pixels, it was asked for
    // (0: as large as the bundle has it).
    struct CachedIcon {
        AppIcon icon;
        int pixels;
    };

    // The icon of an application by bundle path or identifier (pass both when known) for a drawing
    // `pixels` device pixels on its longest side (0: as large as the bundle has it), cached under the
    // path, else the identifier, else "?". One image per key, decoded at the largest size drawn so far
    // (in steps of iconPixelStep); a larger drawing decodes it again, a smaller one scales it down as
    // it draws. `workspace` finds an application by its identifier and decodes its icon. Main thread only.
    static AppIcon icon(const platform::Workspace& workspace, const std::optional<QString>& path,
                        const std::optional<QString>& bundleID, int pixels = 0);
    // The same in three steps, for a view that decodes off the main thread. The cached icon when the cache
    // serves the drawing, else none. Main thread only.
    static std::optional<AppIcon> cachedIcon(const std::optional<QString>& path,
                                             const std::optional<QString>& bundleID, int pixels = 0);
    // What a decode needs, worked out on the main thread: the cache key, the bundle's file (none: not
    // found) and the size to decode at.
    struct IconRequest {
        QString key;
        std::optional<QString> file;
        int pixels = 0;
    };
    static IconRequest iconRequest(const platform::Workspace& workspace, const std::optional<QString>& path,
                                   const std::optional<QString>& bundleID, int pixels = 0);
    // The decoded icon, from `workspace` (whose icon() runs on any thread). Runs on any thread.
    static AppIcon decodeIcon(const platform::Workspace& workspace, const IconRequest& request);
    // Takes a decoded icon into the cache and gives what to draw. Main thread only.
    static AppIcon keepIcon(const IconRequest& request, AppIcon decoded);
    // The icon cache itself: the bytes of its images are bounded by iconCacheBytes, the least recently
    // drawn going first; the program never clears it (tests do).
    static QCache<QString, CachedIcon>& iconCache();
    static constexpr qsizetype iconCacheBytes = 48 * 1024 * 1024;
    // Sizes asked for are rounded up to a multiple of this, so that an icon growing under an animation is
    // not decoded again at every frame.
    static constexpr int iconPixelStep = 32;

signals:
    void appsChanged();
    void isLoadingChanged();
    void byIDChanged();

private:
    void setIsLoading(bool isLoading);
    void publish(QList<InstalledApp> apps);

    platform::Workspace& m_workspace;
    QStringList m_folders;
    QList<InstalledApp> m_apps;
    bool m_isLoading = false;
    InstalledAppsByID m_byID;
};
