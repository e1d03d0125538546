/*
 * Checks how an application's icon is placed, found, cached and sized when it is drawn. The
 * geometry tests call static functions of the view with plain numbers, while the others draw into
 * images and read pixels back. Those drawings take icons from a fake workspace, which also records
 * the sizes it was asked for, and pass through one icon cache shared by the whole process. A
 * result therefore depends on what the cache already holds, so tests clear it where they need a
 * fresh lookup and leave it filled where reuse is the point.
 */
#include "look/AppIconView.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace widget_testing;

namespace {

// Either argument may be absent, but a row of the lookup test must give a bundle identifier,
// because its cache check dereferences it even when a path is set.
DockItem app(std::optional<QString> bundleID, std::optional<QString> path) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = std::move(bundleID);
    item.path = std::move(path);
    return item;
}

// One flat colour, so a pixel read at the centre of a drawing tells which image was used, whatever
// the scaling. The side of 16 is smaller than the icons drawn here, and the test of repeated reads
// counts on it.
QImage solid(QColor color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The smallest rectangle holding every pixel with some ink.
QRect inkBounds(const QImage& image) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    // Uniting a null rectangle with a pixel's rectangle gives the latter, so the first inked pixel
    // starts the bounds. A blank image returns the null rectangle, whose right and bottom are -1,
    // and so fails the lower limits its caller sets on them.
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

    // A new view is made for each call, so between two drawings in a test just the icon cache and
    // the fake workspace carry anything over.
    QImage draw(const DockItem& item, qreal size = 48) {
        AppIconView view(fake.workspace(), item, size);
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
    // At size 48 the placeholder is 48 * 0.82 = 39.36 high and keeps the full width of its frame.
    // Being centred, it leaves 4.32 free above and below.
    const Row rows[] = {
        {"spacer", DockItem::Kind::spacer, {48, 48}, {48, 48 * 0.82}},
        {"small spacer", DockItem::Kind::smallSpacer, {24, 48}, {24, 48 * 0.82}},
        {"app", DockItem::Kind::app, {48, 48}, {48, 48 * 0.82}},
    };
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
    // The smaller of the two ratios decides the scale, and the rest is split evenly. The wide row
    // has 20/64 = 0.3125, giving 20 by 10 with 5 left above, hence y = 15; the tall row has 48/60
    // = 0.8, giving 24 by 48 with 12 at the left. Small content is enlarged too, and empty content
    // ends as an empty rectangle at the centre.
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
    // The first row pairs the Notes identifier with Mail's path, so red shows that the path wins.
    // In the second the path has no icon, and the identifier leads to /A/Notes.app, hence green.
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
        // The key is the path the item carries, even when the icon came by identifier, and the
        // identifier when there is no path. A lookup that found nothing is kept as well.
        EXPECT_TRUE(AppCatalog::iconCache().contains(row.item.path.value_or(*row.item.bundleID))) << row.name;
    }

    DockItem spacer;
    spacer.kind = DockItem::Kind::spacer;
    // The rows above left entries behind, which would hide whether the spacer adds one.
    AppCatalog::iconCache().clear();
    draw(spacer);
    EXPECT_TRUE(AppCatalog::iconCache().isEmpty()) << "a spacer has no icon to look up";
}

TEST_F(AppIconViewIcons, AnIconStaysCachedForTheRun) {
    const QString mail =
        testing_support::installApplication(fake, "/Applications/Mail.app", "com.apple.mail");
    fake.workspace().icons.insert(mail, solid(Qt::red));
    EXPECT_EQ(draw(app("com.apple.mail", mail)).pixelColor(24, 24), Qt::red);
    // The bundle now offers blue, but red must still be drawn, since the entry kept under this
    // path answers first.
    fake.workspace().icons.insert(mail, solid(Qt::blue));
    EXPECT_EQ(draw(app("com.apple.mail", mail)).pixelColor(24, 24), Qt::red);

    // What the catalogue holds is what every view of the item shows.
    AppCatalog::iconCache().insert(mail, new AppCatalog::CachedIcon{AppIcon{solid(Qt::green), {}}, 0});
    EXPECT_EQ(draw(app("com.apple.mail", mail)).pixelColor(24, 24), Qt::green);
}

TEST_F(AppIconViewIcons, AnAppWithoutIconFitsTheFallbackSymbolToItsSquare) {
    for (const qreal size : {20.0, 48.0}) {
        const QImage image = draw(app("com.example.none", std::nullopt), size);
        // A blank drawing fails here, before its edges are measured.
        EXPECT_GT(meanAlpha(image, image.rect()), 0.01) << size;
        const QRect ink = inkBounds(image);
        const int side = int(size);
        // The symbol is square, so it reaches every edge of the square, as a fitted image would.
        EXPECT_LE(ink.left(), 1) << size;
        EXPECT_LE(ink.top(), 1) << size;
        // The last pixel is side - 1, so this allows one pixel of slack, as the limits at the left
        // and top do: for 20 the ink must reach column 18 or 19.
        EXPECT_GE(ink.right(), side - 2) << size;
        EXPECT_GE(ink.bottom(), side - 2) << size;
    }
}

// The catalogue asks the workspace for the icon at the device pixels of the drawing (rounded up to a
// step), so that an icon costs what is drawn and not what the bundle's file holds.
TEST_F(AppIconViewIcons, AnIconIsAskedForAtTheSizeItIsDrawnAt) {
    const QString mail =
        testing_support::installApplication(fake, "/Applications/Mail.app", "com.apple.mail");
    QImage large(1024, 1024, QImage::Format_ARGB32);
    large.fill(Qt::red);
    fake.workspace().icons.insert(mail, large);

    // The size asked for is side * scale * pixelRatio, rounded up to a multiple of 32. The scaled
    // painter gives 48 * 2 * 1.5 = 144, hence 160; 20 gives 32, while 64 and 96 are multiples
    // already and stay.
    struct Row {
        const char* name;
        qreal side;
        qreal pixelRatio;
        qreal scale; // of the painter
        int asked;
    } rows[] = {
        {"48 points", 48, 1, 1, 64},
        {"48 points at twice the pixels", 48, 2, 1, 96},
        {"a scaled painter on a dense device", 48, 1.5, 2, 160},
        {"a small icon", 20, 1, 1, 32},
        {"a step exactly", 64, 1, 1, 64},
    };
    for (const Row& row : rows) {
        // Without this a larger image kept from an earlier row would serve the next one, and no
        // request would be recorded.
        AppCatalog::iconCache().clear();
        fake.workspace().iconRequests.clear();
        // The canvas is measured in device pixels, so the icon fills it exactly and its middle
        // pixel lies on the icon.
        QImage canvas((QSizeF(row.side, row.side) * row.scale * row.pixelRatio).toSize(),
                      QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(row.pixelRatio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.scale(row.scale, row.scale);
        AppIconView::paintIcon(painter, QRectF(0, 0, row.side, row.side), fake.workspace(), mail,
                               "com.apple.mail", Qt::black);
        painter.end();

        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(fake.workspace().iconRequests.size(), 1) << row.name;
        EXPECT_EQ(fake.workspace().iconRequests.first().second, row.asked) << row.name;
        const AppCatalog::CachedIcon* kept = AppCatalog::iconCache().object(mail);
        ASSERT_NE(kept, nullptr) << row.name;
        EXPECT_EQ(kept->icon.image.width(), row.asked) << row.name << ": kept at the size asked for";
        EXPECT_EQ(canvas.pixelColor(canvas.width() / 2, canvas.height() / 2), Qt::red) << row.name;
    }

    // A view rendered for a dense screen asks for its pixels as well.
    AppCatalog::iconCache().clear();
    fake.workspace().iconRequests.clear();
    AppIconView view(fake.workspace(), app("com.apple.mail", mail), 48);
    view.resize(view.sizeHint());
    render(view, 2);
    ASSERT_EQ(fake.workspace().iconRequests.size(), 1);
    EXPECT_EQ(fake.workspace().iconRequests.first().second, 96);
}

// One image per application: a drawing no larger than the one kept is served from it, a larger one
// reads the bundle again, and a bundle with no more to give is not asked again.
TEST_F(AppIconViewIcons, AnIconIsReadAgainOnlyForALargerDrawing) {
    const QString mail =
        testing_support::installApplication(fake, "/Applications/Mail.app", "com.apple.mail");
    const QString tiny =
        testing_support::installApplication(fake, "/Applications/Tiny.app", "com.example.tiny");
    QImage large(1024, 1024, QImage::Format_ARGB32);
    large.fill(Qt::red);
    fake.workspace().icons.insert(mail, large);
    fake.workspace().icons.insert(tiny, solid(Qt::green)); // 16 px

    // The steps run in order on one cache, and reads counts both bundles together. Drawing at 48
    // keeps 64, which also serves 24 and 60; 100 needs 128 and replaces it, and that then serves
    // 48. The tiny bundle is asked once and yields 16, so drawing it at 200 leaves the count at 3.
    struct Step {
        const char* name;
        const QString& path;
        qreal side;
        int reads; // of the bundle's file so far
        int kept;  // longest side of the image kept afterwards
    } steps[] = {
        {"first drawing", mail, 48, 1, 64},
        {"the same size", mail, 48, 1, 64},
        {"smaller", mail, 24, 1, 64},
        {"within the step", mail, 60, 1, 64},
        {"larger", mail, 100, 2, 128},
        {"back to small", mail, 48, 2, 128},
        {"a bundle with a small image", tiny, 48, 3, 16},
        {"larger still than it has", tiny, 200, 3, 16},
    };
    for (const Step& step : steps) {
        // At a pixel ratio of 1 and with no painter scale, a step's side is also its size in
        // device pixels.
        QImage canvas(256, 256, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        AppIconView::paintIcon(painter, QRectF(0, 0, step.side, step.side), fake.workspace(), step.path,
                               std::nullopt, Qt::black);
        EXPECT_EQ(fake.workspace().iconRequests.size(), step.reads) << step.name;
        const AppCatalog::CachedIcon* kept = AppCatalog::iconCache().object(step.path);
        ASSERT_NE(kept, nullptr) << step.name;
        EXPECT_EQ(kept->icon.image.width(), step.kept) << step.name;
    }
}
