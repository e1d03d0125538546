#include "dockview/DockDropDelegate.h"

#include "dockview/DragState.h"
#include "look/Theme.h"
#include "platform/ApplicationBundles.h"
#include "platform/Haptics.h"
#include "platform/Workspace.h"

#include <QFileInfo>
#include <QMimeData>
#include <algorithm>
#include <cmath>

namespace {

// The bundle identifier from the bundle's information list; none when it has no readable one.
std::optional<QString> bundleIdentifier(const QString& bundlePath) {
    const auto info = platform::infoDictionary(bundlePath);
    if (!info) return std::nullopt;
    const QVariant identifier = info->value(QStringLiteral("CFBundleIdentifier"));
    if (identifier.typeId() != QMetaType::QString || identifier.toString().isEmpty()) return std::nullopt;
    return identifier.toString();
}

} // namespace

DockDropDelegate::DockDropDelegate(const platform::Workspace& workspace, DragState& drag, qreal slotWidth,
                                   qreal leading, int count, Move move, Insert insert)
    : m_workspace(workspace), m_drag(drag), m_slotWidth(slotWidth), m_leading(leading), m_count(count),
      m_move(std::move(move)), m_insert(std::move(insert)) {}

std::optional<int> DockDropDelegate::slotIndex(qreal x, qreal leading, qreal slotWidth, int count) {
    if (!(slotWidth > 0) || !std::isfinite(slotWidth)) return std::nullopt;
    const qreal r = (x - leading) / slotWidth;
    if (!std::isfinite(r)) return std::nullopt;
    // Limited before the conversion, so a far-away pointer never overflows an int.
    const qreal rounded = std::round(r);
    return static_cast<int>(std::clamp(rounded, 0.0, static_cast<qreal>(std::max(count, 0))));
}

std::optional<int> DockDropDelegate::slotIndex(const QPointF& location) const {
    return slotIndex(location.x(), m_leading, m_slotWidth, m_count);
}

bool DockDropDelegate::acceptsContent(const QMimeData& content) {
    return content.hasText() || content.hasUrls();
}

std::optional<DockItem> DockDropDelegate::applicationItem(const platform::Workspace& workspace,
                                                          const QUrl& url) {
    if (!url.isLocalFile()) return std::nullopt;
    QString path = url.toLocalFile();
    // A folder's URL ends in "/"; its path does not.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (QFileInfo(path).suffix() != QLatin1String("app")) return std::nullopt;
    auto identifier = bundleIdentifier(path);
    if (!identifier) return std::nullopt;

    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = std::move(identifier);
    item.name = workspace.displayName(path).remove(QStringLiteral(".app"));
    item.path = std::move(path);
    return item;
}

Qt::DropAction DockDropDelegate::dropUpdated(const QPointF& location) {
    track(location);
    return m_drag.payload() ? Qt::MoveAction : Qt::CopyAction;
}

void DockDropDelegate::dropExited() {
    m_drag.setInsertionIndex(std::nullopt, Theme::quickSpring);
}

void DockDropDelegate::track(const QPointF& location) {
    const auto index = slotIndex(location);
    if (!index) return;
    if (const auto& payload = m_drag.payload(); payload && payload->isDockItem()) {
        // The dragged icon itself travels through the row; no gap opens for it.
        m_move(*payload->dockItemID(), *index);
        return;
    }
    m_drag.setInsertionIndex(*index, Theme::quickSpring);
}

QList<DockItem> DockDropDelegate::applicationItems(const platform::Workspace& workspace,
                                                   const QList<QUrl>& urls) {
    QList<DockItem> items;
    for (const QUrl& url : urls)
        if (auto item = applicationItem(workspace, url)) items.append(std::move(*item));
    return items;
}

bool DockDropDelegate::performDrop(const QPointF& location, const QList<QUrl>& fileURLs) {
    const std::optional<int> index = m_drag.insertionIndex() ? m_drag.insertionIndex() : slotIndex(location);
    // A copy: the closures may write the drag state while we read it.
    const std::optional<DragState::Payload> payload = m_drag.payload();
    bool handled = false;
    if (payload && payload->isDockItem()) {
        // Already moved while it was dragged; the drop only ends the reorder.
        handled = true;
    } else if (index) {
        QList<DockItem> items;
        if (!payload) {
            items = applicationItems(m_workspace, fileURLs);
        } else if (const auto app = payload->libraryApp()) {
            items.append(DockItem::fromApp(*app));
        }
        // Each lands right after the one before, so the row shows them in the order they were dropped.
        int at = *index;
        for (const DockItem& item : items)
            at = m_insert(item, at) + 1;
        handled = !items.isEmpty();
    }
    if (handled) platform::performHaptic(platform::HapticPattern::alignment);
    m_drag.clear(Theme::quickSpring);
    return handled;
}
