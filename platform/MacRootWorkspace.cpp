#include "platform/MacRootWorkspace.h"

#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>

namespace platform {

namespace {

QVariantMap infoDictionary(const QString& bundlePath) {
    QFile file(bundlePath + "/Contents/Info.plist");
    if (!file.open(QIODevice::ReadOnly)) return {};
    return PropertyList::decode(file.readAll()).value_or(QVariant()).toMap();
}

QStringList entryNames(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Unsorted);
}

// Bundles as the catalogue of installed applications lists them: a folder's entries in code-point order,
// hidden ones skipped, and the ".app" entries of each other sub-folder, in the order the file system gives.
QStringList bundlesIn(const QString& folder) {
    QStringList names = entryNames(folder);
    std::sort(names.begin(), names.end());
    QStringList bundles;
    for (const QString& name : std::as_const(names)) {
        if (name.startsWith('.')) continue;
        const QString path = folder + "/" + name;
        if (name.endsWith(QLatin1String(".app"))) {
            bundles.append(path);
        } else if (QFileInfo(path).isDir()) {
            for (const QString& inner : entryNames(path))
                if (inner.endsWith(QLatin1String(".app"))) bundles.append(path + "/" + inner);
        }
    }
    return bundles;
}

QImage largestImage(const QString& path) {
    QImageReader reader(path);
    QImage best;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QImage image = reader.read();
        if (!image.isNull() && qint64(image.width()) * image.height() > qint64(best.width()) * best.height())
            best = image;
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
// Drawn once and shared by every such bundle.
QImage genericApplicationIcon() {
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
    return icon;
}

} // namespace

MacRootWorkspace::MacRootWorkspace(MacPaths paths) : m_paths(std::move(paths)) {}

QStringList MacRootWorkspace::searchFolders() const {
    const QStringList macFolders{
        "/Applications",
        "/System/Applications",
        "/System/Applications/Utilities",
        "/System/Volumes/Preboot/Cryptexes/App/System/Applications",
        "/Applications/Utilities",
    };
    QStringList folders;
    for (const QString& folder : macFolders)
        folders.append(m_paths.resolve(folder));
    folders.append(m_paths.userApplications());
    folders.append(m_paths.resolve("/Applications/Xcode.app/Contents/Applications"));
    folders.append(m_paths.coreServices());
    return folders;
}

void MacRootWorkspace::rebuildIndex() const {
    m_index.clear();
    m_indexBuilt = true;
    ++m_indexBuilds;
    for (const QString& folder : searchFolders()) {
        for (const QString& bundle : bundlesIn(folder)) {
            const QString resolved = QFileInfo(bundle).canonicalFilePath();
            if (resolved.isEmpty()) continue;
            const QVariant identifier = infoDictionary(resolved).value("CFBundleIdentifier");
            if (identifier.typeId() == QMetaType::QString && !m_index.contains(identifier.toString()))
                m_index.insert(identifier.toString(), resolved);
        }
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

QImage MacRootWorkspace::icon(const QString& bundlePath) const {
    const QString bundle = QDir::cleanPath(bundlePath);
    if (!isBundle(bundle)) return {};
    const QVariant iconFile = infoDictionary(bundle).value("CFBundleIconFile");
    if (iconFile.typeId() != QMetaType::QString || iconFile.toString().isEmpty())
        return genericApplicationIcon();
    const QString name = iconFile.toString();
    const QString resources = bundle + "/Contents/Resources/";
    const QString base = QFileInfo(name).suffix().isEmpty() ? name : QFileInfo(name).completeBaseName();
    QStringList candidates{QFileInfo(name).suffix().isEmpty() ? name + ".icns" : name};
    if (!candidates.first().endsWith(QLatin1String(".png"))) candidates.append(base + ".png");
    for (const QString& candidate : std::as_const(candidates)) {
        const QImage image = largestImage(resources + candidate);
        if (!image.isNull()) return image;
    }
    return genericApplicationIcon();
}

bool MacRootWorkspace::reduceMotion() const {
    return qEnvironmentVariable("QUORVANE_REDUCE_MOTION") == QLatin1String("1");
}

} // namespace platform
