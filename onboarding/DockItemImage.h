#pragma once

#include "engine/DockItem.h"
#include "platform/Workspace.h"

#include <QHash>
#include <QImage>
#include <QUuid>

class QPainter;

// Dock items drawn once as AppIconViews into images, so that the walkthrough's scenes can turn, scale
// and fade them as they please. Each image is kept by what it shows (kind, path, bundle identifier),
// size and pixel ratio, so items made afresh for every drawing reuse the images.
class DockItemImages {
public:
    // `workspace` looks the icons up; it outlives the images.
    explicit DockItemImages(const platform::Workspace& workspace) : m_workspace(workspace) {}

    // The item's image, `size` high and its AppIconView's width, at `dpr`.
    const QImage& image(const DockItem& item, qreal size, qreal dpr);
    // Draws the item's image centred on (0, 0) through the painter's current transform.
    void paintCentred(QPainter& painter, const DockItem& item, qreal size);

private:
    const platform::Workspace& m_workspace;
    QHash<QString, QImage> m_images;
};
