/*
 * Rewrites a list of Dock tiles held as QVariant values, handing back a new list and leaving its
 * input as it was. Completion takes two steps: tilesLackingBook collects GUIDs, and addBook later
 * applies them to whatever the list holds by then, so tiles are matched by GUID and not by
 * position. Dropping and swapping both work on the indexes that applicationPositions finds.
 */
#include "sim/TileMerge.h"

#include <QCryptographicHash>
#include <QVariantMap>
#include <QtEndian>
#include <optional>

namespace TileMerge {

namespace {

const QString tileDataKey = QStringLiteral("tile-data");
const QString bookKey = QStringLiteral("book");

// A GUID that is missing or does not convert to a 64-bit integer gives nothing, which keeps the
// tile out of tilesLackingBook and makes addBook pass it through.
std::optional<qint64> guidOf(const QVariantMap& tile) {
    const QVariant guid = tile.value(QStringLiteral("GUID"));
    bool ok = false;
    const qint64 value = guid.toLongLong(&ok);
    if (!guid.isValid() || !ok) return std::nullopt;
    return value;
}

bool isFileTile(const QVariant& tile) {
    return tile.typeId() == QMetaType::QVariantMap &&
           tile.toMap().value(QStringLiteral("tile-type")).toString() == QStringLiteral("file-tile");
}

// A file tile whose "tile-data" is a dictionary; the only tiles the Dock completes.
bool hasTileData(const QVariantMap& tile) {
    return tile.value(tileDataKey).typeId() == QMetaType::QVariantMap;
}

// The identifier must be a non-empty string, so file tiles without one are passed over when
// dropping or swapping.
bool namesApplication(const QVariant& tile) {
    if (!isFileTile(tile)) return false;
    const QVariant id = tile.toMap().value(tileDataKey).toMap().value(QStringLiteral("bundle-identifier"));
    return id.typeId() == QMetaType::QString && !id.toString().isEmpty();
}

QList<qsizetype> applicationPositions(const QVariantList& tiles) {
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < tiles.size(); ++i)
        if (namesApplication(tiles[i])) positions.append(i);
    return positions;
}

} // namespace

// For a URL of 10 UTF-8 bytes the result has 4 + 4 + 4 + 10 + 20 = 42 bytes, the last 20 being the
// SHA-1 digest.
QByteArray bookFor(const QString& urlString) {
    // Shaped like a bookmark: a magic word, a length, the URL and a digest standing in for volume data.
    const QByteArray url = urlString.toUtf8();
    QByteArray book("book");
    book.append(QByteArray(4, '\0'));
    // Overwrites the four zero bytes appended just above, which give this write its room. The
    // length counts UTF-8 bytes, not characters.
    qToLittleEndian<quint32>(quint32(url.size()), book.data() + 4);
    book.append("mark");
    book.append(url);
    book.append(QCryptographicHash::hash(url, QCryptographicHash::Sha1));
    return book;
}

QSet<qint64> tilesLackingBook(const QVariantList& tiles) {
    QSet<qint64> guids;
    for (const QVariant& value : tiles) {
        if (!isFileTile(value)) continue;
        const QVariantMap tile = value.toMap();
        if (!hasTileData(tile) || tile.value(tileDataKey).toMap().contains(bookKey)) continue;
        if (const auto guid = guidOf(tile)) guids.insert(*guid);
    }
    return guids;
}

QVariantList addBook(const QVariantList& tiles, const QSet<qint64>& guids) {
    QVariantList result;
    result.reserve(tiles.size());
    for (const QVariant& value : tiles) {
        if (!isFileTile(value)) {
            result.append(value);
            continue;
        }
        QVariantMap tile = value.toMap();
        const auto guid = guidOf(tile);
        if (!guid || !guids.contains(*guid) || !hasTileData(tile)) {
            result.append(value);
            continue;
        }
        // toMap returns copies, so the changed data must be put back into the tile, and the tile
        // into the result.
        QVariantMap data = tile.value(tileDataKey).toMap();
        if (!data.contains(bookKey)) {
            const QString url =
                data.value(QStringLiteral("file-data")).toMap().value("_CFURLString").toString();
            data.insert(bookKey, bookFor(url));
            tile.insert(tileDataKey, data);
        }
        result.append(tile);
    }
    return result;
}

QVariantList dropLastApplication(const QVariantList& tiles) {
    const QList<qsizetype> positions = applicationPositions(tiles);
    if (positions.isEmpty()) return tiles;
    QVariantList result = tiles;
    result.removeAt(positions.last());
    return result;
}

QVariantList swapFirstTwoApplications(const QVariantList& tiles) {
    const QList<qsizetype> positions = applicationPositions(tiles);
    if (positions.size() < 2) return tiles;
    QVariantList result = tiles;
    // With an application, a spacer and an application, the positions are 0 and 2: the
    // applications trade places and the spacer stays at 1.
    result.swapItemsAt(positions[0], positions[1]);
    return result;
}

} // namespace TileMerge
