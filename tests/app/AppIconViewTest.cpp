/*
 * Checks how AppIconView sizes its frame, fits an icon into it and finds the picture to draw. The
 * geometry tests call static functions with plain numbers. The others install fake applications
 * and icons, draw a view into an image through the fixture and read pixels back, looking into
 * AppCatalog's icon cache as well. That cache outlasts a single view, so a test that swaps an icon
 * has to reckon with what an earlier draw left there.
 */
#include "app/AppIconView.h"
#include "WidgetTesting.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace widget_testing;

namespace {

DockItem app(std::optional<QString> bundleID, std::optional<QString> path) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = std::move(bundleID);
    item.path = std::move(path);
    return item;
}

// One flat colour survives any scaling, so a test can compare the centre pixel exactly.
QImage solid(QColor color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The smallest rectangle holding every pixel with some ink.
QRect inkBounds(const QImage& image) {
    // The conversion gives the image an alpha channel in a known layout before the pixels are
    // read. Bounds starts as a null rectangle, which a union ignores, so an image without ink
    // returns a null rectangle.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    QRect bounds;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 0) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Every test starts and ends with an empty icon cache, which lives for the whole test program.
class AppIconViewIcons : public ::testing::Test {
protected:
    AppIconViewIcons() { AppCatalog::iconCache().clear(); }
    ~AppIconViewIcons() override { AppCatalog::iconCache().clear(); }

    // The view takes its own size hint, so at the default size of 48 the point (24, 24) read by
    // the tests is the middle of the icon.
    QImage draw(const DockItem& item, qreal size = 48) {
        AppIconView view(item, size);
        view.setPalette(Qt::black);
        view.resize(view.sizeHint());
        return render(view);
    }

    testing_support::FakePlatform fake;
};

} // namespace

TEST(AppIconViewGeometry, ASmallSpacerIsHalfASpacerAndBothAre82PercentHigh) {
    struct Row {
        const char* name;
        DockItem::Kind kind;
        QSizeF frame;
        QSizeF placeholder;
    };
    const Row rows[] = {
        {"spacer", DockItem::Kind::spacer, {48, 48}, {48, 48 * 0.82}},
        {"small spacer", DockItem::Kind::smallSpacer, {24, 48}, {24, 48 * 0.82}},
        {"app", DockItem::Kind::app, {48, 48}, {48, 48 * 0.82}},
    };
    // The placeholder is 48 * 0.82 = 39.36 high and shares the frame's centre, so it runs from
    // 4.32 to 43.68.
    for (const Row& row : rows) {
        EXPECT_EQ(AppIconView::frameSize(row.kind, 48), row.frame) << row.name;
        const QRectF frame(QPointF(0, 0), row.frame);
        const QRectF box = AppIconView::placeholderRect(row.kind, 48, frame);
        EXPECT_EQ(box.size(), row.placeholder) << row.name;
        EXPECT_EQ(box.center(), frame.center()) << row.name;
    }
}

TEST(AppIconViewGeometry, AnIconFitsInsideItsSquareKeepingItsShape) {
    struct Row {
        const char* name;
        QSizeF content;
        QRectF frame;
        QRectF expected;
    };
    // The smaller of the two ratios decides. The wide row scales by min(20/64, 20/32) = 0.3125 to
    // 20x10, and half of the 10 left over moves it down from 10 to 15. Empty content gives an
    // empty rectangle at the frame's centre, with no division by zero.
    const Row rows[] = {
        {"square, smaller", {16, 16}, {0, 0, 48, 48}, {0, 0, 48, 48}},
        {"square, larger", {512, 512}, {10, 10, 20, 20}, {10, 10, 20, 20}},
        {"wide", {64, 32}, {10, 10, 20, 20}, {10, 15, 20, 10}},
        {"tall", {30, 60}, {0, 0, 48, 48}, {12, 0, 24, 48}},
        {"empty", {0, 0}, {0, 0, 48, 48}, {24, 24, 0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(AppIconView::fitted(row.content, row.frame), row.expected) << row.name;
}

TEST_F(AppIconViewIcons, ComeFromTheCatalogueByBundlePathElseByBundleIdentifier) {
    const QString mail =
        testing_support::installApplication(fake, "/Applications/Mail.app", "com.apple.mail");
    fake.workspace().icons.insert(mail, solid(Qt::red));
    fake.workspace().icons.insert("/A/Notes.app", solid(Qt::green));
    fake.workspace().applications.insert("com.apple.Notes", "/A/Notes.app");

    struct Row {
        const char* name;
        DockItem item;
        QColor expected; // invalid: the fallback symbol, whose corner marks leave the centre empty
    };
    const Row rows[] = {
        {"by path", app("com.apple.Notes", mail), Qt::red},
        {"path that is gone, by identifier", app("com.apple.Notes", "/A/Gone.app"), Qt::green},
        {"identifier only", app("com.apple.Notes", std::nullopt), Qt::green},
        {"nothing found", app("com.example.none", "/A/None.app"), QColor()},
    };
    for (const Row& row : rows) {
        const QImage image = draw(row.item);
        const QColor centre = image.pixelColor(24, 24);
        if (row.expected.isValid())
            EXPECT_EQ(centre, row.expected) << row.name;
        else
            EXPECT_EQ(centre.alpha(), 0) << row.name;
        // The key is the item's path when it has one, even a path that is gone, and otherwise its
        // identifier. The entry exists even when nothing was found. Each row needs a bundleID,
        // because the argument of value_or is evaluated whether or not it is used.
        EXPECT_TRUE(AppCatalog::iconCache().contains(row.item.path.value_or(*row.item.bundleID))) << row.name;
    }

    DockItem spacer;
    spacer.kind = DockItem::Kind::spacer;
    // Entries from the rows above would hide whether drawing the spacer adds one.
    AppCatalog::iconCache().clear();
    draw(spacer);
    EXPECT_TRUE(AppCatalog::iconCache().isEmpty()) << "a spacer has no icon to look up";
}

TEST_F(AppIconViewIcons, AnIconStaysCachedForTheRun) {
    const QString mail =
        testing_support::installApplication(fake, "/Applications/Mail.app", "com.apple.mail");
    fake.workspace().icons.insert(mail, solid(Qt::red));
    EXPECT_EQ(draw(app("com.apple.mail", mail)).pixelColor(24, 24), Qt::red);
    // The workspace now offers blue, so a second red can only come from the cache.
    fake.workspace().icons.insert(mail, solid(Qt::blue));
    EXPECT_EQ(draw(app("com.apple.mail", mail)).pixelColor(24, 24), Qt::red);

    // What the catalogue holds is what every view of the item shows.
    AppCatalog::iconCache().insert(mail, AppIcon{solid(Qt::green), {}});
    EXPECT_EQ(draw(app("com.apple.mail", mail)).pixelColor(24, 24), Qt::green);
}

TEST_F(AppIconViewIcons, AnAppWithoutIconFitsTheFallbackSymbolToItsSquare) {
    for (const qreal size : {20.0, 48.0}) {
        const QImage image = draw(app("com.example.none", std::nullopt), size);
        EXPECT_GT(meanAlpha(image, image.rect()), 0.01) << size;
        const QRect ink = inkBounds(image);
        // A symbol at size 48 has pixels 0 to 47, so its ink must begin at 0 or 1 and end at 46 or
        // later.
        const int side = int(size);
        // The symbol is square, so it reaches every edge of the square, as a fitted image would.
        EXPECT_LE(ink.left(), 1) << size;
        EXPECT_LE(ink.top(), 1) << size;
        EXPECT_GE(ink.right(), side - 2) << size;
        EXPECT_GE(ink.bottom(), side - 2) << size;
    }
}
