/*
 * Checks the table that maps the program's symbol names to glyphs of the Material icon font, and
 * the drawing built on it. The table is held against the codepoint list installed with the font,
 * against the font itself and against the names the program uses. Drawing is judged by the
 * outline's bounds and by counting dark pixels. Both the font and its list must be installed, and
 * tests that depend on them stop early with a message if they are not.
 */
#include "look/Symbols.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The font's own list of glyph names and codepoints, as the package ships it.
QHash<QString, char16_t> codepoints() {
    // A list that cannot be opened gives an empty hash, which the size check in the first test
    // reports as missing.
    QFile file(QStringLiteral("/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss"));
    QHash<QString, char16_t> names;
    if (!file.open(QIODevice::ReadOnly)) return names;
    // Matches a quoted name, a colon and four or five hexadecimal digits. A row reading "add":
    // e145 is stored as the name add with the value 0xe145.
    static const QRegularExpression row(QStringLiteral("\"([a-z0-9_]+)\":\\s*([0-9a-f]{4,5})"));
    for (auto it = row.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
        const auto match = it.next();
        names.insert(match.captured(1), char16_t(match.captured(2).toUInt(nullptr, 16)));
    }
    return names;
}

// Ink pixels of a symbol drawn in black on a 64 x 64 white square.
int inkOf(const QString& name, qreal size, QFont::Weight weight) {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    Symbols::paint(p, QPointF(32, 32), name, size, weight, Qt::black);
    // The painter must be finished before the image's pixels are read.
    p.end();
    int ink = 0;
    // A pixel counts as ink when it is darker than mid-grey, so a soft edge counts only where the
    // stroke covers about half of it or more. Each comparison adds 0 or 1.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

} // namespace

TEST(Symbols, EveryRowNamesAGlyphTheFontHas) {
    const QHash<QString, char16_t> names = codepoints();
    ASSERT_GT(names.size(), 1000) << "the font's codepoints list is missing";
    ASSERT_TRUE(Symbols::load()) << "the symbol font is not installed";
    QFont family(Symbols::fontFamily());
    family.setPixelSize(24);
    const QRawFont font = QRawFont::fromFont(family);
    ASSERT_TRUE(font.isValid());
    // Qt quietly picks another family when the one asked for is unavailable, and the glyph checks
    // below would then be made on the wrong font.
    ASSERT_EQ(font.familyName(), Symbols::fontFamily()) << "a substitute, not the symbol font";

    // An ASSERT returns only from this lambda, so one bad row skips its own remaining checks while
    // the loop still goes on to the other rows.
    auto check = [&](const Symbols::Entry& e) {
        const QString material = QString::fromLatin1(e.materialName);
        // Without this check an unknown name would read as codepoint 0 in the next line and hide
        // the real cause.
        ASSERT_TRUE(names.contains(material)) << e.name << " -> " << e.materialName;
        EXPECT_EQ(names.value(material), e.codepoint) << e.name << " -> " << e.materialName;
        EXPECT_TRUE(font.supportsCharacter(QChar(e.codepoint))) << e.name;
    };
    for (const Symbols::Entry& e : Symbols::table())
        check(e);
    // The fallback is handed out separately from the table, so it gets the same check by itself.
    check(Symbols::fallback());
}

TEST(Symbols, TableIsSortedSoEveryNameIsFound) {
    const auto rows = Symbols::table();
    // Strictly less also rules out two rows with the same name, where a lookup could find only
    // one.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(QLatin1String(rows[i - 1].name), QLatin1String(rows[i].name)) << rows[i].name;
    // Compares addresses and not contents: find must return this very row, so rows has to be a
    // view of the table and not a copy of it.
    for (const Symbols::Entry& e : rows)
        EXPECT_EQ(Symbols::find(QString::fromLatin1(e.name)), &e) << e.name;
    // A name must match in full: the table has "briefcase.fill", and the part before the dot finds
    // nothing.
    EXPECT_EQ(Symbols::find(u"briefcase"), nullptr);
    EXPECT_EQ(Symbols::find(u""), nullptr);
}

TEST(Symbols, EveryNameTheProgramDrawsHasARow) {
    // The symbols the program's screens, modes and preferences name.
    const char* used[] = {
        "airplane",
        "app.dashed",
        "arrow.down.circle",
        "arrow.down.right.and.arrow.up.left",
        "arrow.down.to.line",
        "arrow.right",
        "arrow.up.and.down",
        "arrow.uturn.backward",
        "arrow.uturn.backward.circle",
        "arrow.uturn.backward.circle.fill",
        "battery.75percent",
        "bolt.fill",
        "book.fill",
        "briefcase.fill",
        "building.columns.fill",
        "camera.fill",
        "camera.viewfinder",
        "checkmark",
        "checkmark.circle.fill",
        "checkmark.seal.fill",
        "chevron.left",
        "chevron.left.forwardslash.chevron.right",
        "chevron.right",
        "circle.fill",
        "clock.arrow.circlepath",
        "cup.and.saucer.fill",
        "dock.rectangle",
        "exclamationmark",
        "eye.slash",
        "film.fill",
        "gamecontroller.fill",
        "gearshape",
        "graduationcap.fill",
        "hand.draw",
        "hare.fill",
        "heart.fill",
        "house.fill",
        "keyboard",
        "lifepreserver",
        "magnifyingglass",
        "menubar.rectangle",
        "minus.circle.fill",
        "moon.fill",
        "music.note",
        "paintbrush.pointed.fill",
        "plus",
        "power",
        "rectangle.bottomhalf.inset.filled",
        "rectangle.portrait.bottomhalf.inset.filled",
        "rectangle.split.3x1",
        "scale.3d",
        "slider.horizontal.3",
        "sparkles",
        "square.grid.2x2",
        "square.grid.3x3.fill",
        "square.on.square",
        "square.resize",
        "square.stack.3d.up.fill",
        "star.fill",
        "trash",
        "wand.and.stars",
        "wifi",
        "xmark",
        "xmark.circle.fill",
    };
    // Asks find and not path, because path draws the fallback for an unknown name and would hide a
    // missing row. A symbol newly used by the program belongs in the list above as well as in the
    // table.
    for (const char* name : used)
        EXPECT_NE(Symbols::find(QString::fromLatin1(name)), nullptr) << name;
}

TEST(Symbols, AnUnknownNameDrawsTheFallbackNeverNothing) {
    ASSERT_TRUE(Symbols::load());
    const QPainterPath unknown = Symbols::path(u"no.such.symbol", 20);
    EXPECT_FALSE(unknown.isEmpty());
    EXPECT_EQ(unknown, Symbols::path(QString::fromLatin1(Symbols::fallback().name), 20));
    // Guards against a path that comes out the same for every name, which would satisfy the line
    // above.
    EXPECT_NE(unknown, Symbols::path(u"checkmark", 20));
    EXPECT_GT(inkOf(QStringLiteral("no.such.symbol"), 24, QFont::Normal), 40);
}

TEST(Symbols, SizeAndWeightFollowTheSystemFontsRules) {
    // A symbol fills about its size, centred on the point it is drawn at.
    for (const char* name : {"plus", "briefcase.fill", "gearshape", "dock.rectangle"}) {
        // The path is laid out around the origin, so the centre of its bounds should be near (0,
        // 0). At size 20 a width from 12 to 24.5 is accepted, because glyphs fill their square to
        // different degrees.
        const QRectF box = Symbols::path(QString::fromLatin1(name), 20).boundingRect();
        EXPECT_LE(box.width(), 24.5) << name;
        EXPECT_GE(box.width(), 12) << name;
        EXPECT_NEAR(box.center().x(), 0, 2.5) << name;
        EXPECT_NEAR(box.center().y(), 0, 2.5) << name;
    }
    // Heavier weights draw more ink; larger sizes too.
    const QString name = QStringLiteral("checkmark");
    // Only the weight differs between these three, so any gain in ink comes from it. The last
    // check keeps the weight and halves the size.
    const int regular = inkOf(name, 24, QFont::Normal);
    const int semibold = inkOf(name, 24, QFont::DemiBold);
    const int bold = inkOf(name, 24, QFont::Bold);
    EXPECT_LT(regular, semibold);
    EXPECT_LT(semibold, bold);
    EXPECT_LT(inkOf(name, 12, QFont::Normal), regular);
}
