#include "editor/AppLibraryIconLoader.h"

#include "platform/MainThread.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace {

// Whether a decode at `pending` pixels serves a drawing that asked for `asked` (0: as large as there is).
bool covers(int pending, int asked) {
    return pending == 0 || (asked != 0 && pending >= asked);
}

} // namespace

AppLibraryIconLoader::AppLibraryIconLoader(const platform::Workspace& workspace, QObject* parent)
    : QObject(parent), m_workspace(workspace) {
    // Decoding is file reading and inflating: a couple of threads keep up with a scrolling grid and leave
    // the rest of the machine alone.
    m_pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() / 2, 1, 4));
    // The program ends without taking its windows down; the platform a decode reaches for goes then.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &AppLibraryIconLoader::stop);
}

AppLibraryIconLoader::~AppLibraryIconLoader() {
    // A decode reaches for the platform's workspace and hands its result to this object: none may outlive
    // it.
    stop();
}

void AppLibraryIconLoader::stop() {
    // Paints may still come while the program quits; they start no decode of a workspace about to go.
    m_stopped = true;
    m_pool.clear();
    m_pool.waitForDone();
}

std::optional<AppIcon> AppLibraryIconLoader::icon(const InstalledApp& app, int pixels, QWidget* requester) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (std::optional<AppIcon> ready = AppCatalog::cachedIcon(app.path, app.id, pixels)) return ready;
    if (m_stopped) return std::nullopt;
    const AppCatalog::IconRequest request = AppCatalog::iconRequest(m_workspace, app.path, app.id, pixels);
    QList<QPointer<QWidget>>& waiting = m_waiting[request.key];
    if (requester && !waiting.contains(requester)) waiting.append(requester);
    // While a larger decode is on its way, a smaller icon already kept draws scaled up (any size serves a
    // drawing of one pixel), rather than the placeholder blinking in on a hover or a denser screen.
    const std::optional<AppIcon> smaller = AppCatalog::cachedIcon(app.path, app.id, 1);
    const auto pending = m_pending.constFind(request.key);
    if (pending != m_pending.cend() && covers(*pending, request.pixels)) return smaller;
    m_pending.insert(request.key, request.pixels);

    const platform::Workspace* workspace = &m_workspace;
    // The newest asks go first: while the list scrolls, what is on screen now matters more than what
    // went by.
    m_pool.start(
        [workspace, request, loader = this] {
            AppIcon icon = AppCatalog::decodeIcon(*workspace, request);
            QMetaObject::invokeMethod(
                loader, [loader, request, icon = std::move(icon)] { loader->arrived(request, icon); },
                Qt::QueuedConnection);
        },
        ++m_order);
    return smaller;
}

void AppLibraryIconLoader::arrived(const AppCatalog::IconRequest& request, const AppIcon& icon) {
    AppCatalog::keepIcon(request, icon);
    // A larger size asked for meanwhile is still on its way; its tiles wait for that one.
    const auto pending = m_pending.constFind(request.key);
    if (pending != m_pending.cend() && *pending != request.pixels && covers(*pending, request.pixels)) return;
    m_pending.remove(request.key);
    for (const QPointer<QWidget>& widget : m_waiting.take(request.key))
        if (widget) widget->update();
    emit iconReady(request.key);
}
