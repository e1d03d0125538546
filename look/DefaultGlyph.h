#pragma once

#include "look/ModeGlyph.h"

// The glyph of the Default: the brand's lilac to deep violet with the Dock symbol, glowing deep violet.
class DefaultGlyph : public ModeGlyph {
    Q_OBJECT
public:
    DefaultGlyph(qreal size, bool active, QWidget* parent = nullptr);
    static GlyphDisc disc();
};
