#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QVariantList>

// What the simulated Dock does to its "persistent-apps" list. Every function takes the list as it stands
// in the preferences file at that moment and returns the list to write, so the Dock never writes back a
// copy it read earlier: tiles someone else added or removed since stay added or removed.
namespace TileMerge {

// Bookmark-like data for a tile's file URL, the same bytes for the same URL.
QByteArray bookFor(const QString& urlString);

// The GUIDs of the file tiles whose data lacks "book": the tiles a starting Dock will complete.
QSet<qint64> tilesLackingBook(const QVariantList& tiles);

// Adds "book" to every file tile whose GUID is in `guids` and whose data still lacks it. Tiles that
// already hold "book", tiles of other types and tiles with other GUIDs are returned unchanged.
QVariantList addBook(const QVariantList& tiles, const QSet<qint64>& guids);

// Without the last file tile that names an application; unchanged when there is none.
QVariantList dropLastApplication(const QVariantList& tiles);

// With the first two file tiles that name applications swapped; unchanged when there are fewer.
QVariantList swapFirstTwoApplications(const QVariantList& tiles);

} // namespace TileMerge
