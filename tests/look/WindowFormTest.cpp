// See-through windows on desktops with and without a compositing manager, and drag images on both.
// Pictures under <build>/shots.
#include "look/WindowForm.h"

#include "look/Theme.h"
#include "support/FakeDesktop.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QApplication>
#include <QBitmap>
#include <QDrag>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

using testing_support::FakeDesktop;

// A see-through window that draws a rounded card with a faint halo and, while `wide`, a second card.
class CardWindow : public QWidget {
public:
    CardWindow() : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
        setAttribute(Qt::WA_TranslucentBackground);
        resize(200, 100);
    }
    bool wide = false;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(255, 255, 255, 40)); // a halo too faint to keep
        QPainterPath card;
        card.addRoundedRect(QRectF(20, 20, 80, 60), 16, 16);
        p.fillPath(card, QColor(90, 60, 200, 200));
        if (wide) p.fillRect(QRectF(120, 20, 60, 60), Qt::white);
    }
};

class WindowFormTest : public ::testing::Test {
protected:
    WindowFormTest() {
        auto desktop = std::make_unique<FakeDesktop>(false);
        this->desktop = desktop.get();
        fake.platform().desktop = std::move(desktop);
    }
    testing_support::FakePlatform fake;
    FakeDesktop* desktop;
};

} // namespace

TEST_F(WindowFormTest, WithoutACompositorTheWindowTakesTheShapeOfWhatItDrawsOnAnOpaqueBackdrop) {
    CardWindow window;
    WindowForm form(window, Theme::backdropBase, desktop);
    EXPECT_EQ(window.paints, 0) << "a hidden window, maybe still being built, is not drawn for its shape";
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.isShaped());

    const struct {
        QPoint at;
        bool kept;
        const char* what;
    } points[] = {
        {{60, 50}, true, "the card's middle"},
        {{22, 22}, false, "outside the card's rounded corner"},
        {{5, 5}, false, "the faint halo"},
        {{150, 50}, false, "where the second card is not drawn yet"},
    };
    for (const auto& point : points)
        EXPECT_EQ(window.mask().contains(point.at), point.kept) << point.what;

    // On screen, what the shape keeps is opaque: the backdrop lies under the translucent card.
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(qAlpha(shown.pixel(60, 50)), 255);
    widget_testing::render(window).save(widget_testing::shotsFolder() + "/window-form-bare.png");

    // The shape follows what is drawn at the next repaint.
    window.wide = true;
    window.update();
    QApplication::processEvents();
    EXPECT_TRUE(window.mask().contains(QPoint(150, 50)));
}

TEST_F(WindowFormTest, AWindowThatSaysItsOutlineIsShapedToItAndDrawnOnceAFrame) {
    CardWindow window;
    WindowForm form(window, Theme::backdropBase, desktop);
    const QRegion card(20, 20, 80, 60);
    form.setShape([&] { return window.wide ? card + QRegion(120, 20, 60, 60) : card; });
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.isShaped());
    EXPECT_EQ(window.mask(), card);

    const int paints = window.paints;
    window.wide = true;
    window.update();
    QApplication::processEvents();
    EXPECT_EQ(window.mask(), card + QRegion(120, 20, 60, 60)) << "asked again before the repaint";
    EXPECT_EQ(window.paints, paints + 1) << "not rendered a second time to find its shape";
}

TEST_F(WindowFormTest, TheWindowFollowsACompositorAsItStartsAndStops) {
    CardWindow window;
    WindowForm form(window, Theme::backdropBase, desktop);
    window.show();
    QApplication::processEvents();
    ASSERT_TRUE(form.isShaped());

    desktop->setCompositing(true);
    QApplication::processEvents();
    EXPECT_FALSE(form.isShaped());
    EXPECT_TRUE(window.mask().isEmpty()) << "blended, the whole window shows as drawn";
    const QImage blended = window.grab().toImage();
    EXPECT_EQ(qAlpha(blended.pixel(5, 5)), 40) << "the halo stays see-through";
    blended.save(widget_testing::shotsFolder() + "/window-form-blended.png");

    desktop->setCompositing(false);
    QApplication::processEvents();
    EXPECT_TRUE(form.isShaped());
    EXPECT_FALSE(window.mask().contains(QPoint(5, 5)));
}

TEST(WindowFormRulesTest, TheOpaqueFormKeepsWhatIsMostlyDrawnOnTheBackdropAndCutsTheRest) {
    QImage drawn(4, 1, QImage::Format_ARGB32_Premultiplied);
    drawn.setPixel(0, 0, qRgba(0, 0, 0, 0));
    drawn.setPixel(1, 0, qPremultiply(qRgba(255, 255, 255, 100)));
    drawn.setPixel(2, 0, qPremultiply(qRgba(255, 255, 255, 128)));
    drawn.setPixel(3, 0, qRgba(200, 10, 10, 255));
    const QImage form = opaqueForm(drawn, QColor(0, 0, 0));
    const struct {
        int x;
        QRgb expected;
    } rows[] = {
        {0, qRgba(0, 0, 0, 0)}, {1, qRgba(0, 0, 0, 0)}, {2, qRgb(128, 128, 128)}, {3, qRgb(200, 10, 10)}};
    for (const auto& row : rows)
        EXPECT_EQ(form.pixel(row.x, 0), row.expected) << "pixel " << row.x;
    EXPECT_EQ(keptRegion(drawn), QRegion(2, 0, 2, 1));

    // At a device pixel ratio of 2 the region is in points.
    QImage doubled(8, 8, QImage::Format_ARGB32_Premultiplied);
    doubled.fill(Qt::transparent);
    QPainter(&doubled).fillRect(QRect(4, 0, 4, 8), Qt::white);
    doubled.setDevicePixelRatio(2);
    EXPECT_EQ(keptRegion(doubled), QRegion(2, 0, 2, 4));
}

TEST(WindowFormRulesTest, TheKeptRegionIsThePixelsAtLeastHalfOpaqueInBandsOfLines) {
    // Runs that repeat down several lines, change, stop and come back, as a glowing line and a card do.
    QImage drawn(37, 23, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QImage bits(drawn.size(), QImage::Format_Mono);
    bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    bits.fill(0);
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const int alpha = (y / 4) % 2 == 0 ? (x < 30 ? 255 : 0) : (x * 29 + (y / 3) * 71) % 256;
            drawn.setPixel(x, y, qRgba(0, 0, 0, alpha));
            if (y != 11 && alpha >= 128) bits.setPixel(x, y, 1);
            if (y == 11) drawn.setPixel(x, y, 0);
        }
    const QRegion expected(QBitmap::fromImage(bits));
    const QRegion kept = keptRegion(drawn);
    EXPECT_TRUE(kept.xored(expected).isEmpty());
    // Lines with the same runs make one band, as the region's own operations leave them.
    EXPECT_EQ(kept, kept.united(QRect(0, 0, 1, 1)));
    EXPECT_LT(kept.rectCount(), expected.rectCount());
}

TEST_F(WindowFormTest, ADragImageIsOpaqueOrCutWhereNothingBlendsAndUntouchedWhereItDoes) {
    QPixmap tile(40, 20);
    tile.fill(Qt::transparent);
    {
        QPainter p(&tile);
        p.fillRect(QRect(0, 0, 40, 18), QColor(255, 255, 255, 60)); // a faint glass ground
        p.fillRect(QRect(10, 5, 20, 10), QColor(120, 80, 230));
        p.fillRect(QRect(0, 18, 40, 2), QColor(0, 0, 0, 10)); // the edge of a soft shadow
    }
    for (const bool blends : {false, true}) {
        SCOPED_TRACE(blends ? "blended" : "bare");
        desktop->setCompositing(blends);
        QObject owner;
        QDrag drag(&owner);
        setDragImage(desktop, drag, tile);
        const QImage shown = drag.pixmap().toImage();
        ASSERT_EQ(shown.size(), tile.size());
        // The system lays a light ground under what is see-through; bare, nothing is left for it.
        EXPECT_EQ(qAlpha(shown.pixel(2, 2)), blends ? 60 : 255) << "the faint ground, laid on the backdrop";
        EXPECT_EQ(qAlpha(shown.pixel(20, 10)), 255) << "the tile";
        if (!blends) {
            EXPECT_EQ(qAlpha(shown.pixel(2, 19)), 0) << "the shadow's faint edge is cut";
        }
    }
}
