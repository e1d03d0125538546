/*
 * Maps symbol names to glyphs of an icon font and draws them as filled paths. find() looks a name
 * up in the sorted table, unitGlyph() fetches the outline at one unit per em, path() scales it,
 * thickens it by weight and caches it, and paint() moves it into place and fills it. When a glyph
 * cannot be had, path() tries the fallback glyph and then a drawn square. The font state and the
 * cache are shared by all callers, and the cache has no lock, so drawing must stay on one thread.
 */
#include "look/Symbols.h"

#include "look/Metrics.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>
#include <algorithm>

namespace Symbols {

namespace {

// Sorted by name; the glyphs were chosen to read as the system symbol they stand for.
constexpr Entry rows[] = {
    {"airplane", "flight", 0xe539},
    {"app.dashed", "crop_free", 0xe3c2},
    {"arrow.down.circle", "arrow_circle_down", 0xf181},
    {"arrow.down.right.and.arrow.up.left", "close_fullscreen", 0xf1cf},
    {"arrow.down.to.line", "vertical_align_bottom", 0xe258},
    {"arrow.right", "arrow_forward", 0xe5c8},
    {"arrow.up.and.down", "height", 0xea16},
    {"arrow.uturn.backward", "undo", 0xe166},
    {"arrow.uturn.backward.circle", "restore", 0xe8b3},
    {"arrow.uturn.backward.circle.fill", "replay_circle_filled", 0xe9d8},
    {"battery.75percent", "battery_5_bar", 0xebd4},
    {"bolt.fill", "bolt", 0xea0b},
    {"book.fill", "menu_book", 0xea19},
    {"briefcase.fill", "work", 0xe8f9},
    {"building.columns.fill", "account_balance", 0xe84f},
    {"camera.fill", "photo_camera", 0xe412},
    {"camera.viewfinder", "center_focus_strong", 0xe3b4},
    {"checkmark", "check", 0xe5ca},
    {"checkmark.circle.fill", "check_circle", 0xe86c},
    {"checkmark.seal.fill", "verified", 0xef76},
    {"chevron.left", "chevron_left", 0xe5cb},
    {"chevron.left.forwardslash.chevron.right", "code", 0xe86f},
    {"chevron.right", "chevron_right", 0xe5cc},
    {"circle.fill", "circle", 0xef4a},
    {"clock.arrow.circlepath", "history", 0xe889},
    {"cup.and.saucer.fill", "local_cafe", 0xe541},
    {"dock.rectangle", "call_to_action", 0xe06c},
    {"exclamationmark", "priority_high", 0xe645},
    {"eye.slash", "visibility_off", 0xe8f5},
    {"film.fill", "movie", 0xe02c},
    {"gamecontroller.fill", "sports_esports", 0xea28},
    {"gearshape", "settings", 0xe8b8},
    {"graduationcap.fill", "school", 0xe80c},
    {"hand.draw", "swipe_up", 0xeb2e},
    {"hare.fill", "speed", 0xe9e4},
    {"heart.fill", "favorite", 0xe87d},
    {"house.fill", "home", 0xe88a},
    {"keyboard", "keyboard", 0xe312},
    {"lifepreserver", "support", 0xef73},
    {"magnifyingglass", "search", 0xe8b6},
    {"menubar.rectangle", "web_asset", 0xe069},
    {"minus.circle.fill", "remove_circle", 0xe15c},
    {"moon.fill", "dark_mode", 0xe51c},
    {"music.note", "music_note", 0xe405},
    {"paintbrush.pointed.fill", "brush", 0xe3ae},
    {"plus", "add", 0xe145},
    {"power", "power_settings_new", 0xe8ac},
    {"rectangle.bottomhalf.inset.filled", "video_label", 0xe071},
    {"rectangle.portrait.bottomhalf.inset.filled", "crop_portrait", 0xe3c5},
    {"rectangle.split.3x1", "view_column", 0xe8ec},
    {"scale.3d", "view_in_ar", 0xe9fe},
    {"slider.horizontal.3", "tune", 0xe429},
    {"sparkles", "auto_awesome", 0xe65f},
    {"square.grid.2x2", "grid_view", 0xe9b0},
    {"square.grid.3x3.fill", "apps", 0xe5c3},
    {"square.on.square", "filter_none", 0xe3e0},
    {"square.resize", "aspect_ratio", 0xe85b},
    {"square.stack.3d.up.fill", "layers", 0xe53b},
    {"star.fill", "star", 0xe838},
    {"trash", "delete", 0xe872},
    {"wand.and.stars", "auto_fix_high", 0xe663},
    {"wifi", "wifi", 0xe63e},
    {"xmark", "close", 0xe5cd},
    {"xmark.circle.fill", "cancel", 0xe5c9},
};

// Kept outside the table, so find() cannot return it and a null result still marks an unknown
// name.
constexpr Entry fallbackEntry{"", "crop_square", 0xe3c6};

// Glyph outlines are taken at this pixel size and scaled, so one outline serves every size.
constexpr qreal referencePixels = 96;

// Both fields are filled together or not at all; an empty family means that the font is
// unavailable.
struct FontState {
    QString family;
    QRawFont raw;
};

// Serves as the family to look for, the name the resolved font must match, and the name shown in
// the notice.
const QString symbolFamily = QStringLiteral("Material Icons");

// Resolved once, at the first call, and kept until the program ends, so a font installed later is
// not noticed while it runs. Qt's font database needs the application object, so that first call
// must come after it has been created.
const FontState& fontState() {
    static const FontState state = [] {
        FontState s;
        // Found by family through the system's font configuration, wherever the package put the file. A
        // family the system lacks gets a substitute from Qt, which has none of these glyphs.
        if (QFontDatabase::hasFamily(symbolFamily)) {
            QFont font(symbolFamily);
            font.setPixelSize(int(referencePixels));
            const QRawFont raw = QRawFont::fromFont(font);
            // The name is compared again because a valid raw font may still be a substitute; in
            // that case the state stays empty.
            if (raw.isValid() && raw.familyName() == symbolFamily) {
                s.family = symbolFamily;
                s.raw = raw;
            }
        }
        return s;
    }();
    return state;
}

// Gives the thickening stroke as a share of the symbol's size. The checks run from the heaviest
// weight down, so Bold stops at the second one, while Normal passes them all and gets 0, which
// leaves the glyph as the font has it.
qreal strokeFactor(QFont::Weight weight) {
    if (weight >= QFont::ExtraBold) return Metrics::symbol::heavyStroke;
    if (weight >= QFont::Bold) return Metrics::symbol::boldStroke;
    if (weight >= QFont::DemiBold) return Metrics::symbol::semiboldStroke;
    if (weight >= QFont::Medium) return Metrics::symbol::mediumStroke;
    return 0;
}

// The glyph's outline with its em square centred on (0, 0) and one unit per em.
QPainterPath unitGlyph(char16_t codepoint) {
    const FontState& font = fontState();
    // An empty path is how path() learns that it has to try the next fallback.
    if (!font.raw.isValid() || !font.raw.supportsCharacter(QChar(codepoint))) return {};
    // A single UTF-16 unit is enough, as the codepoints in the table all lie in the private use
    // area below 0xf900.
    const QList<quint32> glyphs = font.raw.glyphIndexesForString(QString(QChar(codepoint)));
    if (glyphs.isEmpty()) return {};
    // The em square lies on the baseline, rising by the ascent; its centre goes to the origin.
    const qreal em = font.raw.pixelSize();
    // QTransform applies the last call first, so a point is moved in pixels and then scaled. With
    // an em of 96 and an ascent of 96, the point (48, -48) lands on (0, 0) and (96, -48) on (0.5,
    // 0).
    QTransform toUnit;
    toUnit.scale(1 / em, 1 / em);
    toUnit.translate(-em / 2, font.raw.ascent() - em / 2);
    return toUnit.map(font.raw.pathForGlyph(glyphs.front()));
}

// Drawn when even the fallback glyph cannot be had: a rounded square outline in the symbol's box.
QPainterPath paintedFallback(qreal size) {
    namespace m = Metrics::symbol;
    const qreal side = size * m::fallbackSide, radius = side * m::fallbackRadius;
    QPainterPath outer, inner;
    outer.addRoundedRect(QRectF(-side / 2, -side / 2, side, side), radius, radius);
    // The inner corners lose the line's width from their radius too, which keeps the outline
    // equally thick round the bends.
    const qreal line = size * m::fallbackLine;
    inner.addRoundedRect(QRectF(-side / 2 + line, -side / 2 + line, side - 2 * line, side - 2 * line),
                         radius - line, radius - line);
    return outer.subtracted(inner);
}

} // namespace

std::span<const Entry> table() {
    return rows;
}

const Entry* find(QStringView name) {
    // The binary search relies on the rows being in ascending order, and a row out of place may
    // not be found. A name sorts before its longer forms: "checkmark" comes before
    // "checkmark.circle.fill".
    const auto it = std::lower_bound(std::begin(rows), std::end(rows), name,
                                     [](const Entry& e, QStringView n) { return QLatin1String(e.name) < n; });
    // The search returns the first row not below the name, which may be a different symbol, so
    // equality is checked as well.
    if (it == std::end(rows) || QLatin1String(it->name) != name) return nullptr;
    return &*it;
}

const Entry& fallback() {
    return fallbackEntry;
}

QString fontFamily() {
    return fontState().family;
}

// The first call may resolve the font; later ones repeat the stored answer.
bool load() {
    return !fontState().family.isEmpty();
}

QString missingFontNotice() {
    return QStringLiteral("Quorvane: no encuentro la fuente de símbolos «%1» (paquete "
                          "fonts-material-design-icons-iconfont); los símbolos se dibujan como un cuadrado")
        .arg(symbolFamily);
}

QPainterPath path(QStringView name, qreal size, QFont::Weight weight) {
    static QHash<QString, QPainterPath> cache;
    const Entry* entry = find(name);
    const char16_t codepoint = entry ? entry->codepoint : fallbackEntry.codepoint;
    // Keyed by codepoint and not by name, so all unknown names share one cached path for a given
    // size and weight.
    const QString key = QStringLiteral("%1|%2|%3").arg(int(codepoint)).arg(size).arg(int(weight));
    if (const auto it = cache.constFind(key); it != cache.cend()) return *it;

    QPainterPath unit = unitGlyph(codepoint);
    // Only a known name gets this second try; for an unknown one the fallback codepoint has just
    // failed.
    if (unit.isEmpty() && entry) unit = unitGlyph(fallbackEntry.codepoint);
    QPainterPath glyph;
    if (unit.isEmpty()) {
        glyph = paintedFallback(size);
    } else {
        const qreal em = size * Metrics::symbol::emPerSize;
        glyph = QTransform::fromScale(em, em).map(unit);
        if (const qreal stroke = strokeFactor(weight) * size; stroke > 0) {
            QPainterPathStroker stroker;
            stroker.setWidth(stroke);
            stroker.setJoinStyle(Qt::RoundJoin);
            stroker.setCapStyle(Qt::RoundCap);
            // The stroke straddles the outline, so a width of 2 thickens each edge by 1. Uniting
            // the two shapes matters because overlapping parts of a path would cancel out under
            // the default odd-even fill.
            glyph = glyph.united(stroker.createStroke(glyph));
        }
    }
    // Every new size adds an entry, so an animated size could grow the cache without end. It
    // reaches 1025 paths at most and is then emptied whole; callers hold copies, so nothing they
    // use goes away.
    if (cache.size() > 1024) cache.clear();
    cache.insert(key, glyph);
    return glyph;
}

void paint(QPainter& painter, QPointF centre, QStringView name, qreal size, QFont::Weight weight,
           const QBrush& brush) {
    // Cached paths are centred on the origin, so one entry serves every position.
    const QPainterPath glyph = path(name, size, weight).translated(centre);
    QBrush fill = brush;
    if (const QGradient* gradient = brush.gradient();
        gradient && gradient->coordinateMode() == QGradient::ObjectBoundingMode) {
        // Span the layout box, not the ink, so a gradient lies the same on every symbol.
        QGradient logical = *gradient;
        logical.setCoordinateMode(QGradient::LogicalMode);
        fill = QBrush(logical);
        // Stretches the gradient's 0 to 1 range over the box: with size 20 and centre (50, 50), 0
        // falls on 40 and 1 on 60. This replaces any transform the caller's brush had.
        fill.setTransform(QTransform::fromScale(size, size) *
                          QTransform::fromTranslate(centre.x() - size / 2, centre.y() - size / 2));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen left on the painter would outline the glyph and make it heavier than its weight asks
    // for.
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(glyph);
    painter.restore();
}

} // namespace Symbols
