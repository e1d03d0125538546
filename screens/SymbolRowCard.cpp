/*
 * Draws the look rows share in a fixed order, glass, tile, symbol, each over the last. A row's
 * layout reserves the tile's place with an empty widget, whose geometry can come back to paint()
 * as `tile`.
 */
#include "screens/SymbolRowCard.h"

#include "look/Glass.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>
#include <QWidget>

namespace m = Metrics::symbolRowCard;

namespace SymbolRowCard {

QWidget* makeSymbolSpace(QWidget* parent) {
    auto* space = new QWidget(parent);
    space->setFixedSize(int(m::symbolTile), int(m::symbolTile));
    space->setAttribute(Qt::WA_TransparentForMouseEvents);
    return space;
}

void paint(QPainter& p, const QRectF& card, const QRectF& tile, const QString& symbol, const QPalette& palette,
           qreal symbolScale) {
    glassCard(p, card, std::nullopt, false, m::cornerRadius);
    p.fillPath(roundedRect(tile, m::symbolTileRadius),
               Theme::withOpacity(Theme::primary(palette), m::symbolTileOpacity));
    // The scale reaches only the symbol, so the tile stays still: 1.25 asks for 16 * 1.25 = 20.
    Symbols::paint(p, tile.center(), symbol, m::symbolSize * symbolScale, QFont::DemiBold,
                   Theme::accentGradient);
}

} // namespace SymbolRowCard
