#include "hud/Trail.h"
#include "look/WindowForm.h"
#include "support/FakePlatform.h"

#include <QPaintEvent>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>

using namespace std::chrono_literals;

namespace {
// Where the light is along its line at `t`, as a fraction of the line.
double swing(double t) {
    return 0.08 + 0.84 * (std::sin(3.2 * t - std::numbers::pi / 2) + 1) / 2;
}
} // namespace

TEST(TrailGeometry, GrowsFromTheCentreAndCarriesItsLightUntilDone) {
    struct Row {
        const char* name;
        double width, t;
        bool done, reduceMotion;
        double x0, length; // the full line
        double from, to;
        bool light;
        double outer;
    };
    // 800 wide: the line is 62 % of it, 496 long from 152; 3000 wide: capped at 1100, from 950.
    const Row rows[] = {
        {"at its start: nothing drawn yet", 800, 0, false, false, 152, 496, 400, 400, true, 0.55},
        {"halfway grown", 800, 0.175, false, false, 152, 496, 400 - 124, 400 + 124, true, 0.55},
        {"grown", 800, 0.35, false, false, 152, 496, 152, 648, true, 0.55},
        {"the light at its far end", 800, std::numbers::pi / 3.2, false, false, 152, 496, 152, 648, true,
         0.55},
        {"done: no light, full glow", 800, 2, true, false, 152, 496, 152, 648, false, 1.0},
        {"reduced motion: full length at once, no light", 800, 0, false, true, 152, 496, 152, 648, false,
         0.55},
        {"wide screen", 3000, 1, false, false, 950, 1100, 950, 2050, true, 0.55},
    };
    for (const Row& row : rows) {
        const TrailGeometry g = TrailGeometry::at(QSizeF(row.width, 90), row.t, row.done, row.reduceMotion);
        EXPECT_NEAR(g.y, 0.62 * 90, 1e-9) << row.name;
        EXPECT_NEAR(g.x0, row.x0, 1e-9) << row.name;
        EXPECT_NEAR(g.length, row.length, 1e-9) << row.name;
        EXPECT_NEAR(g.from, row.from, 1e-9) << row.name;
        EXPECT_NEAR(g.to, row.to, 1e-9) << row.name;
        EXPECT_DOUBLE_EQ(g.outerOpacity, row.outer) << row.name;
        ASSERT_EQ(g.lightX.has_value(), row.light) << row.name;
        if (row.light) {
            EXPECT_NEAR(*g.lightX, row.x0 + row.length * swing(row.t), 1e-9) << row.name;
        }
    }
    // The light swings between 8 % and 92 % of the line.
    EXPECT_NEAR(*TrailGeometry::at({800, 90}, 0, false, false).lightX, 152 + 496 * 0.08, 1e-9);
    EXPECT_NEAR(*TrailGeometry::at({800, 90}, std::numbers::pi / 3.2, false, false).lightX, 152 + 496 * 0.92,
                1e-9);
}

TEST(TrailWidget, RedrawsOnlyWhileSomethingOnItMoves) {
    testing_support::FakePlatform fake;
    fake.clock().advance(5s);
    Trail trail;
    trail.resize(800, 90);
    trail.setStartedAt(fake.clock().now());
    trail.show();
    EXPECT_TRUE(trail.isAnimating());
    // Done while still growing: it goes on until the line is whole.
    trail.setDone(true);
    EXPECT_TRUE(trail.isAnimating());

    trail.setStartedAt(fake.clock().now() - 1s);
    EXPECT_FALSE(trail.isAnimating());
    trail.setDone(false);
    EXPECT_TRUE(trail.isAnimating());
    trail.setReduceMotion(true);
    EXPECT_FALSE(trail.isAnimating());
    trail.setReduceMotion(false);
    trail.hide();
    EXPECT_FALSE(trail.isAnimating());
}

TEST(TrailWidget, OnceGrownOnlyTheLightsSurroundingsAreRepainted) {
    testing_support::FakePlatform fake;
    fake.clock().advance(5s);
    Trail trail;
    trail.resize(1200, 90);
    trail.setStartedAt(fake.clock().now() - 1s);
    struct Log : QObject {
        QList<QRect> painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted.append(static_cast<QPaintEvent*>(event)->rect());
            return false;
        }
    } log;
    trail.installEventFilter(&log);
    trail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&trail));
    ASSERT_TRUE(trail.isAnimating());
    // The window's first paint is whole, whenever it comes; only the frames after it count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.painted.isEmpty(); }, 2000));
    log.painted.clear();
    // The light swings on the platform's clock, and the frames come on it: a step of the clock may paint.
    for (int i = 0; i < 4; ++i) {
        const qsizetype before = log.painted.size();
        fake.clock().advance(17ms);
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.painted.size() > before; }, 2000));
    }
    for (const QRect& rect : log.painted)
        EXPECT_LT(rect.width(), trail.width() / 4) << rect.x() << " wide " << rect.width();
}

TEST(TrailWidget, NoFrameRepaintsMoreOfTheBandThanTheLineCanDrawOn) {
    testing_support::FakePlatform fake;
    fake.clock().advance(5s);
    Trail trail;
    trail.resize(1920, 90);
    trail.setTint({QColor("#4f7cff"), QColor("#b45cff")});
    trail.setStartedAt(fake.clock().now());
    struct Log : QObject {
        QRegion painted;
        int frames = 0;
        bool grabbing = false; // a grab paints everything by itself; it is no frame
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && !grabbing) {
                painted += static_cast<QPaintEvent*>(event)->region();
                ++frames;
            }
            return false;
        }
    } log;
    trail.installEventFilter(&log);
    trail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&trail));
    // The window's first paint is whole, whenever it comes; only the frames after it count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.frames > 0; }, 2000));
    log.painted = QRegion();
    log.frames = 0;
    const QRect area = trail.drawnArea();
    // A full-width band would be composed at every frame; the line is 1100 of its 1920 px.
    EXPECT_LT(area.width(), trail.width() * 7 / 10);

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        {"growing", [&] { fake.clock().advance(100ms); }},
        {"grown, the light travelling", [&] { fake.clock().advance(400ms); }},
        {"fading in", [&] { trail.setOpacity(0.5); }},
        {"another tint",
         [&] {
             trail.setTint({QColor("#30d158"), QColor("#64d2ff")});
         }},
        {"done", [&] { trail.setDone(true); }},
        {"reduced motion", [&] { trail.setReduceMotion(true); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = log.frames;
        step.act();
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.frames > before; }, 2000));
        // Whatever the line draws now lies inside what its frames repaint, so nothing is left stale.
        log.grabbing = true;
        const QImage drawn = trail.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        log.grabbing = false;
        const qreal dpr = drawn.devicePixelRatio();
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0) {
                    ASSERT_TRUE(area.contains(QPoint(int(x / dpr), int(y / dpr)))) << x << "," << y;
                }
    }
    EXPECT_TRUE(area.contains(log.painted.boundingRect()))
        << log.painted.boundingRect().x() << " wide " << log.painted.boundingRect().width();
}

TEST(TrailWidget, AnOpacityStepNoPixelCanShowRepaintsNothingAndTheLastStepIsDrawnAsTheEnd) {
    testing_support::FakePlatform fake;
    fake.clock().advance(5s);
    Trail trail;
    trail.resize(800, 90);
    trail.setStartedAt(fake.clock().now());
    trail.setDone(true); // grown and still: only opacity changes repaint it
    fake.clock().advance(1s);
    struct Log : QObject {
        QRegion last;
        int frames = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                last = static_cast<QPaintEvent*>(event)->region();
                ++frames;
            }
            return false;
        }
    } log;
    trail.installEventFilter(&log);
    trail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&trail));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.frames > 0; }, 2000));
    // A step repaints what it changes; a one-pixel update alongside marks the frame that follows it.
    auto frameAfter = [&](qreal opacity) {
        const int before = log.frames;
        trail.setOpacity(opacity);
        trail.update(0, 0, 1, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return log.frames > before; }, 2000));
        return log.last;
    };
    const QRegion marker(0, 0, 1, 1);
    EXPECT_NE(frameAfter(0.9), marker);
    EXPECT_EQ(frameAfter(0.9 + 0.3 / 255), marker) << "less than a level";
    EXPECT_NE(frameAfter(0.9 + 1.0 / 255), marker);
    // The spring's last steps fall short of 1 by less than a level: what they leave is the line at 1.
    frameAfter(0.999);
    const QImage nearlyWhole = trail.grab().toImage();
    trail.setOpacity(1.0);
    EXPECT_EQ(trail.grab().toImage(), nearlyWhole);
}

TEST(TrailWidget, ItsOutlineIsWhatItDrawsAtLeastHalfOpaque) {
    testing_support::FakePlatform fake;
    fake.clock().advance(5s);
    Trail trail;
    trail.resize(1200, 90);
    trail.setTint({QColor("#4f7cff"), QColor("#b45cff")});
    trail.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&trail));
    struct Row {
        const char* moment;
        std::chrono::milliseconds since; // the line started
        bool done, reduceMotion;
        qreal opacity;
    };
    const Row rows[] = {
        {"just started", 20ms, false, false, 1},
        {"growing, fading in", 120ms, false, false, 0.6},
        {"nearly grown, done early: the full glow", 300ms, true, false, 1},
        {"grown, the light travelling", 800ms, false, false, 1},
        {"done", 2s, true, false, 1},
        {"reduced motion", 0ms, false, true, 1},
    };
    for (const Row& row : rows) {
        trail.setStartedAt(fake.clock().now() - row.since);
        trail.setDone(row.done);
        trail.setReduceMotion(row.reduceMotion);
        trail.setOpacity(row.opacity);
        const QRegion said = trail.keptShape();
        const QRegion drawn = keptRegion(trail.grab().toImage());
        ASSERT_FALSE(drawn.isEmpty()) << row.moment;
        // The light's outline is found for the eighth of a pixel nearest to it; the line's is exact.
        QRegion line(trail.rect());
        const TrailGeometry g = TrailGeometry::at(trail.size(), trail.elapsed(), row.done, row.reduceMotion);
        if (g.lightX) line -= QRect(int(*g.lightX) - 50, 0, 100, trail.height());
        EXPECT_EQ(said.intersected(line), drawn.intersected(line)) << row.moment;
    }
}

TEST(TrailWidget, TheGrowingLineRisesAndFallsAlongItsMiddleWithoutASeam) {
    // The growing glows are laid in pieces, the soft ends apart from the middle: a piece laid a pixel off
    // would show as a dip or a step along the line.
    testing_support::FakePlatform fake;
    fake.clock().advance(5s);
    Trail trail;
    trail.resize(1200, 90);
    trail.setTint({QColor("#4f7cff"), QColor("#b45cff")});
    trail.setDone(true); // no light to cross the line
    struct Row {
        std::chrono::milliseconds since;
        qreal pixelRatio;
    };
    const Row rows[] = {{20ms, 1}, {120ms, 1}, {250ms, 1}, {120ms, 1.5}, {120ms, 2}, {250ms, 2}};
    for (const Row& row : rows) {
        trail.setStartedAt(fake.clock().now() - row.since);
        QImage image((QSizeF(trail.size()) * row.pixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(row.pixelRatio);
        image.fill(Qt::transparent);
        trail.render(&image);
        const TrailGeometry g = TrailGeometry::at(trail.size(), trail.elapsed(), true, false);
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(int(g.y * row.pixelRatio)));
        const int peak = int(std::max_element(line, line + image.width(),
                                              [](QRgb a, QRgb b) { return qAlpha(a) < qAlpha(b); }) -
                             line);
        const std::string where =
            std::to_string(row.since.count()) + " ms at " + std::to_string(row.pixelRatio);
        ASSERT_GT(qAlpha(line[peak]), 128) << where;
        // Rounding may put a level either way.
        for (int x = 1; x <= peak; ++x)
            ASSERT_GE(qAlpha(line[x]) + 1, qAlpha(line[x - 1])) << where << ", rising at " << x;
        for (int x = peak + 1; x < image.width(); ++x)
            ASSERT_LE(qAlpha(line[x]), qAlpha(line[x - 1]) + 1) << where << ", falling at " << x;
    }
}
