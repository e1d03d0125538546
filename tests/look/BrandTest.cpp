/*
 * Checks the brand shapes as geometry, the wave as a function of time, and the widgets as drawn
 * pixels. The geometry tests read points back out of painter paths and compare them with
 * hand-worked numbers. The widget tests run on a fake platform, whose virtual clock they step by
 * hand and whose reduced-motion flag they set. A wave's phase comes from that platform's wall
 * clock modulo 4500 ms, so the timed tests first move the clock to a known point in the period.
 */
#include "look/BrandBackdrop.h"
#include "look/BrandLockup.h"
#include "look/LivingOla.h"
#include "look/OlaGlyph.h"
#include "look/Squircle.h"
#include "look/Theme.h"
#include "support/FakePlatform.h"
#include "support/VirtualClock.h"
#include "support/WidgetTesting.h"

#include <QPainterPath>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The subpaths of a path, as the bounding boxes of their points.
QList<QRectF> subpathBoxes(const QPainterPath& path) {
    // The control points of curves count as points here, so a box equals the drawn bounds where no
    // control point lies beyond the outline, as with rounded corners.
    QList<QRectF> boxes;
    QPolygonF points;
    auto flush = [&] {
        if (!points.isEmpty()) boxes.append(points.boundingRect());
        points.clear();
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        // Closes the box of the subpath before; this has to come ahead of the append, or the new
        // start point would stretch the old box. At the very first move there are no points yet
        // and nothing is added.
        if (e.isMoveTo()) flush();
        points.append(QPointF(e.x, e.y));
    }
    // No move follows the last subpath, so it is closed here.
    flush();
    return boxes;
}

} // namespace

TEST(Squircle, Is48SegmentsFromTheRightMidpointThroughTheEdgeMidpoints) {
    // Centre (30, 35), half-width 20, half-height 15: the right midpoint is (30 + 20, 35) = (50,
    // 35).
    const QRectF rect(10, 20, 40, 30);
    const QPainterPath path = squirclePath(rect);
    // A move, 48 lines (the last back on the start) and the closing line Qt adds when needed.
    ASSERT_GE(path.elementCount(), 49);
    EXPECT_TRUE(path.elementAt(0).isMoveTo());
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(50, 35));
    for (int i = 1; i <= 48; ++i)
        EXPECT_TRUE(path.elementAt(i).isLineTo()) << i;
    // Step i stands at i * 7.5 degrees, so 12, 24 and 36 are the quarter turns and 48 is the start
    // again. The tolerance leaves room for the exponent: a sine that rounds to 2.4e-16 instead of
    // 0 becomes about 6e-7 when raised to 0.4, and nearly 1e-5 once multiplied by 15.
    EXPECT_NEAR(path.elementAt(48).x, 50, 1e-4);
    EXPECT_NEAR(path.elementAt(48).y, 35, 1e-4);
    // Quarter turns land on the edge midpoints (y down: a quarter turn of the sine is the bottom edge).
    EXPECT_NEAR(path.elementAt(12).x, 30, 1e-4);
    EXPECT_NEAR(path.elementAt(12).y, 50, 1e-4);
    EXPECT_NEAR(path.elementAt(24).x, 10, 1e-4);
    EXPECT_NEAR(path.elementAt(36).y, 20, 1e-4);
    // Exponent 0.4: at 45 degrees the outline reaches far out towards the corner.
    const double reach = std::pow(std::sqrt(0.5), 0.4);
    // The reach is about 0.871, which gives (47.4, 48.1); a plain ellipse would reach 0.707 and
    // pass through (44.1, 45.6).
    EXPECT_NEAR(path.elementAt(6).x, 30 + 20 * reach, 1e-4);
    EXPECT_NEAR(path.elementAt(6).y, 35 + 15 * reach, 1e-4);
    EXPECT_EQ(path.boundingRect(), rect);
}

TEST(OlaGlyph, TilesAndBarFollowTheMarksUnits) {
    struct Row {
        const char* name;
        QRectF rect;
        OlaGlyph glyph;
        // Pixels per unit of the 22 x 16 mark: 44 x 32 gives 2, while 200 x 16 still gives 1.
        double unit;
        QList<double> tileSides;
        QList<double> tileBottomsAboveBar; // in units
    };
    // A lift adds to the resting gap of 1.1 units, so lifts of 1 and 0.5 give 2.1 and 1.6, and
    // tiles beyond the end of the list count as not lifted. The raised tile grows from 3.4 to 4.1
    // and its bottom sits 1.3 units higher.
    const Row rows[] = {
        {"at rest, 22 x 16",
         QRectF(0, 0, 22, 16),
         OlaGlyph{{}, std::nullopt},
         1,
         {3.4, 3.4, 3.4, 3.4},
         {1.1, 1.1, 1.1, 1.1}},
        {"third raised",
         QRectF(0, 0, 44, 32),
         OlaGlyph{{0, 0, 0, 0}, 2},
         2,
         {3.4, 3.4, 4.1, 3.4},
         {1.1, 1.1, 2.4, 1.1}},
        {"short lift list",
         QRectF(0, 0, 22, 16),
         OlaGlyph{{1, 0.5}, std::nullopt},
         1,
         {3.4, 3.4, 3.4, 3.4},
         {2.1, 1.6, 1.1, 1.1}},
        {"wide rect is sized by its height",
         QRectF(0, 0, 200, 16),
         OlaGlyph{{}, 2},
         1,
         {3.4, 3.4, 4.1, 3.4},
         {1.1, 1.1, 2.4, 1.1}},
    };
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(OlaGlyph::unit(row.rect), row.unit) << row.name;
        const QList<QRectF> parts = subpathBoxes(row.glyph.path(row.rect));
        // The bar comes first, then the four tiles from left to right; the indices below rely on
        // that order and count.
        ASSERT_EQ(parts.size(), 5) << row.name;
        const QRectF bar = parts[0];
        const double s = row.unit;
        EXPECT_NEAR(bar.width(), 19 * s, 1e-6) << row.name;
        EXPECT_NEAR(bar.height(), 2.8 * s, 1e-6) << row.name;
        // Centred in the rectangle.
        EXPECT_NEAR(bar.center().x(), row.rect.center().x(), 1e-6) << row.name;
        // The mark is 16 units high, so its top lies 8 units above the centre and the bar starts
        // 11.7 units below that. In 44 x 32 that is 16 - 16 + 23.4 = 23.4.
        EXPECT_NEAR(bar.top(), row.rect.center().y() - 8 * s + 11.7 * s, 1e-6) << row.name;
        for (int i = 0; i < 4; ++i) {
            const QRectF tile = parts[i + 1];
            EXPECT_NEAR(tile.width(), row.tileSides[i] * s, 1e-6) << row.name << " tile " << i;
            EXPECT_NEAR(tile.height(), row.tileSides[i] * s, 1e-6) << row.name << " tile " << i;
            // The bar starts (22 - 19) / 2 = 1.5 units into the mark. From the mark's left edge
            // the tile centres lie at 4.5, 8.83, 13.16 and 17.49 units.
            EXPECT_NEAR(tile.center().x(), bar.left() - 1.5 * s + (4.5 + 4.33 * i) * s, 1e-6) << row.name;
            EXPECT_NEAR((bar.top() - tile.bottom()) / s, row.tileBottomsAboveBar[i], 1e-6)
                << row.name << " tile " << i;
        }
    }
}

TEST(OlaWave, EachTileRisesAndFallsInHalfASecondOneAfterAnother) {
    struct Row {
        double seconds;
        QList<double> lifts;
    };
    const double peak = 1.1;
    // Tile k starts 0.12 * k seconds into the wave and follows half a sine for 0.5 s. At 0.25 s
    // tile 1 is (0.25 - 0.12) / 0.5 = 0.26 of its way along, and tile 3 has not started. The last
    // tile lands at 0.36 + 0.5 = 0.86 s, and the mark then rests until the period ends.
    const Row rows[] = {
        {0.0, {0, 0, 0, 0}},
        {0.25, {peak, peak * std::sin(std::numbers::pi * 0.26), peak * std::sin(std::numbers::pi * 0.02), 0}},
        {0.5,
         {0, peak * std::sin(std::numbers::pi * 0.76), peak * std::sin(std::numbers::pi * 0.52),
          peak * std::sin(std::numbers::pi * 0.28)}},
        {0.61, {0, peak * std::sin(std::numbers::pi * 0.98), peak * std::sin(std::numbers::pi * 0.74), peak}},
        {2.0, {0, 0, 0, 0}},
        // The wave comes again every period.
        {4.5 + 0.25,
         {peak, peak * std::sin(std::numbers::pi * 0.26), peak * std::sin(std::numbers::pi * 0.02), 0}},
        {9000 * 4.5 + 0.25,
         {peak, peak * std::sin(std::numbers::pi * 0.26), peak * std::sin(std::numbers::pi * 0.02), 0}},
    };
    for (const Row& row : rows) {
        const QList<qreal> lifts = olaWaveLifts(row.seconds, 4.5);
        ASSERT_EQ(lifts.size(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(lifts[k], row.lifts[k], 1e-6) << "t=" << row.seconds << " tile " << k;
    }
}

class BrandWidgets : public ::testing::Test {
protected:
    // Built afresh for each test and destroyed after its body, so it outlives the widgets declared
    // there.
    testing_support::FakePlatform fake;
};

TEST_F(BrandWidgets, LivingOlaRunsOnlyOnScreenAndHoldsStillUnderReducedMotion) {
    LivingOla ola;
    EXPECT_FALSE(ola.wave().isRunning());
    ola.show();
    EXPECT_TRUE(ola.wave().isRunning());
    ola.hide();
    EXPECT_FALSE(ola.wave().isRunning());

    // To a quarter second into a wave.
    const qint64 phase = fake.clock().wallNow().toMSecsSinceEpoch() % 4500;
    // From a phase of 1000 ms this advances 3750 ms, to 4750, which is 250 ms into the next wave.
    // The last remainder keeps the step under one period when the phase is below 250.
    fake.clock().advance(std::chrono::milliseconds((4500 - phase + 250) % 4500));
    // The widget is hidden and its wave stopped, yet the lifts still follow the clock; the first
    // tile is at its peak of 1.1.
    EXPECT_GT(ola.wave().lifts()[0], 1.0);

    // Set while the clock stands in mid-wave, so the zero lifts below come from the flag and not
    // from a resting phase.
    fake.workspace().reduceMotionOn = true;
    ola.show();
    EXPECT_FALSE(ola.wave().isRunning());
    EXPECT_EQ(ola.wave().lifts(), QList<qreal>(4, 0.0));
    const QImage first = widget_testing::render(ola);
    // At 550 ms three tiles of a moving mark would be up, so equal images mean it stands still.
    fake.clock().advance(300ms);
    EXPECT_EQ(widget_testing::render(ola), first);
}

TEST_F(BrandWidgets, TheMarkWavesEveryPeriodAndAsksForNoFrameBetweenWaves) {
    using std::chrono::milliseconds;
    testing_support::VirtualClock& clock = fake.clock();
    const auto at = [&] { return std::chrono::duration_cast<milliseconds>(clock.now()); };
    // A second after a wave started: that wave is over, the next one comes 3.5 s later.
    const qint64 phase = clock.wallNow().toMSecsSinceEpoch() % 4500;
    clock.advance(milliseconds((4500 - phase) % 4500));
    // Measured on the clock's own time rather than wall time; the later wave starts are counted
    // from here.
    const milliseconds firstStart = at();
    clock.advance(1s);
    OlaWave wave(Metrics::ola::wavePeriod);
    std::vector<milliseconds> frames;
    QObject::connect(&wave, &OlaWave::frame, [&] { frames.push_back(at()); });
    wave.setRunning(true);
    // Its first frame finds the mark at rest.
    clock.advance(20ms);
    EXPECT_TRUE(frames.empty());

    for (int k = 1; k <= 4; ++k) {
        const milliseconds start = firstStart + k * 4500ms;
        // Nothing is due before the wave: resuming every wait until just before it moves no time.
        const milliseconds rested = at();
        // For the first wave the mark rests at 1020 ms, so the span is 4500 - 10 - 1020 = 3470 ms.
        clock.runAll(start - 10ms - rested);
        EXPECT_EQ(at(), rested) << "wave " << k;

        frames.clear();
        clock.advance(start + 1s - at());
        // The whole wave runs, at most 30 frames a second, and ends at rest.
        ASSERT_GE(frames.size(), 20u) << "wave " << k;
        // At 30 frames a second, the 0.86 s of a wave hold about 26 frames, so 20 leaves some
        // slack. The final bound of 900 ms is the end of the wave plus about one frame.
        EXPECT_GE(frames.front(), start);
        EXPECT_LE(frames.back(), start + 900ms);
        for (std::size_t i = 1; i < frames.size(); ++i)
            EXPECT_GE(frames[i] - frames[i - 1], Metrics::ola::frameInterval) << "wave " << k;
        EXPECT_EQ(wave.lifts(), QList<qreal>(4, 0.0));
    }
}

TEST_F(BrandWidgets, LockupIsOneAccessibleElementSizedByItsHeight) {
    BrandLockup lockup(40, false, Qt::white);
    EXPECT_EQ(lockup.accessibleName(), "Quorvane");
    EXPECT_TRUE(lockup.findChildren<QWidget*>().isEmpty());
    ASSERT_FALSE(wordmarkArtwork().isNull());
    lockup.resize(lockup.sizeHint());
    // The mark keeps its 22 to 16 shape: 40 * 22 / 16 = 55.
    EXPECT_EQ(lockup.markRect().size(), QSizeF(55, 40));
    EXPECT_NEAR(lockup.wordRect().left() - lockup.markRect().right(), 40 * 0.28, 1e-9);
    EXPECT_NEAR(lockup.wordRect().height(), 40 * 0.78, 1e-9);
    EXPECT_NEAR(lockup.wordRect().width() / lockup.wordRect().height(),
                double(wordmarkArtwork().width()) / wordmarkArtwork().height(), 1e-9);
    EXPECT_EQ(lockup.sizeHint().height(), 40);

    // The wordmark takes the word colour.
    BrandLockup lilac(40, false, Theme::lilac);
    lilac.resize(lilac.sizeHint());
    const QImage image = widget_testing::render(lilac).convertToFormat(QImage::Format_ARGB32);
    const QRectF word = lilac.wordRect();
    int matching = 0, inked = 0;
    for (int y = int(word.top()); y < int(word.bottom()); ++y)
        for (int x = int(word.left()); x < int(word.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Skips the antialiased rims and the empty ground, so that the solid ink alone is
            // compared.
            if (c.alpha() < 250) continue;
            ++inked;
            matching +=
                std::abs(c.red() - Theme::lilac.red()) <= 2 && std::abs(c.blue() - Theme::lilac.blue()) <= 2;
        }
    // Without a minimum of ink, an empty wordmark would pass the comparison below as 0 == 0.
    EXPECT_GT(inked, 100);
    EXPECT_EQ(matching, inked);
}

TEST_F(BrandWidgets, BackdropIsTheBaseColourAwayFromItsGlows) {
    BrandBackdrop backdrop;
    backdrop.resize(2000, 1400);
    const QImage image = widget_testing::render(backdrop).convertToFormat(QImage::Format_ARGB32);
    // Beyond both glows only the base shows.
    EXPECT_EQ(image.pixelColor(900, 20).rgb(), Theme::backdropBase.rgb());
    // Towards the bottom-trailing corner the violet glow lights it.
    const QColor corner = image.pixelColor(1999, 1399);
    EXPECT_GT(corner.blue(), Theme::backdropBase.blue() + 60);
    EXPECT_EQ(corner.alpha(), 255);
}
