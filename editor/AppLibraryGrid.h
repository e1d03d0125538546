#pragma once

#include "editor/AppLibraryIconLoader.h"
#include "editor/AppLibraryLayout.h"
#include "engine/InstalledApp.h"
#include "look/SpringAnimation.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>

namespace platform {
class Desktop;
}

class DragState;
class LibraryTile;

// The library's grid of application tiles in adaptive columns. Its height follows its width; tiles exist
// only for the rows in and next to the visible band, so several hundred applications cost a few dozen
// tiles. A new list moves the tiles that stay from their old places with a spring.
class AppLibraryGrid : public QWidget {
    Q_OBJECT
public:
    using Add = std::function<void(const InstalledApp&)>;

    // `workspace` decodes the icons; it outlives the grid.
    // `desktop` (none: no X desktop) shows the tiles' drag images.
    AppLibraryGrid(const platform::Workspace& workspace, platform::Desktop* desktop, DragState& drag, Add add,
                   QWidget* parent = nullptr);

    const QList<InstalledApp>& apps() const { return m_apps; }
    void setApps(QList<InstalledApp> apps, bool animated);
    void setInMode(const QSet<QString>& inMode);
    void setTint(const QList<QColor>& tint);
    // The part of the grid in view, in its own coordinates.
    void setVisibleBand(qreal top, qreal bottom);

    // The tiles built at present, in the order of the list.
    QList<LibraryTile*> tiles() const;
    // Where the tiles' icons are decoded.
    AppLibraryIconLoader& icons() { return m_icons; }
    AppLibraryGridLayout layout() const { return AppLibraryGridLayout::forWidth(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;
    // The arrow keys move the focus between the tiles.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void place();
    LibraryTile* makeTile(const InstalledApp& app);

    platform::Desktop* m_desktop;
    DragState& m_drag;
    Add m_add;
    QList<InstalledApp> m_apps;
    QSet<QString> m_inMode;
    QList<QColor> m_tint;
    qreal m_bandTop = 0;
    qreal m_bandBottom = 0;
    QHash<QString, QPointer<LibraryTile>> m_tiles; // by application id
    QHash<QString, QRectF> m_movedFrom;            // where tiles that stayed stood before the new list
    SpringAnimation m_arrange;
    AppLibraryIconLoader m_icons;
};
