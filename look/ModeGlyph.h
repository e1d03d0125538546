#pragma once

#include "engine/ModeTint.h"
#include "look/SpringAnimation.h"

#include <QColor>
#include <QList>
#include <QWidget>

// A glyph disc: a circle filled with `colors` from the top-leading to the bottom-trailing corner, a
// white bold symbol with a faint shadow on it, and a glow in `glow` that is stronger while active.
struct GlyphDisc {
    QString symbol;
    qreal symbolFactor; // the symbol's size as a factor of the disc's
    QList<QColor> colors;
    QColor glow;

    // A mode's disc: its symbol in the mode glyph's proportion, on its tint, glowing in the tint's first
    // colour.
    static GlyphDisc forMode(QString symbol, ModeTint tint);
};

// Paints the disc in the square `disc`; `active` runs from 0 (inactive) to 1 (active) so a change can
// be animated. The glow reaches beyond the square by `glyphShadowRoom()`.
void paintGlyphDisc(QPainter& painter, const QRectF& disc, const GlyphDisc& glyph, qreal active);
qreal glyphShadowRoom();

// The circular glyph of a mode, `size` across, in its tint. The widget keeps room for the glow around the
// disc; `discRect()` is the glyph itself.
class ModeGlyph : public QWidget {
    Q_OBJECT
public:
    ModeGlyph(QString symbol, ModeTint tint, qreal size, bool active, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    void setTint(ModeTint tint);
    void setActive(bool active, bool animated = false);
    bool isActive() const { return m_active; }
    QRectF discRect() const;

    QSize sizeHint() const override;

protected:
    ModeGlyph(GlyphDisc glyph, qreal size, bool active, QWidget* parent);
    void paintEvent(QPaintEvent*) override;

    GlyphDisc m_glyph;

private:
    qreal m_size;
    bool m_active;
    SpringAnimation m_activeProgress;
};
