#include "menubar/MenuBarLabel.h"

#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "look/Squircle.h"
#include "menubar/MenuPanelModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QSystemTrayIcon>
#include <QtMath>

namespace m = Metrics::menuBarLabel;

std::array<MenuBarLabel::Square, 4> MenuBarLabel::tiles(bool switching) {
    if (switching)
        return {{{2.8, 5.9, m::tileSide},
                 {7.13, 6.6, m::tileSide},
                 {m::thirdTileCentre - m::tileSide / 2, 6.6, m::tileSide},
                 {15.79, 5.9, m::tileSide}}};
    return {{{2.8, 5.4, m::tileSide},
             {7.13, 5.4, m::tileSide},
             {m::thirdTileCentre - m::raisedTileSide / 2, 6.7, m::raisedTileSide},
             {15.79, 5.4, m::tileSide}}};
}

QRectF MenuBarLabel::bar() {
    return {m::barX, m::barY, m::barWidth, m::barHeight};
}

bool MenuBarLabel::drawGlyph(QPainter& painter, bool switching) {
    // A y-up rectangle of the glyph as Qt's y-down rectangle of the same box.
    auto flipped = [](qreal x, qreal y, qreal w, qreal h) { return QRectF(x, m::height - y - h, w, h); };

    QPainterPath glyph;
    glyph.setFillRule(Qt::WindingFill);
    const QRectF b = bar();
    glyph.addRoundedRect(flipped(b.x(), b.y(), b.width(), b.height()), m::barRadius, m::barRadius);
    for (const Square& tile : tiles(switching))
        glyph.addPath(squirclePath(flipped(tile.x, tile.y, tile.side, tile.side)));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(glyph, Qt::black);
    painter.restore();
    return true;
}

QImage MenuBarLabel::glyphImage(bool switching, qreal devicePixelRatio, const QColor& color) {
    const QSize pixels(qCeil(m::width * devicePixelRatio), qCeil(m::height * devicePixelRatio));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    drawGlyph(painter, switching);
    // The glyph is drawn black like a template; its coverage then takes the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(0, 0, m::width, m::height), color);
    return image;
}

QIcon MenuBarLabel::glyphIcon(bool switching, const QColor& color) {
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0})
        icon.addPixmap(QPixmap::fromImage(glyphImage(switching, ratio, color)));
    icon.setIsMask(true);
    return icon;
}

MenuBarLabel::MenuBarLabel(ModeStore& store, SwerlController& swerler, QObject* parent)
    : QObject(parent), m_store(store), m_swerler(swerler) {
    connect(&store, &ModeStore::activeModeChanged, this, &MenuBarLabel::refresh);
    connect(&swerler, &SwerlController::isSwerlingChanged, this, &MenuBarLabel::refresh);
    m_switching = swerler.isSwerling();
    m_text = MenuPanelModel::menuBarLabelText(MenuPanelModel::Inputs::read(store, swerler));
}

void MenuBarLabel::setColor(const QColor& color) {
    if (m_color == color) return;
    m_color = color;
    apply();
    emit changed();
}

void MenuBarLabel::attach(QSystemTrayIcon* tray) {
    m_tray = tray;
    apply();
}

void MenuBarLabel::refresh() {
    const bool switching = m_swerler.isSwerling();
    const QString text = MenuPanelModel::menuBarLabelText(MenuPanelModel::Inputs::read(m_store, m_swerler));
    if (switching == m_switching && text == m_text) return;
    m_switching = switching;
    m_text = text;
    apply();
    emit changed();
}

void MenuBarLabel::apply() {
    if (!m_tray) return;
    m_tray->setIcon(icon());
    m_tray->setToolTip(m_text);
}
