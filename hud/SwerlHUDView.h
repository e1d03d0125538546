#pragma once

#include "hud/SwerlHUDModel.h"
#include "look/Blur.h"
#include "look/SpringAnimation.h"

#include <QHash>
#include <QPainterPath>
#include <QStaticText>
#include <QStringList>
#include <QWidget>
#include <optional>

class Trail;

// Where the card's parts lie inside a view of a given size, for a title and a status line.
struct HUDCardLayout {
    bool operator==(const HUDCardLayout&) const = default;
    QRectF card;
    QRectF glyph;
    QRectF text;   // the text column
    QString title; // elided to the column
    QStringList statusLines;
    QList<qreal> statusLineWidths; // the advance of each line
    qreal titleHeight;
    qreal statusLineHeight;

    static HUDCardLayout compute(QSizeF view, const QString& title, const QString& status);
    // The frame on its way from `from` to `to` at progress `t` (a spring's, so it may overshoot): the
    // rectangles move, the title is cut to the moving column, and the lines stay those of `to`.
    static HUDCardLayout between(const HUDCardLayout& from, const HUDCardLayout& to, qreal t);
};

// The rightmost point of the capsule drawn in `card` over the band of rows from `top` to `bottom`: a line
// of text in that band shows whole only if it ends there or before.
qreal capsuleRightWithin(const QRectF& card, qreal top, qreal bottom);

// One status text as the card draws it: its lines from `origin` (the first line's top-left), one under
// another, at `opacity`.
struct HUDStatusText {
    QStringList lines;
    QPointF origin;
    qreal lineHeight = 0;
    qreal opacity = 0;
};

// `text` wrapped into `width`, at most `maxLines` lines, the last one cut with an ellipsis if the text
// goes on.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines);

// What the display says and shows for the model's state.
QString hudStatusText(const SwerlHUDModel& model);
QString hudGlyphSymbol(const SwerlHUDModel& model);

// The switch display's content, in the dark scheme: the line across the Dock and, above it, a glass
// capsule with the tinted glyph, the title and the status line. Aligned to the bottom of the view;
// shows nothing while the model is idle.
class SwerlHUDView : public QWidget {
    Q_OBJECT
public:
    explicit SwerlHUDView(SwerlHUDModel& model, QWidget* parent = nullptr);

    Trail* trail() const { return m_trail; }
    // Where the card settles for what the model says now.
    HUDCardLayout cardLayout() const;
    // Where the card is drawn now: while the status changes, its frame follows the change's spring
    // from the old text's size to the new one's.
    HUDCardLayout shownCardLayout() const;
    // The status texts drawn in the shown layout: the outgoing one while it fades, then the current one.
    QList<HUDStatusText> shownStatusTexts(const HUDCardLayout& shown) const;
    // The card's capsule as drawn now, after its entrance's scale and rise.
    QRectF drawnCardRect() const;
    // What of the display is drawn at least half opaque now (the card's capsule, the line and its
    // light), in the view's coordinates: the display's outline where nothing blends.
    QRegion keptShape() const;
    // The card's entrance from 0 to 1, and the glyph's scale.
    qreal cardAppearance() const { return m_appear.value(); }
    qreal glyphScale() const { return m_glyphScale.value(); }

    // The whole display's opacity, which its fade-out takes down: painted, so it fades on every desktop,
    // whether or not it can make windows translucent.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    QSize sizeHint() const override { return m_model.size(); }
    // The card's blurred shadow, kept while the display shows.
    const BlurCache& blurs() const { return m_blurs; }
    // How many times the card's content has been drawn: its springs and the fade move and fade one
    // picture of it, drawn again only when what it shows changes.
    int cardDrawings() const { return m_cardDrawings; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void phaseChanged(SwerlHUDModel::Phase phase, SwerlHUDModel::Phase from);
    void syncTrail();
    void syncTrailOpacity();
    // The card with its shadow as drawn now, and a repaint of it after a step of its springs.
    QRect cardArea() const;
    void cardMoved();
    // What the card shows now, which its picture is drawn from.
    struct CardContent {
        HUDCardLayout layout;
        qreal glyphScale, swap, pixelRatio;
        QString previousSymbol, symbol, previousStatus, status;
        QList<QColor> tint;
        QColor text; // the palette's, which the title is drawn in
        bool operator==(const CardContent&) const = default;
    };
    struct CardPicture {
        CardContent content;
        QImage image;
        QPointF at;      // its top-left corner in the view, on a device pixel
        qreal cover = 1; // the least alpha of the capsule's glass
    };
    const CardPicture& cardPicture(const HUDCardLayout& layout) const;
    // The card with its shadow, unmoved and opaque, into `image` whose top-left corner lies at `at`.
    void paintCard(QImage& image, QPointF at, const HUDCardLayout& layout) const;
    // The glyph's symbols, the outgoing one fading as the new one comes in, over its disc.
    void paintSymbols(QPainter& p, const QRectF& glyph) const;
    void paintTexts(QPainter& p, const HUDCardLayout& layout) const;
    QTransform cardTransform(const HUDCardLayout& layout) const;
    const HUDCardLayout& previousLayout() const;
    struct KeptLayout {
        QSize size;
        QString title, status;
        HUDCardLayout layout;
    };
    const HUDCardLayout& laidOut(std::optional<KeptLayout>& kept, const QString& status) const;

    SwerlHUDModel& m_model;
    Trail* m_trail;
    bool m_reduceMotion = false;
    qreal m_alpha = 1;
    SpringAnimation m_appear;
    SpringAnimation m_glyphScale;
    // The change of symbol and status: the old ones fade out as the new ones come in.
    SpringAnimation m_swap;
    QString m_previousSymbol;
    QString m_previousStatus;
    mutable std::optional<KeptLayout> m_layout;
    mutable std::optional<KeptLayout> m_previousLayout;
    // What the last phase change brought in, the previous ones of the next change.
    QString m_shownSymbol;
    QString m_shownStatus;
    mutable BlurCache m_blurs{4 * 1024};
    QRect m_cardArea; // repainted at the last step of the springs
    mutable std::optional<CardPicture> m_picture;
    mutable int m_cardDrawings = 0;
    // The picture's opaque part as the outline last asked for it: the line's frames ask again for the same.
    struct KeptCard {
        int drawing, needed;
        QPoint at;
        QRegion region;
    };
    mutable std::optional<KeptCard> m_keptCard;
    // The texts and symbols the card shows, laid out once each: a picture of it is drawn on every frame of
    // a change of status.
    mutable QHash<QString, QStaticText> m_texts;
    mutable QHash<QString, QPainterPath> m_symbols;
    const QStaticText& staticText(const QString& text, bool title) const;
};
