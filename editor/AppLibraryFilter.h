#pragma once

#include "engine/InstalledApp.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// What the library of installed applications shows and says, without any widget: the Finder-like search,
// the source filter, and the texts of the header, the chips and the tiles.
namespace AppLibraryFilter {

using Source = InstalledApp::Source;

// Finder-like containment: `needle` appears in `text` when both are compared without letter case, accents
// or other combining marks, and with compatibility forms (full-width letters, ligatures) unified. An
// empty needle, or one that is nothing but marks, is found nowhere.
bool finderContains(const QString& text, const QString& needle);

// Whether the library shows `app`: its source passes `filter` (none passes all), and `query` is empty
// (no characters at all) or found in the name or, failing that, in the bundle identifier.
bool shows(const InstalledApp& app, const QString& query, std::optional<Source> filter);
// The shown entries of `apps`, in their order.
QList<InstalledApp> shownApps(const QList<InstalledApp>& apps, const QString& query,
                              std::optional<Source> filter);

// "Apple", "App Store", "Otras".
QString sourceTitle(Source source);

// The chips from first to last: all sources (none), then every source in its declared order.
inline constexpr std::array<std::optional<Source>, 4> chipValues{std::nullopt, Source::apple,
                                                                 Source::appStore, Source::other};
// "Todas" for none, else the source's title.
QString chipTitle(std::optional<Source> value);
// None equals none, so "Todas" is selected exactly when no filter is set.
inline bool chipSelected(std::optional<Source> value, std::optional<Source> filter) {
    return value == filter;
}

// The header's count of every catalogued application, whatever is shown.
QString countText(qsizetype count);
// The tile's tooltip: name, source and how to add it.
QString tileHelp(const InstalledApp& app);

// What the scrolling area holds: the waiting indicator only while a scan runs and nothing is listed yet.
enum class Content { waiting, grid };
Content content(bool isLoading, bool hasApps);

} // namespace AppLibraryFilter
