/*
 * Paints an icon from a name and an identifier alone, so the same input gives the same colours and
 * letter. The layers go from back to front: gradient plate, highlight, outline, initial. Lengths
 * scale with the requested size.
 */
#include "sim/AppIcon.h"

#include <QCryptographicHash>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The shape of the icon plate, relative to the icon's size.
constexpr double plateInset = 0.08;
constexpr double plateRadius = 0.22;
constexpr double initialSize = 0.42;

// Two colours of one hue family, fixed by the identifier so an application keeps its icon.
std::pair<QColor, QColor> colorsFor(const QString& bundleID) {
    // The hash serves only to spread identifiers over the colours. It is the same in every run,
    // unlike qHash, whose seed may vary.
    const QByteArray digest = QCryptographicHash::hash(bundleID.toUtf8(), QCryptographicHash::Md5);
    // Bytes 0x01 and 0x90 make 400, so hue 40; a third byte of 45 gives a shift of 25 and a second
    // hue of 65. The shift stays between 20 and 59, and the sum wraps at 360.
    const int hue = (quint8(digest[0]) << 8 | quint8(digest[1])) % 360;
    const int shift = 20 + quint8(digest[2]) % 40;
    return {QColor::fromHsv(hue, 150, 250), QColor::fromHsv((hue + shift) % 360, 210, 190)};
}

// Skips leading signs and spaces, so "(2) notes" gives "2"; a name with no letter or number gives
// "?".
QString initialOf(const QString& name) {
    for (const QChar c : name)
        if (c.isLetterOrNumber()) return QString(c).toUpper();
    return QStringLiteral("?");
}

} // namespace

QImage drawAppIcon(const QString& name, const QString& bundleID, int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the margin around the plate is never painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    const QRectF plate =
        QRectF(0, 0, size, size)
            .adjusted(size * plateInset, size * plateInset, -size * plateInset, -size * plateInset);
    QPainterPath shape;
    shape.addRoundedRect(plate, plate.width() * plateRadius, plate.height() * plateRadius);

    const auto [light, deep] = colorsFor(bundleID);
    QLinearGradient fill(plate.topLeft(), plate.bottomRight());
    fill.setColorAt(0, light);
    fill.setColorAt(1, deep);
    painter.fillPath(shape, fill);

    // The highlight fades out at the plate's middle; below it the gradient stays at its last,
    // fully transparent colour.
    QLinearGradient highlight(plate.topLeft(), QPointF(plate.left(), plate.center().y()));
    highlight.setColorAt(0, QColor(255, 255, 255, 90));
    highlight.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillPath(shape, highlight);
    // The outline is 2 pixels wide at size 256 and thins in proportion for smaller icons.
    painter.setPen(QPen(QColor(0, 0, 0, 40), size / 128.0));
    painter.drawPath(shape);

    QFont font;
    font.setPixelSize(int(size * initialSize));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 235));
    painter.drawText(plate, Qt::AlignCenter, initialOf(name));
    painter.end();
    return image;
}
