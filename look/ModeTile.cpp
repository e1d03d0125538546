/*
 * Turns a row of the card list into the values a tile shows, and decides whether a press on it
 * counts.
 */
#include "look/ModeTile.h"

#include "engine/ModeCardList.h"
#include "look/DefaultGlyph.h"
#include "look/Theme.h"
#include "platform/Haptics.h"
#include "platform/Platform.h"

namespace ModeTile {

QList<QColor> colors(const ModeCardRow& row) {
    // The Default is handled first because the other branch dereferences `row.tint`, which every
    // other row must therefore have.
    if (row.isDefault()) return {Theme::lavender, Theme::deepViolet};
    return ModeTints::colors(*row.tint);
}

GlyphDisc glyph(const ModeCardRow& row) {
    if (row.isDefault()) return DefaultGlyph::disc();
    return GlyphDisc::forMode(row.symbol, *row.tint);
}

Content content(const ModeCardRow& row) {
    return {glyph(row), row.title, row.subtitle, row.items, row.active, row.busy, row.shortcut, colors(row)};
}

QString accessibleText(const QString& title, const QString& subtitle, bool active) {
    return title + QStringLiteral(", ") + (active ? QStringLiteral("activo") : subtitle);
}

// Null haptics and an empty `action` are skipped, and the press still counts as taken. The haptic
// comes first, so it doesn't wait for the action's work.
bool press(bool active, bool enabled, platform::Haptics* haptics, const std::function<void()>& action) {
    if (active || !enabled) return false;
    if (haptics) haptics->perform(platform::HapticPattern::alignment);
    if (action) action();
    return true;
}

bool press(bool active, bool enabled, const std::function<void()>& action) {
    return press(active, enabled, platform::hapticPerformer(), action);
}

} // namespace ModeTile
