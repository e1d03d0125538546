#include "platform/MacRootWorkspace.h"

#include "platform/ApplicationBundles.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

int longestSide(const QSize& size) {
    return std::max(size.width(), size.height());
}

// Which of two image sizes a file holds serves a drawing `wanted` pixels on its longest side (0: as large
// as it goes) better: the smallest that is large enough, else the largest.
bool servesBetter(const QSize& candidate, const QSize& current, int wanted) {
    if (!current.isValid()) return true;
    const qint64 candidateArea = qint64(candidate.width()) * candidate.height();
    const qint64 currentArea = qint64(current.width()) * current.height();
    if (wanted <= 0) return candidateArea > currentArea;
    const bool candidateFits = longestSide(candidate) >= wanted;
    const bool currentFits = longestSide(current) >= wanted;
    if (candidateFits != currentFits) return candidateFits;
    return candidateFits ? candidateArea < currentArea : candidateArea > currentArea;
}

QImage fittedTo(QImage image, int wanted) {
    if (wanted <= 0 || image.isNull() || longestSide(image.size()) <= wanted) return image;
    return image.scaled(QSize(wanted, wanted), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// The side of an ICNS entry, told by its type before it is decoded; 0 for a type not known here. The
// image-format plugin tells no sizes, only these types.
int icnsSide(const QByteArray& type) {
    static const QHash<QByteArray, int> sides{
        {"icp4", 16},  {"ic04", 16},  {"is32", 16},  {"ics#", 16},  {"icp5", 32},
        {"ic05", 32},  {"ic11", 32},  {"il32", 32},  {"ICN#", 32},  {"ih32", 48},
        {"ich#", 48},  {"icp6", 64},  {"ic12", 64},  {"ic07", 128}, {"it32", 128},
        {"ic08", 256}, {"ic13", 256}, {"ic09", 512}, {"ic14", 512}, {"ic10", 1024},
    };
    return sides.value(type);
}

// The size of the reader's current image without decoding it, where the format tells it.
QSize sizeBeforeDecoding(QImageReader& reader, bool* exact) {
    *exact = true;
    if (const QSize size = reader.size(); size.isValid()) return size;
    *exact = false;
    if (reader.format() == "icns")
        if (const int side = icnsSide(reader.subType()); side > 0) return {side, side};
    return {};
}

// The image of the file at `path` for a drawing `wanted` pixels on its longest side (0: the largest the
// file holds), never larger than that. Of the sizes a file holds (an ICNS holds several), the one chosen
// is decoded alone where the format tells the sizes up front, and scaled as it is read where the format
// can; a real application icon holds 1024 px that no drawing needs.
QImage iconImage(const QString& path, int wanted) {
    QImageReader reader(path);
    const int count = std::max(1, reader.imageCount());
    int chosen = -1;
    QSize chosenSize;
    bool exact = true;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        bool exactHere = false;
        const QSize size = sizeBeforeDecoding(reader, &exactHere);
        if (!size.isValid()) {
            chosen = -1;
            break;
        }
        if (servesBetter(size, chosenSize, wanted)) {
            chosen = i;
            chosenSize = size;
            exact = exactHere;
        }
    }
    if (chosen >= 0) {
        QImageReader one(path);
        if (chosen == 0 || one.jumpToImage(chosen)) {
            if (exact && wanted > 0 && longestSide(chosenSize) > wanted)
                one.setScaledSize(chosenSize.scaled(wanted, wanted, Qt::KeepAspectRatio));
            const QImage image = one.read();
            if (!image.isNull()) return fittedTo(image, wanted);
        }
    }
    // A format that tells no sizes before decoding: each image is decoded to see it, one at a time, and
    // only the one that serves best is kept, scaled down.
    QImageReader each(path);
    QImage best;
    QSize bestSize;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !each.jumpToImage(i)) break;
        const QImage image = each.read();
        if (!image.isNull() && servesBetter(image.size(), bestSize, wanted)) {
            bestSize = image.size();
            best = fittedTo(image, wanted);
        }
    }
    return best;
}

// A folder the file manager shows as an application: named "….app", or holding an Info.plist.
bool isBundle(const QString& path) {
    const QFileInfo info(path);
    return info.isDir() && (info.fileName().endsWith(QLatin1String(".app")) ||
                            QFileInfo::exists(path + "/Contents/Info.plist"));
}

// What an application without an icon of its own shows: a plain grey tile with a window outline on it.
// Drawn once and shared by every such bundle, and so is each smaller size of it that is asked for.
QImage genericApplicationIcon(int wanted) {
    static const QImage icon = [] {
        constexpr int size = 256;
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(size * 0.1, size * 0.1, size * 0.8, size * 0.8);
        QLinearGradient fill(tile.topLeft(), tile.bottomLeft());
        fill.setColorAt(0, QColor(214, 214, 220));
        fill.setColorAt(1, QColor(168, 168, 178));
        painter.setPen(QPen(QColor(128, 128, 138), size / 96.0));
        painter.setBrush(fill);
        painter.drawRoundedRect(tile, size * 0.18, size * 0.18);
        const QRectF window = tile.adjusted(size * 0.17, size * 0.22, -size * 0.17, -size * 0.22);
        painter.setPen(QPen(QColor(250, 250, 252), size / 40.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(window, size * 0.04, size * 0.04);
        const qreal bar = window.top() + window.height() * 0.25;
        painter.drawLine(QPointF(window.left(), bar), QPointF(window.right(), bar));
        return image;
    }();
    if (wanted <= 0 || wanted >= longestSide(icon.size())) return icon;
    static QMutex guard;
    static QHash<int, QImage> smaller;
    const QMutexLocker locked(&guard);
    // Drawings ask for a handful of sizes; anything beyond that is not worth keeping.
    if (smaller.size() >= 16 && !smaller.contains(wanted)) smaller.clear();
    QImage& sized = smaller[wanted];
    if (sized.isNull()) sized = fittedTo(icon, wanted);
    return sized;
}

} // namespace

MacRootWorkspace::MacRootWorkspace(MacPaths paths) : m_paths(std::move(paths)) {}

QStringList MacRootWorkspace::searchFolders() const {
    // The Finder and the Dock live among the system's services, which the catalogue does not list.
    return m_paths.applicationFolders() << m_paths.coreServices();
}

void MacRootWorkspace::rebuildIndex() const {
    m_index.clear();
    m_indexBuilt = true;
    ++m_indexBuilds;
    for (const QString& bundle : candidateBundles(searchFolders())) {
        const QVariant identifier =
            infoDictionary(bundle).value_or(QVariantMap{}).value("CFBundleIdentifier");
        if (identifier.typeId() == QMetaType::QString && !m_index.contains(identifier.toString()))
            m_index.insert(identifier.toString(), bundle);
    }
}

std::optional<QString> MacRootWorkspace::applicationPath(const QString& bundleID) const {
    if (!m_indexBuilt) rebuildIndex();
    auto it = m_index.constFind(bundleID);
    if (it == m_index.cend()) return std::nullopt;
    if (!QFileInfo::exists(*it)) {
        rebuildIndex();
        it = m_index.constFind(bundleID);
        if (it == m_index.cend()) return std::nullopt;
    }
    return *it;
}

void MacRootWorkspace::applicationsRescanned() {
    m_indexBuilt = false;
    m_index.clear();
}

QString MacRootWorkspace::displayName(const QString& path) const {
    return QFileInfo(QDir::cleanPath(path)).fileName();
}

QImage MacRootWorkspace::icon(const QString& bundlePath, int longestSide) const {
    const QString bundle = QDir::cleanPath(bundlePath);
    if (!isBundle(bundle)) return {};
    const QVariant iconFile = infoDictionary(bundle).value_or(QVariantMap{}).value("CFBundleIconFile");
    if (iconFile.typeId() != QMetaType::QString || iconFile.toString().isEmpty())
        return genericApplicationIcon(longestSide);
    const QString name = iconFile.toString();
    const QString resources = bundle + "/Contents/Resources/";
    const QString base = QFileInfo(name).suffix().isEmpty() ? name : QFileInfo(name).completeBaseName();
    QStringList candidates{QFileInfo(name).suffix().isEmpty() ? name + ".icns" : name};
    if (!candidates.first().endsWith(QLatin1String(".png"))) candidates.append(base + ".png");
    for (const QString& candidate : std::as_const(candidates)) {
        // A FIFO would block the read and a device never end it; only a regular file is an icon.
        if (!QFileInfo(resources + candidate).isFile()) continue;
        const QImage image = iconImage(resources + candidate, longestSide);
        if (!image.isNull()) return image;
    }
    return genericApplicationIcon(longestSide);
}

bool MacRootWorkspace::reduceMotion() const {
    return qEnvironmentVariable("QUORVANE_REDUCE_MOTION") == QLatin1String("1");
}

} // namespace platform
