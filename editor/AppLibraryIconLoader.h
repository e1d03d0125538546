#pragma once

#include "engine/AppCatalog.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QWidget>
#include <optional>

// The library's icons, decoded on worker threads so that scrolling through large icons never waits for
// one: a tile asks at the size it draws, gets the icon when the catalogue's cache serves it, and otherwise
// draws its placeholder while the icon is decoded elsewhere. The decoded image comes back by value to the
// main thread, enters the catalogue's cache there, and the tiles that asked for it are repainted.
// Main thread only; the decodes still running when it goes (or the application quits) are waited for,
// those not started are dropped.
class AppLibraryIconLoader : public QObject {
    Q_OBJECT
public:
    // `workspace` decodes the icons, on worker threads; it outlives the loader.
    explicit AppLibraryIconLoader(const platform::Workspace& workspace, QObject* parent = nullptr);
    ~AppLibraryIconLoader() override;

    // The icon of `app` for a drawing `pixels` device pixels on its longest side, when it is ready; else a
    // smaller one already decoded, or none, and `requester` is repainted once it is ready.
    std::optional<AppIcon> icon(const InstalledApp& app, int pixels, QWidget* requester);
    const platform::Workspace& workspace() const { return m_workspace; }
    // Decodes asked for and not back yet.
    int pending() const { return int(m_pending.size()); }

signals:
    // An icon has entered the cache.
    void iconReady(const QString& key);

private:
    void arrived(const AppCatalog::IconRequest& request, const AppIcon& icon);
    void stop();

    // A pool of its own: the shared one also runs the painter's own parallel work, which would wait
    // behind the decodes.
    const platform::Workspace& m_workspace;
    QThreadPool m_pool;
    // The size being decoded, by cache key, and who waits for it.
    QHash<QString, int> m_pending;
    QHash<QString, QList<QPointer<QWidget>>> m_waiting;
    int m_order = 0;
    bool m_stopped = false;
};
