// What the home screen draws while nobody touches it: each moving view draws itself anew only when its
// own clock moves it, and a step of one view leaves the others' drawings as they are.
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"

#include "look/AppIconView.h"
#include "look/Blur.h"
#include "look/BrandBackdrop.h"
#include "look/Theme.h"
#include "platform/AnimationDriver.h"
#include "screens/FloatingAppIcon.h"
#include "screens/HomeAurora.h"
#include "screens/HomeView.h"
#include "screens/StatusPill.h"
#include "services/EditorNavigation.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The regions painted on each watched widget, in its own coordinates.
class PaintLog : public QObject {
public:
    void watch(QWidget* widget) {
        widget->installEventFilter(this);
        painted[widget];
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted[static_cast<QWidget*>(watched)].append(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    void clear() {
        for (auto& [widget, regions] : painted)
            regions.clear();
    }
    std::map<QWidget*, QList<QRegion>> painted;
};

class HomeRepaintTest : public ScreenServicesFixture {
protected:
    void SetUp() override {
        ScreenServicesFixture::SetUp();
        stage.setPalette(Theme::darkPalette());
        stage.resize(1100, 900);
        auto* backdrop = new BrandBackdrop(&stage);
        backdrop->setGeometry(stage.rect());
        view = new HomeView(make(), navigation, &stage);
        view->setGeometry(stage.rect());
        // Shown and past the entrance's delay between two waves of the brand mark, so that nothing moves
        // by itself while the virtual time stands.
        fake.clock().advance(1s);
        stage.show();
        fake.clock().advance(60ms);
        widget_testing::settle(stage);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&stage));
        catchUp();
        log.watch(view->aurora());
        log.watch(view->floatingIcon());
        log.watch(view->statusPill());
    }
    void TearDown() override {
        stage.hide();
        ScreenServicesFixture::TearDown();
    }
    // The moving views take their ticks from the test alone, and stand where the virtual time has come.
    void catchUp() {
        for (SceneClock* clock : {&view->aurora()->clock(), &view->floatingIcon()->clock()}) {
            clock->stop();
            emit clock->frame();
        }
        // The first paint of the shown window, late on a busy machine, comes before any test looks at
        // what its own step paints.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return view->aurora()->framesComposed() > 0 && view->floatingIcon()->framesDrawn() > 0; }));
        drain();
    }
    // Handles what is pending, the paints included: the window asks for them on a short timer of its own.
    static void drain() { QTest::qWait(30); }
    QRect inView(QWidget* widget, const QRect& rect) const {
        return QRect(widget->mapTo(view, rect.topLeft()), rect.size());
    }

    EditorNavigation navigation;
    QWidget stage;
    HomeView* view = nullptr;
    PaintLog log;
};

} // namespace

TEST_F(HomeRepaintTest, EachMovingViewDrawsAnewOnlyOnItsOwnTick) {
    HomeAurora* aurora = view->aurora();
    FloatingAppIcon* icon = view->floatingIcon();
    const int auroraFrames = aurora->framesComposed();
    const int iconFrames = icon->framesDrawn();
    ASSERT_GT(auroraFrames, 0);
    ASSERT_GT(iconFrames, 0);

    // A tick at an instant already shown draws nothing; repaints from outside copy what was drawn.
    emit aurora->clock().frame();
    emit icon->clock().frame();
    view->update();
    drain();
    EXPECT_EQ(aurora->framesComposed(), auroraFrames);
    EXPECT_EQ(icon->framesDrawn(), iconFrames);

    // Both drift a few points a second: a tick that moves one by less than a fraction of a pixel waits.
    fake.clock().advance(10ms);
    emit icon->clock().frame();
    emit aurora->clock().frame();
    drain();
    EXPECT_EQ(icon->framesDrawn(), iconFrames);
    EXPECT_EQ(aurora->framesComposed(), auroraFrames);

    fake.clock().advance(80ms);
    emit icon->clock().frame();
    drain();
    EXPECT_EQ(icon->framesDrawn(), iconFrames + 1);
    EXPECT_EQ(aurora->framesComposed(), auroraFrames) << "the aurora's band under it stays as it was";

    fake.clock().advance(400ms);
    emit aurora->clock().frame();
    drain();
    EXPECT_EQ(aurora->framesComposed(), auroraFrames + 1);
    EXPECT_EQ(icon->framesDrawn(), iconFrames + 1) << "the icon over the band is copied, not drawn";
}

TEST_F(HomeRepaintTest, AnIconFrameRepaintsOnlyWhereTheIconAndItsShadowWereAndAre) {
    FloatingAppIcon* icon = view->floatingIcon();
    StatusPill* pill = view->statusPill();
    const QRect ring = inView(pill, pill->ringBounds());
    const FloatingIconPose before = icon->pose();
    const int frames = icon->framesDrawn();
    log.clear();
    fake.clock().advance(150ms);
    emit icon->clock().frame();
    ASSERT_TRUE(QTest::qWaitFor([&] { return icon->framesDrawn() > frames; }));
    drain();
    const QRect reach = inView(
        icon,
        (icon->drawnArea(before) | icon->drawnArea(icon->pose())).toAlignedRect().adjusted(-1, -1, 1, 1));
    EXPECT_LT(reach.width(), icon->width()) << "the shadow's room is not all drawn on";
    for (const auto& [widget, regions] : log.painted)
        for (const QRegion& region : regions) {
            const QRect painted = inView(widget, region.boundingRect());
            // The pill's ring keeps stepping on its own timer.
            if (ring.contains(painted)) continue;
            EXPECT_TRUE(reach.contains(painted)) << widget->metaObject()->className();
        }
}

TEST_F(HomeRepaintTest, TheRingRepaintsOnlyItsOwnSquare) {
    StatusPill* pill = view->statusPill();
    ASSERT_TRUE(pill->isPulsing());
    const int auroraFrames = view->aurora()->framesComposed();
    const int iconFrames = view->floatingIcon()->framesDrawn();
    log.clear();
    // The ring runs on the animation driver: a few of its steps, a frame of virtual time at a time. The
    // brand mark beside it rests between its waves, and the other moving views tick only when the test
    // says, so nothing else asks for a paint.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            fake.clock().advance(platform::AnimationDriver::frameInterval);
            return log.painted[pill].size() >= 6;
        },
        2000));
    const QRect ring = inView(pill, pill->ringBounds());
    EXPECT_LT(pill->ringBounds().width() * 3, pill->width());
    for (const auto& [widget, regions] : log.painted)
        for (const QRegion& region : regions)
            EXPECT_TRUE(ring.contains(inView(widget, region.boundingRect())))
                << widget->metaObject()->className();
    EXPECT_EQ(view->aurora()->framesComposed(), auroraFrames);
    EXPECT_EQ(view->floatingIcon()->framesDrawn(), iconFrames);
}

TEST_F(HomeRepaintTest, UnderReducedMotionNothingIsDrawnAnew) {
    stage.hide();
    fake.workspace().reduceMotionOn = true;
    stage.show();
    EXPECT_FALSE(view->aurora()->clock().isRunning());
    EXPECT_FALSE(view->floatingIcon()->clock().isRunning());
    catchUp();
    HomeAurora* aurora = view->aurora();
    FloatingAppIcon* icon = view->floatingIcon();
    const int auroraFrames = aurora->framesComposed();
    const int iconFrames = icon->framesDrawn();
    for (int i = 0; i < 5; ++i) {
        fake.clock().advance(1s);
        emit aurora->clock().frame();
        emit icon->clock().frame();
        drain();
    }
    EXPECT_EQ(aurora->framesComposed(), auroraFrames);
    EXPECT_EQ(icon->framesDrawn(), iconFrames);
}

namespace {

// The band as drawn by the painter alone: each blurred circle filtered at its exact place, then the
// gradient mask.
QImage exactBand(const AuroraCentres& at, const QSize& size) {
    QImage band(size, QImage::Format_ARGB32_Premultiplied);
    band.fill(Qt::transparent);
    QPainter p(&band);
    p.setRenderHint(QPainter::Antialiasing);
    const struct {
        QPointF centre;
        qreal diameter, blur, opacity;
        QColor colour;
    } circles[] = {
        {at.first, Metrics::homeAurora::firstDiameter, Metrics::homeAurora::firstBlur,
         Metrics::homeAurora::firstOpacity, Theme::deepViolet},
        {at.second, Metrics::homeAurora::secondDiameter, Metrics::homeAurora::secondBlur,
         Metrics::homeAurora::secondOpacity, Theme::lilac},
    };
    for (const auto& c : circles) {
        QRectF circle(0, 0, c.diameter, c.diameter);
        circle.moveCenter(c.centre);
        p.setOpacity(c.opacity);
        paintBlurred(p, "exact|" + c.colour.name(QColor::HexArgb), circle, c.blur, [&](QPainter& q) {
            q.setPen(Qt::NoPen);
            q.setBrush(c.colour);
            q.drawEllipse(circle);
        });
    }
    p.setOpacity(1);
    QLinearGradient fade(0, 0, 0, size.height());
    fade.setColorAt(0, Qt::black);
    fade.setColorAt(1, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.fillRect(QRect(QPoint(0, 0), size), fade);
    return band;
}

int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            for (int shift : {0, 8, 16, 24})
                most = std::max(most, std::abs(int((ra[x] >> shift) & 0xff) - int((rb[x] >> shift) & 0xff)));
    }
    return most;
}

} // namespace

TEST_F(HomeRepaintTest, AnAuroraStepRepaintsOnlyWhatTheCirclesThatMovedReach) {
    HomeAurora aurora;
    aurora.resize(1368, 460);
    aurora.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&aurora));
    aurora.clock().stop();
    PaintLog auroraLog;
    auroraLog.watch(&aurora);
    QRect reached;
    int oneCircleSteps = 0;
    // Three seconds of its 20-a-second ticks, where the first circle drifts several times faster than
    // the second.
    for (int step = 0; step < 60; ++step) {
        const AuroraCentres before = aurora.shown();
        auroraLog.clear();
        fake.clock().advance(50ms);
        emit aurora.clock().frame();
        const AuroraCentres after = aurora.shown();
        QRect expected;
        int moved = 0;
        if (after.first != before.first) {
            ++moved;
            expected |= HomeAurora::reach(0, before.first) | HomeAurora::reach(0, after.first);
        }
        if (after.second != before.second) {
            ++moved;
            expected |= HomeAurora::reach(1, before.second) | HomeAurora::reach(1, after.second);
        }
        if (moved == 0) {
            drain();
            EXPECT_TRUE(auroraLog.painted[&aurora].isEmpty()) << step;
            continue;
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !auroraLog.painted[&aurora].isEmpty(); })) << step;
        QRegion painted;
        for (const QRegion& region : auroraLog.painted[&aurora])
            painted += region;
        EXPECT_TRUE(QRegion(expected).contains(painted.boundingRect())) << step;
        if (moved == 1) {
            ++oneCircleSteps;
            EXPECT_LT(painted.boundingRect().width(), aurora.width() * 6 / 10) << step;
        }
        reached |= painted.boundingRect();
    }
    EXPECT_GT(oneCircleSteps, 3);
    EXPECT_FALSE(reached.isEmpty());

    // Composed piece by piece, the band is what one composition of the whole draws.
    const QImage shown = widget_testing::render(aurora);
    QImage whole(aurora.size(), QImage::Format_ARGB32_Premultiplied);
    HomeAurora::compose(whole, whole.rect(), aurora.shown(), aurora.size(), 1);
    EXPECT_EQ(largestDifference(shown, whole), 0);
}

TEST_F(HomeRepaintTest, TheAuroraIsWithinALevelOfItsExactDrawing) {
    const QSize size(1368, 460);
    for (double seconds : {0.0, 3.7, 27.9}) {
        const AuroraCentres at = AuroraCentres::at(seconds, size);
        QImage band(size, QImage::Format_ARGB32_Premultiplied);
        HomeAurora::compose(band, band.rect(), at, size, 1);
        EXPECT_LE(largestDifference(band, exactBand(at, size)), 1) << seconds;
    }
}

TEST_F(HomeRepaintTest, TheFloatingIconIsWithinAFewLevelsOfItsExactDrawing) {
    namespace m = Metrics::floatingIcon;
    FloatingAppIcon icon;
    icon.setFrame(QRect(40, 40, 132, 132));
    icon.show();
    icon.clock().stop();
    double last = 0;
    for (double seconds : {1.3, 3.7, 11.2, 27.9}) {
        fake.clock().advance(std::chrono::milliseconds(qint64((seconds - last) * 1000)));
        last = seconds;
        emit icon.clock().frame();
        const FloatingIconPose pose = icon.pose();
        // Each filtered through the turn at its exact place: the shadow, then the icon.
        QImage exact(icon.size(), QImage::Format_ARGB32_Premultiplied);
        exact.fill(Qt::transparent);
        {
            QPainter p(&exact);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            const QImage app = FloatingAppIcon::applicationIcon(132);
            const QRectF lifted =
                AppIconView::fitted(QSizeF(app.size()), icon.iconRect()).translated(0, pose.lift);
            const QPointF centre = icon.iconRect().center();
            QTransform place;
            place.translate(centre.x(), centre.y());
            place.rotate(pose.tilt, Qt::YAxis);
            place.translate(-centre.x(), -centre.y());
            p.setTransform(place);
            p.save();
            p.setOpacity(pose.shadowOpacity);
            p.translate(0, m::shadowOffsetY - m::shadowFollow * pose.lift);
            paintBlurred(p, "exact-icon-shadow", lifted, m::shadowRadius, [&](QPainter& s) {
                s.drawImage(lifted, app);
                s.setCompositionMode(QPainter::CompositionMode_SourceIn);
                s.fillRect(lifted, Theme::deepViolet);
            });
            p.restore();
            p.drawImage(lifted, app);
        }
        EXPECT_LE(largestDifference(widget_testing::render(icon), exact), 4) << seconds;
    }
}
