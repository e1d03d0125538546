/*
 * Lays out the whole list but keeps tile widgets only for the rows near the visible band. New
 * applications, a new band or a resize lead to rebuild(), which reuses, makes and retires tiles
 * and then calls place(). On an animated change of the list, m_arrange runs from 0 to 1 and calls
 * place() at each step, moving tiles from the rectangles saved in m_movedFrom to their new ones.
 */
#include "editor/AppLibraryGrid.h"

#include "editor/LibraryTile.h"
#include "look/KeyboardNavigation.h"
#include "look/Mix.h"
#include "look/Theme.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <cmath>

namespace am = Metrics::appLibrary;

AppLibraryGrid::AppLibraryGrid(const platform::Workspace& workspace, platform::Desktop* desktop,
                               DragState& drag, Add add, QWidget* parent)
    : QWidget(parent), m_desktop(desktop), m_drag(drag), m_add(std::move(add)),
      m_arrange(Theme::smoothSpring, this, 1), m_icons(workspace) {
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The number of columns depends on the width, so the layout must ask heightForWidth() for the
    // height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&m_arrange, &SpringAnimation::valueChanged, this, &AppLibraryGrid::place);
}

void AppLibraryGrid::setApps(QList<InstalledApp> apps, bool animated) {
    if (m_apps == apps) return;
    m_movedFrom.clear();
    if (animated && !motionReduced()) {
        // Saves where tiles stand now, perhaps in the middle of an earlier move, so a new change
        // carries on from there. This precedes jumpTo(0), as a change of value runs place().
        for (auto it = m_tiles.cbegin(); it != m_tiles.cend(); ++it)
            if (it.value())
                m_movedFrom.insert(it.key(), it.value()->tileRect().translated(it.value()->pos()));
        m_arrange.jumpTo(0);
        m_arrange.animateTo(1);
    } else {
        m_arrange.jumpTo(1);
    }
    m_apps = std::move(apps);
    updateGeometry();
    rebuild();
}

void AppLibraryGrid::setInMode(const QSet<QString>& inMode) {
    if (m_inMode == inMode) return;
    m_inMode = inMode;
    // Only built tiles need telling; makeTile() gives later ones the current set.
    for (LibraryTile* tile : tiles())
        tile->setAdded(m_inMode.contains(tile->app().id));
}

void AppLibraryGrid::setTint(const QList<QColor>& tint) {
    if (m_tint == tint) return;
    m_tint = tint;
    for (LibraryTile* tile : tiles())
        tile->setTint(m_tint);
}

void AppLibraryGrid::setVisibleBand(qreal top, qreal bottom) {
    if (m_bandTop == top && m_bandBottom == bottom) return;
    m_bandTop = top;
    m_bandBottom = bottom;
    rebuild();
}

// Walks m_apps rather than the hash, whose order is arbitrary, so the tiles come in list order.
QList<LibraryTile*> AppLibraryGrid::tiles() const {
    QList<LibraryTile*> built;
    for (const InstalledApp& app : m_apps)
        if (const auto tile = m_tiles.value(app.id)) built.append(tile.data());
    return built;
}

// Counts every application, built or not, so the scroll range covers the whole list.
int AppLibraryGrid::heightForWidth(int width) const {
    return int(std::ceil(AppLibraryGridLayout::forWidth(width).height(int(m_apps.size()))));
}

QSize AppLibraryGrid::sizeHint() const {
    const int width = int(std::ceil(2 * am::gridInsetHorizontal + am::columnMinimum));
    return {width, heightForWidth(width)};
}

// Lets the panel become narrower than the hint's single column.
QSize AppLibraryGrid::minimumSizeHint() const {
    return {0, 0};
}

void AppLibraryGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuild();
}

LibraryTile* AppLibraryGrid::makeTile(const InstalledApp& app) {
    const InstalledApp copy = app;
    auto* tile = new LibraryTile(
        app, m_inMode.contains(app.id), m_tint, m_desktop, m_drag, m_icons,
        [this, copy] {
            if (m_add) m_add(copy);
        },
        this);
    tile->show();
    return tile;
}

void AppLibraryGrid::rebuild() {
    const AppLibraryGridLayout grid = layout();
    const qreal pitch = am::tileHeight + am::rowSpacing;
    const int count = int(m_apps.size());
    // Adds spare rows on both sides: with a pitch of 100 and two overscan rows, a band from 300 to
    // 700 builds from 100 to 900. An empty band builds no tiles.
    const auto [first, end] = m_bandBottom > m_bandTop
                                  ? grid.entriesBetween(m_bandTop - am::overscanRows * pitch,
                                                        m_bandBottom + am::overscanRows * pitch, count)
                                  : std::pair<int, int>{0, 0};

    QHash<QString, QPointer<LibraryTile>> kept;
    for (int i = first; i < end; ++i) {
        const InstalledApp& app = m_apps[i];
        // Taking reused tiles out of m_tiles leaves there just those that fell outside the range,
        // which the loop below retires.
        QPointer<LibraryTile> tile = m_tiles.take(app.id);
        // The same identifier with changed details gets a new tile.
        if (tile && tile->app() != app) {
            tile->retire();
            tile = nullptr;
        }
        if (!tile) tile = makeTile(app);
        kept.insert(app.id, tile);
    }
    for (const auto& tile : std::as_const(m_tiles))
        if (tile) tile->retire();
    m_tiles = std::move(kept);
    // Tiles come as the list scrolls; Tab and screen readers still take them in list order.
    const QList<LibraryTile*> order = tiles();
    for (LibraryTile* tile : order)
        tile->raise();
    KeyboardNavigation::setTabOrder(QList<QWidget*>(order.cbegin(), order.cend()));
    place();
}

void AppLibraryGrid::keyPressEvent(QKeyEvent* event) {
    const QList<LibraryTile*> built = tiles();
    // Focus moves among the built tiles; a key not used for that goes on to QWidget.
    if (KeyboardNavigation::moveFocus(QList<QWidget*>(built.cbegin(), built.cend()), *event)) return;
    QWidget::keyPressEvent(event);
}

void AppLibraryGrid::place() {
    const AppLibraryGridLayout grid = layout();
    const qreal t = m_arrange.value();
    for (qsizetype i = 0; i < m_apps.size(); ++i) {
        const auto tile = m_tiles.value(m_apps[i].id);
        if (!tile) continue;
        const QRectF to = grid.tileRect(int(i));
        const auto from = m_movedFrom.constFind(m_apps[i].id);
        // A tile that was not built before the change has no saved rectangle and appears directly
        // at its place. From 1 on, the target is used exactly.
        const QRectF at = from == m_movedFrom.cend() || t >= 1 ? to : mix(*from, to, t);
        tile->setGeometry(LibraryTile::widgetGeometry(at));
    }
}
