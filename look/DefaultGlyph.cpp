#include "look/DefaultGlyph.h"

#include "look/Metrics.h"
#include "look/Theme.h"

GlyphDisc DefaultGlyph::disc() {
    return {QStringLiteral("dock.rectangle"), Metrics::modeGlyph::defaultSymbolFactor, Theme::brandPair,
            Theme::deepViolet};
}

DefaultGlyph::DefaultGlyph(qreal size, bool active, QWidget* parent)
    : ModeGlyph(disc(), size, active, parent) {}
