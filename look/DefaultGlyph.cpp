/*
 * Builds one fixed disc description in a static function, so it can be handed to the base
 * constructor before the object exists.
 */
#include "look/DefaultGlyph.h"

#include "engine/Brand.h"
#include "look/Metrics.h"
#include "look/Theme.h"

GlyphDisc DefaultGlyph::disc() {
    return {Brand::defaultSymbol, Metrics::modeGlyph::defaultSymbolFactor, Theme::brandPair,
            Theme::deepViolet};
}

DefaultGlyph::DefaultGlyph(qreal size, bool active, QWidget* parent)
    : ModeGlyph(disc(), size, active, parent) {}
