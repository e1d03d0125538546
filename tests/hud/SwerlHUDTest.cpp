/*
 * Checks the display that appears while the Dock switches: where it is placed, how long it stays,
 * what its model announces and what each frame paints. A show puts the model in its swerling phase
 * and raises the panel; a finish moves it to done, and a pause and a fade on the clock then lead
 * to the hide and back to idle. The fixture joins one display to a fake platform, so the tests
 * step through that sequence by advancing the fake clock. The card's springs are placed
 * separately, by seeking or settling them, which is why loops that imitate real frames move both
 * the clock and the springs.
 */
#include "hud/SwerlHUD.h"
#include "engine/ModeTint.h"
#include "hud/SwerlHUDView.h"
#include "hud/Trail.h"
#include "look/Theme.h"
#include "look/WindowForm.h"
#include "support/FakeDesktop.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Phase = SwerlHUDModel::Phase;

// Each screen is given as its full frame followed by the part left free for windows, and the band
// is the gap between their bottom edges. An empty list gives no index, while a list in which no
// screen has a band falls back to index 0.
TEST(SwerlHUDPlacement, TakesTheFirstScreenThatKeepsABandAtItsBottom) {
    const QRect laptop(0, 0, 1440, 900), monitor(1440, 0, 1920, 1080);
    struct Row {
        const char* name;
        QList<ScreenFrames> screens;
        std::optional<qsizetype> expected;
    };
    // The free area's bottom is its top plus its height: 25 + 800 = 825 leaves 75 points of the
    // laptop's 900, while 25 + 875 = 900 leaves none. The monitor rows with heights 1079 and 1078
    // pin the threshold: a gap of one point out of 1080 is ignored and a gap of two counts.
    const Row rows[] = {
        {"no screens", {}, std::nullopt},
        {"Dock at the bottom", {{laptop, QRect(0, 25, 1440, 800)}}, 0},
        {"Dock on the left: the first screen", {{laptop, QRect(80, 25, 1360, 875)}, {monitor, monitor}}, 0},
        {"Dock at the bottom of the second screen",
         {{laptop, QRect(0, 25, 1440, 875)}, {monitor, QRect(1440, 0, 1920, 1000)}},
         1},
        {"hidden Dock leaves one point: no band",
         {{laptop, QRect(0, 25, 1440, 875)}, {monitor, QRect(1440, 0, 1920, 1079)}},
         0},
        {"two points are a band",
         {{laptop, QRect(0, 25, 1440, 875)}, {monitor, QRect(1440, 0, 1920, 1078)}},
         1},
        {"both keep one: the first",
         {{laptop, QRect(0, 25, 1440, 800)}, {monitor, QRect(1440, 0, 1920, 1000)}},
         0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(dockScreenIndex(row.screens), row.expected) << row.name;
}

// The band is 190 points high and keeps the screen's own origin, so its top is the screen's top
// plus height minus 190: 0 + 1080 - 190 = 890. The second screen lies above the main one, where
// the same sum, -900 + 900 - 190, gives a negative top.
TEST(SwerlHUDPlacement, TheBandSpansTheScreenOnItsBottomEdge) {
    EXPECT_EQ(hudBand(QRect(1440, 0, 1920, 1080)), QRect(1440, 890, 1920, 190));
    EXPECT_EQ(hudBand(QRect(0, -900, 1440, 900)), QRect(0, -190, 1440, 190));
}

// The fade lasts 350 ms, so at 175 ms the opacity is 1 - 175 / 350 = 0.5. Past the end it stays at
// 0 instead of going negative, as the 900 ms case shows.
TEST(SwerlHUDTiming, PausesLongerForANoteAndFadesLinearly) {
    EXPECT_EQ(hideDelay(false), 1100ms);
    EXPECT_EQ(hideDelay(true), 2600ms);
    EXPECT_DOUBLE_EQ(fadeOpacity(0ms), 1.0);
    EXPECT_DOUBLE_EQ(fadeOpacity(175ms), 0.5);
    EXPECT_DOUBLE_EQ(fadeOpacity(350ms), 0.0);
    EXPECT_DOUBLE_EQ(fadeOpacity(900ms), 0.0);
}

TEST(SwerlHUDModelTest, NotifiesOnlyChangesAndBeginStartsAFreshLine) {
    testing_support::FakePlatform fake;
    SwerlHUDModel model{fake.clock()};
    EXPECT_EQ(model.phase(), Phase::idle);
    EXPECT_EQ(model.symbol(), "dock.rectangle");
    EXPECT_EQ(model.tint(), Theme::brandPair);
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(model.size(), QSize(800, 190));

    // The counters catch redundant signals as well as missing ones, since every later check
    // compares the running total and not just whether a signal came.
    int tints = 0, phases = 0, notes = 0;
    QObject::connect(&model, &SwerlHUDModel::tintChanged, [&] { ++tints; });
    QObject::connect(&model, &SwerlHUDModel::phaseChanged, [&] { ++phases; });
    QObject::connect(&model, &SwerlHUDModel::noteChanged, [&] { ++notes; });
    // The model starts with this very pair of colours, so setting it again is no change and must
    // stay silent. Only the next call, with a different second colour, may notify.
    model.setTint({Theme::lilac, Theme::deepViolet});
    EXPECT_EQ(tints, 0);
    model.setTint({Theme::lilac, Theme::violet});
    EXPECT_EQ(tints, 1);

    // Ending from idle with a failure and a note leaves ok false and a note in place, so the begin
    // that follows has something to clear.
    model.end(false, QStringLiteral("No encontré: Xcode."));
    EXPECT_EQ(phases, 1);
    EXPECT_EQ(notes, 1);
    // Without this step the new line would start at the same instant as the model was made, and
    // the check on startedAt could pass with an old value.
    fake.clock().advance(3s);
    model.begin(QStringLiteral("Trabajo"), QStringLiteral("briefcase.fill"), {Theme::lilac, Theme::violet});
    EXPECT_EQ(model.phase(), Phase::swerling);
    EXPECT_TRUE(model.ok());
    EXPECT_EQ(model.note(), std::nullopt);
    EXPECT_EQ(model.startedAt(), fake.clock().now());
    EXPECT_EQ(phases, 2);
    // Beginning again while already swerling announces no phase change. The tint count also stays
    // at 1, because both begins pass the tint that is already set.
    model.begin(QStringLiteral("Trabajo"), QStringLiteral("briefcase.fill"), {Theme::lilac, Theme::violet});
    EXPECT_EQ(phases, 2);
    EXPECT_EQ(tints, 1);
}

// The phase being entered picks the spring. Idle has none, so callers get an empty optional there
// and must test it before reading a response or a damping fraction.
TEST(SwerlHUDModelTest, PhasesAnimateWithTheirSprings) {
    EXPECT_EQ(SwerlHUDModel::springInto(Phase::swerling)->response, Theme::smoothSpring.response);
    EXPECT_EQ(SwerlHUDModel::springInto(Phase::done)->dampingFraction, Theme::bouncySpring.dampingFraction);
    EXPECT_FALSE(SwerlHUDModel::springInto(Phase::idle).has_value());
}

// Gives each test a display on a fake clock and desktop. The display is built in the initializer
// list, so a replacement desktop has to arrive through the constructor: by the time a test body
// runs, the display already holds its desktop pointer.
class SwerlHUDTest : public ::testing::Test {
protected:
    // `desktop`, when given, is the one the display shows on.
    explicit SwerlHUDTest(std::unique_ptr<testing_support::FakeDesktop> desktop = nullptr)
        : hud{fake.clock(), install(std::move(desktop))} {}
    ~SwerlHUDTest() override {
        // Pending hides run out before the clock goes, so no coroutine is left asleep on it. A line still
        // running would take frames for as long as the clock runs: it goes first.
        if (hud.panel()) hud.panel()->hide();
        fake.clock().runAll();
    }

    void show() {
        hud.show(QStringLiteral("Trabajo"), QStringLiteral("briefcase.fill"),
                 ModeTints::colors(ModeTint::aurora));
    }
    // The panel does not exist until the first show, so the pointer is tested before the widget is
    // asked.
    bool visible() const { return hud.panel() && hud.panel()->isVisible(); }
    double alpha() const { return hud.alpha(); }

    // Puts the given desktop into the fake platform before handing out a plain pointer to it, so
    // the platform owns it and the display only borrows it. With no desktop given, the one the
    // platform already has is used.
    platform::Desktop* install(std::unique_ptr<testing_support::FakeDesktop> desktop) {
        if (desktop) fake.platform().desktop = std::move(desktop);
        return fake.platform().desktop.get();
    }

    // The order of these two members matters: members are built top to bottom and destroyed in
    // reverse. The display's initializer uses the fake's clock and platform, and the display must
    // be gone before either of them.
    testing_support::FakePlatform fake;
    SwerlHUD hud;
};

// The display on a desktop where no compositing manager runs.
class SwerlHUDWithoutCompositorTest : public SwerlHUDTest {
protected:
    SwerlHUDWithoutCompositorTest() : SwerlHUDTest(std::make_unique<testing_support::FakeDesktop>(false)) {}
};

TEST_F(SwerlHUDTest, ShowMakesOneClickThroughPanelOverTheDocksBand) {
    EXPECT_EQ(hud.panel(), nullptr);
    show();
    QWidget* panel = hud.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(visible());
    EXPECT_DOUBLE_EQ(alpha(), 1.0);
    EXPECT_EQ(hud.model().phase(), Phase::swerling);
    EXPECT_EQ(hud.model().title(), "Trabajo");

    const Qt::WindowFlags flags = panel->windowFlags();
    for (Qt::WindowType flag :
         {Qt::WindowTransparentForInput, Qt::WindowDoesNotAcceptFocus, Qt::FramelessWindowHint,
          Qt::WindowStaysOnTopHint, Qt::NoDropShadowWindowHint, Qt::X11BypassWindowManagerHint})
        EXPECT_TRUE(flags.testFlag(flag)) << int(flag);
    EXPECT_EQ(panel->windowType(), Qt::Tool);
    EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TranslucentBackground));

    // The expected geometry is worked out from whichever screen the display itself picks, so the
    // check holds on machines with different screens.
    QScreen* screen = SwerlHUD::dockScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(panel->geometry(), hudBand(screen->geometry()));
    EXPECT_EQ(hud.model().size(), QSize(screen->geometry().width(), 190));

    // The hide is run to its end before the second show, so the comparison proves that the same
    // panel comes back after having been hidden, not merely that it is kept while it is up.
    hud.finish(true, QString());
    fake.clock().runAll();
    show();
    EXPECT_EQ(hud.panel(), panel);
}

TEST_F(SwerlHUDWithoutCompositorTest, WithoutACompositorTheBandShowsOnlyTheCardAndTheLine) {
    show();
    widget_testing::settle(*hud.view());
    // Pending events are delivered before the mask is read, so an update that was only posted is
    // already in it.
    QApplication::processEvents();
    ASSERT_NE(hud.form(), nullptr);
    EXPECT_TRUE(hud.form()->isShaped());
    const QRegion shape = hud.panel()->mask();
    const QRectF card = hud.view()->shownCardLayout().card;
    EXPECT_TRUE(shape.contains(card.center().toPoint())) << "the card";
    EXPECT_FALSE(shape.contains(QPoint(2, 2))) << "the band's empty corner";
    EXPECT_LT(shape.boundingRect().width(), hud.panel()->width()) << "not the whole band";
    widget_testing::render(*hud.panel()).save(widget_testing::shotsFolder() + "/hud-without-compositor.png");
}

namespace {
// The rectangles of a QRegion never overlap, so the sum of their areas is its exact number of
// pixels. An empty region gives 0.
int pixelCount(const QRegion& region) {
    int count = 0;
    for (const QRect& r : region)
        count += r.width() * r.height();
    return count;
}
} // namespace

// Where nothing blends, the display says its outline instead of being drawn twice a frame to find it: what
// it says must stay what it draws opaque through a whole switch.
TEST_F(SwerlHUDWithoutCompositorTest, WithoutACompositorTheOutlineTheDisplaySaysIsWhatItDrawsOpaque) {
    show();
    struct Row {
        const char* moment;
        platform::Millis after;
        bool finish;
        bool cardGoes;
    };
    // The steps add up on one clock, so the order of the rows matters. After the finish come 400
    // ms, then 760 ms more, which is 1160 ms or 60 ms into the fade: opacity 1 - 60 / 350, about
    // 0.83. The next two rows reach 160 ms and 210 ms into it, about 0.54 and 0.40, on either side
    // of the half at which the card is dropped.
    const Row rows[] = {
        {"the line grows", 60ms, false, false},         {"the light travels", 900ms, false, false},
        {"done, the card settles", 400ms, true, false}, {"the fade begins", 700ms + 60ms, false, false},
        {"the fade nears half", 100ms, false, false},   {"the fade passes half", 50ms, false, true},
    };
    for (const Row& row : rows) {
        if (row.finish) hud.finish(true, QString());
        fake.clock().advance(row.after);
        widget_testing::settle(*hud.view());
        QApplication::processEvents();
        // The outline is brought up to date for this very instant, so the mask and the picture
        // drawn next describe the same frame.
        hud.form()->reshape();
        QImage drawn(hud.panel()->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // IgnoreMask keeps a mask on the widget from clipping the picture, which has to be
        // independent of the outline it is compared with. The window background is left out of the
        // flags, so pixels that nothing draws stay transparent.
        hud.view()->render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
        const QRegion opaque = keptRegion(drawn);
        const QRegion said = hud.panel()->mask();
        // Up to a twentieth of the pixels in either region may differ, but never fewer than 40 are
        // allowed: a union of 10,000 pixels tolerates 500, and one of 600 tolerates 40 rather than
        // 30.
        const int tolerance = std::max(40, pixelCount(said.united(opaque)) / 20);
        if (!row.cardGoes) {
            // The exclusive or counts errors both ways: pixels drawn but not in the outline, and
            // pixels in the outline but not drawn.
            EXPECT_LE(pixelCount(said.xored(opaque)), tolerance) << row.moment;
            // Done, the line rests whole for a while: where it lies, the outline is exactly what it draws.
            if (row.finish) {
                const QRegion line(hud.view()->trail()->geometry());
                EXPECT_EQ(said.intersected(line), opaque.intersected(line)) << row.moment;
            }
            continue;
        }
        // Past half its opacity the card goes whole, rather than leave its glyph and texts cut out on
        // the desktop.
        EXPECT_FALSE(said.contains(hud.view()->drawnCardRect().center().toPoint())) << row.moment;
        // Only one direction is checked here. The card may still be drawn while the outline leaves
        // it out, so counting drawn pixels missing from the outline would fail on purpose-made
        // differences.
        EXPECT_LE(pixelCount(said.subtracted(opaque)), tolerance) << row.moment;
    }
}

// The advances walk up to each boundary and then cross it by 1 ms: 1099 is still the pause, 1270
// is 170 ms into the fade (1 - 170 / 350, about 0.51), 1449 is the last visible instant and 1450
// hides. The phase stays done through the whole fade and turns idle only with the hide.
TEST_F(SwerlHUDTest, WithoutANoteTheFadeStartsAfter1100msAndTheHideAfter350More) {
    show();
    hud.finish(true, QString());
    EXPECT_EQ(hud.model().phase(), Phase::done);
    EXPECT_EQ(hud.model().note(), std::nullopt);
    fake.clock().advance(1099ms);
    EXPECT_TRUE(visible());
    EXPECT_DOUBLE_EQ(alpha(), 1.0);
    fake.clock().advance(1ms + 170ms);
    EXPECT_TRUE(visible());
    EXPECT_NEAR(alpha(), 0.51, 0.01);
    fake.clock().advance(179ms);
    EXPECT_TRUE(visible());
    EXPECT_EQ(hud.model().phase(), Phase::done);
    fake.clock().advance(1ms);
    EXPECT_FALSE(visible());
    EXPECT_DOUBLE_EQ(alpha(), 0.0);
    EXPECT_EQ(hud.model().phase(), Phase::idle);
}

// A display that goes while its hide waits (the program quitting) leaves nothing asleep on the clock.
TEST(SwerlHUDLifetime, ADisplayGoneDuringItsPauseOrFadeLeavesNoWaitBehind) {
    // With no note the pause ends at 1100 ms, so 500 ms falls in the pause and 1200 ms falls 100
    // ms into the fade: the two different waits the display can be destroyed in.
    for (const auto gone : {500ms, 1200ms}) {
        SCOPED_TRACE(gone.count());
        testing_support::FakePlatform fake;
        {
            // The display lives in an inner scope so that it is destroyed while the clock is still
            // there to be asked about its sleepers.
            SwerlHUD hud{fake.clock(), fake.platform().desktop.get()};
            hud.show(QStringLiteral("Trabajo"), QStringLiteral("briefcase.fill"),
                     ModeTints::colors(ModeTint::aurora));
            hud.finish(true, QString());
            fake.clock().advance(gone);
            // Proves that a wait really was pending; otherwise the zero after the scope would say
            // nothing.
            EXPECT_GT(fake.clock().sleepers(), 0u);
        }
        EXPECT_EQ(fake.clock().sleepers(), 0u);
    }
}

// The note lengthens only the pause; the fade keeps its 350 ms. The last visible instant is
// therefore 2949 ms after the finish and the hide comes at 2950.
TEST_F(SwerlHUDTest, WithANoteThePauseIs2600ms) {
    show();
    hud.finish(true, QStringLiteral("No encontré: Xcode."));
    EXPECT_EQ(hud.model().note(), QStringLiteral("No encontré: Xcode."));
    fake.clock().advance(2599ms);
    EXPECT_DOUBLE_EQ(alpha(), 1.0);
    fake.clock().advance(1ms + 349ms);
    EXPECT_TRUE(visible());
    fake.clock().advance(1ms);
    EXPECT_FALSE(visible());
    EXPECT_EQ(hud.model().phase(), Phase::idle);
}

TEST_F(SwerlHUDTest, AShowDuringThePauseOrTheFadeKeepsThePanelUp) {
    struct Row {
        const char* name;
        platform::Millis showAfter;
    };
    // At 500 ms the opacity is still 1. At 1250 ms the fade is 150 ms in, at about 0.57, so there
    // the new show also has to bring the opacity back.
    const Row rows[] = {{"in the pause", 500ms}, {"in the fade", 1250ms}};
    for (const Row& row : rows) {
        show();
        hud.finish(true, QString());
        fake.clock().advance(row.showAfter);
        hud.show(QStringLiteral("Default"), QStringLiteral("dock.rectangle"), Theme::brandPair);
        EXPECT_DOUBLE_EQ(alpha(), 1.0) << row.name;
        // Ten seconds go far beyond the 1450 ms at which the first finish would have hidden the
        // panel, so a hide that had not been called off would show up here.
        fake.clock().advance(10s);
        EXPECT_TRUE(visible()) << row.name;
        EXPECT_DOUBLE_EQ(alpha(), 1.0) << row.name;
        EXPECT_EQ(hud.model().phase(), Phase::swerling) << row.name;
        EXPECT_EQ(hud.model().title(), "Default") << row.name;
        // Its own finish hides it as usual.
        hud.finish(true, QString());
        fake.clock().advance(1450ms);
        EXPECT_FALSE(visible()) << row.name;
    }
}

TEST_F(SwerlHUDTest, AFailedSwitchShowsTheExclamationMarkScaledAndTheNote) {
    show();
    SwerlHUDView& view = *hud.view();
    // The springs are brought to rest first, since the appearance and glyph scale read below are
    // animated values and would otherwise be caught on their way.
    widget_testing::settle(view);
    EXPECT_EQ(hudGlyphSymbol(hud.model()), "briefcase.fill");
    EXPECT_EQ(hudStatusText(hud.model()), "Cambiando el Dock…");
    EXPECT_DOUBLE_EQ(view.cardAppearance(), 1.0);

    const QString note = QStringLiteral("El Dock tardó en tomar el cambio. Revisa que se vea bien.");
    hud.finish(false, note);
    widget_testing::settle(view);
    EXPECT_EQ(hudGlyphSymbol(hud.model()), "exclamationmark");
    EXPECT_EQ(hudStatusText(hud.model()), note);
    EXPECT_DOUBLE_EQ(view.glyphScale(), 1.12);

    // A show after a failure must undo its traces: the enlarged glyph returns to scale 1, and the
    // successful finish that follows gives the checkmark and the plain text instead of the old
    // note.
    hud.show(QStringLiteral("Trabajo"), QStringLiteral("briefcase.fill"),
             ModeTints::colors(ModeTint::aurora));
    widget_testing::settle(view);
    EXPECT_DOUBLE_EQ(view.glyphScale(), 1.0);
    hud.finish(true, QString());
    EXPECT_EQ(hudGlyphSymbol(hud.model()), "checkmark");
    EXPECT_EQ(hudStatusText(hud.model()), "Listo");
}

TEST_F(SwerlHUDTest, TheStatusCrossFadesAtItsOwnWidthWhileTheCardFollowsTheSpring) {
    show();
    SwerlHUDView& view = *hud.view();
    widget_testing::settle(view);
    // Two layouts are compared throughout this test: cardLayout is where the card is heading and
    // changes as soon as the model does, while shownCardLayout is where the springs have brought
    // it so far.
    const QRectF working = view.cardLayout().card;
    hud.finish(true, QString());
    const QRectF done = view.cardLayout().card;
    ASSERT_LT(done.width(), working.width()) << "\"Listo\" takes less room";
    EXPECT_EQ(view.shownCardLayout().card, working) << "the change starts from the old size";

    // Places the springs partway, where the card must be strictly between its old and new widths.
    // That is when the old, wider text could stick out of the narrowing capsule.
    for (SpringAnimation* spring : view.findChildren<SpringAnimation*>())
        spring->seek(60ms);
    const QRectF mid = view.shownCardLayout().card;
    EXPECT_LT(mid.width(), working.width());
    EXPECT_GT(mid.width(), done.width());
    const QImage image = widget_testing::render(view, 1, Qt::black).convertToFormat(QImage::Format_RGB32);
    image.copy(working.adjusted(-40, -30, 40, 30).toAlignedRect())
        .save(widget_testing::shotsFolder() + "/hud-mid-change.png");
    // Text is white; the shadow around the capsule is tinted. Outside the capsule nothing white-ish shows:
    // neither the old text running past the narrowing edge nor a line of it wrapped below.
    const QRect capsule = mid.toAlignedRect();
    int whiteOutside = 0;
    for (int y = int(working.top()) - 20; y < int(working.bottom()) + 20; ++y)
        for (int x = int(working.left()) - 20; x < int(working.right()) + 20; ++x) {
            // One extra point around the capsule is skipped, so the smoothed pixels of its own
            // edge are not counted as stray text.
            if (capsule.adjusted(-1, -1, 1, 1).contains(x, y)) continue;
            const QColor c = image.pixelColor(x, y);
            // White is high in all three channels, whereas a tinted shadow is weak in at least
            // one, so testing the smallest channel separates text from glow.
            if (std::min({c.red(), c.green(), c.blue()}) > 90) ++whiteOutside;
        }
    EXPECT_EQ(whiteOutside, 0);

    // The bounce into the new size dips below it; the title keeps its letters throughout.
    for (auto at = 0ms; at <= 900ms; at += 20ms) {
        for (SpringAnimation* spring : view.findChildren<SpringAnimation*>())
            spring->seek(at);
        // The target layout holds the full title, so an ellipsis appearing while the card dips
        // below its final size would show up as a difference.
        EXPECT_EQ(view.shownCardLayout().title, view.cardLayout().title) << at.count() << " ms";
    }

    widget_testing::settle(view);
    EXPECT_EQ(view.shownCardLayout().card, done);
}

// Every spring of the view placed `at` into its motion, as the animation timer would.
static void seekAll(SwerlHUDView& view, std::chrono::milliseconds at) {
    for (SpringAnimation* spring : view.findChildren<SpringAnimation*>())
        spring->seek(at);
}

// How many of `image`'s pixels (drawn at `scale`) within `band` points inside the right end of the capsule
// `card` differ from their mirror images inside its left end: the card is drawn the same at both ends,
// except where a text reaches the right one.
static int textPixelsAtTheRightEdge(const QImage& image, int scale, const QRectF& card, qreal band) {
    const qreal radius = card.height() / 2;
    const qreal centreY = card.center().y();
    int found = 0;
    // Pixel rows within three points of the top and bottom are skipped: there the rounded outline
    // runs almost level, and its edge shifts a lot from one row to the next.
    for (int y = qCeil((card.top() + 3) * scale); y < qFloor((card.bottom() - 3) * scale); ++y) {
        const qreal dy = (y + 0.5) / scale - centreY;
        // How far the round end has curved in from the card's right side at this height. With a
        // radius of 20 and dy of 12 it is 20 - sqrt(400 - 144) = 4 points. The clamp keeps the
        // square root from receiving a negative number.
        const qreal reach = radius - std::sqrt(std::max(0.0, radius * radius - dy * dy));
        const int edge = qFloor((card.right() - reach) * scale);
        for (int x = edge - qCeil(band * scale); x < edge; ++x) {
            // Reflects the pixel about the card's middle; the -1 is there because a pixel is named
            // by its left side. For a card from 10 to 110 at scale 2, the last pixel, 219, maps to
            // 240 - 1 - 219 = 20, the first one on the left.
            const int mirror = qRound((card.left() + card.right()) * scale) - 1 - x;
            const QColor a = image.pixelColor(x, y), b = image.pixelColor(mirror, y);
            // A difference of up to 10 in a channel is put down to rounding between the two ends;
            // more than that in any one channel counts as text.
            if (std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                          std::abs(a.blue() - b.blue())}) > 10)
                ++found;
        }
    }
    return found;
}

TEST_F(SwerlHUDTest, NoStatusTextShowsCutByTheCapsulesEdgeWhileTheCardChangesSize) {
    struct Row {
        const char* name;
        bool ok;
        std::optional<QString> note;
    };
    const Row rows[] = {
        {"narrowing to \"Listo\"", true, std::nullopt},
        {"widening to a note", false,
         QStringLiteral("No encontré: Xcode, Terminal, Pages, Keynote, Numbers.")},
    };
    for (const Row& row : rows) {
        show();
        SwerlHUDView& view = *hud.view();
        widget_testing::settle(view);
        // Checks the assumption the measurement rests on: at rest the two ends match, so a
        // difference during the motion comes from text and not from the way the card is drawn.
        ASSERT_EQ(textPixelsAtTheRightEdge(widget_testing::render(view, 2, Qt::black), 2,
                                           view.drawnCardRect(), 2.5),
                  0)
            << "the ends of a card at rest are drawn alike";
        hud.finish(row.ok, row.note.value_or(QString()));
        bool sawOldText = false;
        QList<QImage> frames;
        for (auto at = 0ms; at <= 500ms; at += 4ms) {
            seekAll(view, at);
            const QList<HUDStatusText> texts = view.shownStatusTexts(view.shownCardLayout());
            // While the status changes, two texts are shown and the first is the old one. Seeing
            // it at a visible opacity rules out a view that passes the edge check simply by
            // dropping the old text at once.
            if (texts.size() == 2 && texts.first().opacity >= 0.004) sawOldText = true;
            const QImage image = widget_testing::render(view, 2, Qt::black);
            // Letters within two and a half points of the outline (its rim and the glass just inside)
            // are letters the capsule cuts.
            EXPECT_EQ(textPixelsAtTheRightEdge(image, 2, view.drawnCardRect(), 2.5), 0)
                << row.name << ", " << at.count() << " ms";
            // Keeps every fifth step up to 160 ms, nine frames in all, for the saved strip.
            if (at % 20ms == 0ms && at <= 160ms) frames.append(image);
        }
        // The frames of the change one under another, to look at.
        const QRectF around =
            view.cardLayout().card.united(QRectF(view.shownCardLayout().card)).adjusted(-60, -20, 60, 20);
        const QSize frame = around.toAlignedRect().size() * 2;
        QImage strip(frame.width(), frame.height() * int(frames.size()), QImage::Format_RGB32);
        strip.fill(Qt::black);
        QPainter painter(&strip);
        for (qsizetype i = 0; i < frames.size(); ++i)
            painter.drawImage(
                QPointF(0, i * around.height() * 2),
                frames[i].copy(QRectF(around.topLeft() * 2, around.size() * 2).toAlignedRect()));
        // The painter has to let go of the image before the image is saved.
        painter.end();
        strip.save(widget_testing::shotsFolder() + "/hud-status-change-" + QString::number(row.ok) + ".png");
        EXPECT_TRUE(sawOldText) << row.name << ": the old text fades out, it does not vanish at once";
        widget_testing::settle(view);
        hud.show(QStringLiteral("Trabajo"), QStringLiteral("briefcase.fill"),
                 ModeTints::colors(ModeTint::aurora));
    }
}

TEST_F(SwerlHUDTest, TheCardIsNeverWiderThan460PointsThroughTheSpringsOvershoot) {
    const QString note = QStringLiteral("No encontré: Xcode, Terminal, Final Cut Pro, Logic Pro, Pixelmator "
                                        "Pro, Affinity Designer y otras más.");
    show();
    SwerlHUDView& view = *hud.view();
    widget_testing::settle(view);
    hud.finish(false, note);
    // The target must already be at the limit, or the spring's overshoot would have nothing to
    // push past and the loop would prove little.
    ASSERT_NEAR(view.cardLayout().card.width(), 460, 1) << "the note fills the widest card";
    qreal widest = 0;
    for (auto at = 0ms; at <= 1200ms; at += 4ms) {
        seekAll(view, at);
        widest = std::max(widest, view.drawnCardRect().width());
        EXPECT_LE(view.drawnCardRect().width(), 460 + 1e-9) << at.count() << " ms";
        // The text must keep its 18 point margin from the card's right side in every frame too,
        // not only at rest.
        EXPECT_LE(view.shownCardLayout().text.right(), view.shownCardLayout().card.right() - 18 + 1e-9);
    }
    // The lower bound shows that the card really got to its limit, so the upper bound was not met
    // just by staying narrow.
    EXPECT_GT(widest, 459) << "it reaches the widest card";

    // The entrance's scale springs past 1 too.
    hud.show(QString(80, QLatin1Char('M')), QStringLiteral("briefcase.fill"),
             ModeTints::colors(ModeTint::aurora));
    // The hide the show called off runs out; the line, running again, takes frames meanwhile.
    fake.clock().runAll(hideDelay(true));
    // Eighty capital Ms are more than the card can hold, so it is at its widest. A scale applied
    // on top without a limit would go over: 460 at 1.02 is about 469.
    hud.show(QString(80, QLatin1Char('M')), QStringLiteral("briefcase.fill"),
             ModeTints::colors(ModeTint::aurora));
    for (auto at = 0ms; at <= 1200ms; at += 4ms) {
        seekAll(view, at);
        EXPECT_LE(view.drawnCardRect().width(), 460 + 1e-9) << "entering, " << at.count() << " ms";
    }
}

TEST_F(SwerlHUDTest, ReducedMotionDrawsTheWholeLineAtOnceWithoutTimeline) {
    // The setting is switched on before the show, so the display meets it from its first frame.
    fake.workspace().reduceMotionOn = true;
    show();
    // No spring is settled before this check: with reduced motion the card has to be fully there
    // as soon as it is shown.
    EXPECT_DOUBLE_EQ(hud.view()->cardAppearance(), 1.0);
    Trail* trail = hud.view()->trail();
    EXPECT_TRUE(trail->isVisible());
    EXPECT_FALSE(trail->isAnimating());
    // Asks the line's geometry directly for the trail's own size and elapsed time: it must span
    // its full length straight away and have no travelling light.
    const TrailGeometry g = TrailGeometry::at(trail->size(), trail->elapsed(), false, true);
    EXPECT_DOUBLE_EQ(g.to - g.from, g.length);
    EXPECT_FALSE(g.lightX.has_value());
}

TEST(HUDCardLayoutTest, ALongNoteIsCutToTwoLinesAndTheCardStaysNarrow) {
    const QString longNote = QStringLiteral(
        "No encontré: Xcode, Terminal, Safari Technology Preview, Final Cut Pro, Logic Pro, Pixelmator Pro, "
        "Affinity Designer, Affinity Photo, Sketch, Figma, Blender, Visual Studio Code.");
    // The first size is the whole band and not the card's. The card is centred in it, at 1440 / 2
    // = 720, and its lower edge lies 116 points above the band's, at 190 - 116 = 74.
    const HUDCardLayout layout =
        HUDCardLayout::compute(QSizeF(1440, 190), QStringLiteral("Trabajo"), longNote);
    EXPECT_LE(layout.card.width(), 460);
    ASSERT_EQ(layout.statusLines.size(), 2);
    EXPECT_TRUE(layout.statusLines.back().endsWith(QChar(0x2026)));
    EXPECT_NEAR(layout.card.bottom(), 190 - 116, 1e-9);
    EXPECT_NEAR(layout.card.center().x(), 720, 1e-9);

    // A short status shows the fixed parts of the layout: a glyph 28 points wide set 8 points in
    // from the left, and 18 points between the text and the right side. The card shrinks to its
    // content instead of filling the 460 points.
    const HUDCardLayout shortOne =
        HUDCardLayout::compute(QSizeF(800, 190), QStringLiteral("Trabajo"), "Listo");
    EXPECT_EQ(shortOne.statusLines, QStringList{"Listo"});
    EXPECT_LT(shortOne.card.width(), 200);
    EXPECT_NEAR(shortOne.glyph.width(), 28, 1e-9);
    EXPECT_NEAR(shortOne.glyph.left() - shortOne.card.left(), 8, 1e-9);
    EXPECT_NEAR(shortOne.card.right() - shortOne.text.right(), 18, 1e-9);

    // A title too long for the card is cut with an ellipsis, never wider than the card allows.
    const HUDCardLayout longTitle =
        HUDCardLayout::compute(QSizeF(800, 190), QString(80, QLatin1Char('M')), QStringLiteral("Listo"));
    EXPECT_LE(longTitle.card.width(), 460);
    EXPECT_TRUE(longTitle.title.endsWith(QChar(0x2026)));
}

TEST_F(SwerlHUDTest, ASwitchBlursEachGlowAndTheShadowOnceAndLetsGoOfThemWhenItHides) {
    // The second title's done card is narrower than the reach of its shadow's two ends.
    for (const QString& title : {QStringLiteral("Trabajo"), QStringLiteral("Ir")}) {
        hud.show(title, QStringLiteral("briefcase.fill"), ModeTints::colors(ModeTint::aurora));
        SwerlHUDView& view = *hud.view();
        Trail& trail = *view.trail();
        // The counts run on through both titles, so each pass compares against where it started.
        const int trailBlurs = trail.blurs().made(), cardBlurs = view.blurs().made();
        // Every frame of a switch whose card narrows at the end: the line grows, the light swings, the
        // status changes; each frame drawn at its own instant.
        auto drawFrames = [&](std::chrono::milliseconds span) {
            // A span of 600 ms takes 36 steps of 17 ms, which is 612 ms on the clock. The frames
            // after the finish therefore end well inside the 1100 ms pause, and the panel is still
            // up when the blurs are counted.
            for (auto at = 0ms; at < span; at += 17ms) {
                fake.clock().advance(17ms);
                for (SpringAnimation* spring : view.findChildren<SpringAnimation*>())
                    spring->seek(at);
                widget_testing::render(view);
            }
        };
        drawFrames(600ms);
        hud.finish(true, QString());
        drawFrames(600ms);
        EXPECT_LE(trail.blurs().made() - trailBlurs, 3) << "the outer and inner glows and the light's halo";
        EXPECT_EQ(view.blurs().made() - cardBlurs, 1)
            << title.toStdString() << ": the card's shadow, whatever its width";
        EXPECT_GT(trail.blurs().kilobytes(), 0);
        const QRectF done = view.cardLayout().card;
        // Confirms that the short title really gives the narrow case, a card narrower than its
        // height plus the shadow's margin on both sides.
        if (title == "Ir") {
            EXPECT_LT(done.width(), done.height() + 2 * blurMargin(Metrics::hud::cardShadowRadius));
        }

        // Running the hide to its end is what releases the kept blurs; until then they must stay,
        // or frames would have to make them again.
        fake.clock().runAll();
        ASSERT_FALSE(visible());
        EXPECT_EQ(trail.blurs().kilobytes(), 0);
        EXPECT_EQ(view.blurs().kilobytes(), 0);
    }
}

TEST_F(SwerlHUDTest, NoFrameOfASwitchRepaintsTheWholeBand) {
    show();
    SwerlHUDView& view = *hud.view();
    Trail& trail = *view.trail();
    // Gathers the painted region of each watched widget. It returns false so that the event still
    // reaches the widget, and the cast is sound because only paint events get that far.
    struct Log : QObject {
        QHash<QObject*, QRegion> painted;
        bool eventFilter(QObject* on, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted[on] += static_cast<QPaintEvent*>(event)->region();
            return false;
        }
    } log;
    view.installEventFilter(&log);
    trail.installEventFilter(&log);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hud.panel()));
    // The window's first paint is whole, whenever it comes; only the frames after it count.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.painted.contains(&view); }, 2000));
    log.painted.clear();
    // The springs, the line's light, the status changing and the fade, each step shown as it would be.
    auto frames = [&](std::chrono::milliseconds span) {
        for (auto at = 0ms; at < span; at += 17ms) {
            fake.clock().advance(17ms);
            for (SpringAnimation* spring : view.findChildren<SpringAnimation*>())
                spring->seek(at);
            // Delivers the paint events of this step before the next one. Otherwise Qt would merge
            // the updates of several steps and the log would not show what each frame repaints.
            QCoreApplication::processEvents();
        }
    };
    frames(600ms);
    // The 1400 ms that follow become 83 steps, or 1411 ms: the pause and 311 ms of the fade,
    // stopping short of the hide at 1450 ms.
    hud.finish(true, QString());
    frames(1400ms);
    // The view repaints where its card was and is, and under the line where the line repaints: never across.
    const QRect painted = log.painted[&view].boundingRect();
    EXPECT_FALSE(painted.isEmpty());
    EXPECT_LT(painted.width(), view.width()) << "from " << painted.x() << ", " << painted.width() << " wide";
}

// The entrance only scales, lifts and fades the card, the fade only takes its opacity down: each frame of
// them lays the same picture of it, which is drawn again only when what the card shows changes.
TEST_F(SwerlHUDTest, TheEntranceAndTheFadeDrawTheCardsContentOnce) {
    show();
    SwerlHUDView& view = *hud.view();
    auto frame = [&](std::chrono::milliseconds at) {
        fake.clock().advance(17ms);
        for (SpringAnimation* spring : view.findChildren<SpringAnimation*>())
            spring->seek(at);
        return widget_testing::render(view);
    };
    // Counted before any frame is rendered here, so the one drawing allowed for the entrance
    // includes the first.
    const int before = view.cardDrawings();
    QImage first = frame(17ms), last;
    for (auto at = 34ms; at < 600ms; at += 17ms)
        last = frame(at);
    // If the frames were all alike, a single drawing would prove nothing about reusing the picture
    // while it moves.
    EXPECT_NE(first, last) << "the card moved in";
    EXPECT_EQ(view.cardDrawings() - before, 1) << "the entrance";

    // Done, the glyph and the status change: those frames draw it anew, until the card rests.
    hud.finish(true, QString());
    // The counter carries on from this loop into the next, so the springs keep moving forward when
    // the fade begins. The loop ends with the first frame whose opacity has dropped below 1.
    auto at = 0ms;
    for (; alpha() == 1.0; at += 17ms)
        frame(at);
    const int resting = view.cardDrawings();
    int fading = 0;
    for (; alpha() > 0; at += 17ms, ++fading)
        frame(at);
    // Makes sure that the fade was really sampled: 350 ms in steps of 17 ms give about twenty
    // frames, and with none the unchanged count would mean nothing.
    EXPECT_GE(fading, 10);
    EXPECT_EQ(view.cardDrawings(), resting) << "the fade";
}

TEST_F(SwerlHUDTest, APaletteChangeDrawsTheCardAgainInItsTextColour) {
    show();
    SwerlHUDView& view = *hud.view();
    widget_testing::settle(view);
    const QImage before = widget_testing::render(view);
    // Read after a render at rest, so the kept picture exists and any further drawing is due to
    // the palette.
    const int drawn = view.cardDrawings();
    QPalette palette = view.palette();
    // Both text roles are changed, so the result does not depend on which of them the title is
    // drawn with.
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::Text, Qt::red);
    view.setPalette(palette);
    EXPECT_NE(widget_testing::render(view), before) << "the kept picture held the old title colour";
    EXPECT_EQ(view.cardDrawings(), drawn + 1);
}

TEST_F(SwerlHUDTest, NoStatusLineShowsBelowTheCardWhileItGrowsALine) {
    // A title that fills the widest card, then a note that wraps to a second line: the card grows
    // downwards as that line comes in, and the line must not show past the card's lower edge.
    hud.show(QStringLiteral("Proyectos de diseño para clientes internacionales"),
             QStringLiteral("briefcase.fill"), ModeTints::colors(ModeTint::aurora));
    SwerlHUDView& view = *hud.view();
    widget_testing::settle(view);
    hud.finish(false,
               QStringLiteral("No encontré: Xcode, Terminal, Final Cut Pro, Logic Pro, Pixelmator Pro, "
                              "Affinity Designer y otras más."));
    // The test needs a note that really wraps; with a single line there would be nothing to hang
    // below the card.
    ASSERT_EQ(view.cardLayout().statusLines.size(), 2);
    bool sawSecondLine = false;
    for (auto at = 0ms; at <= 600ms; at += 4ms) {
        seekAll(view, at);
        const HUDCardLayout shown = view.shownCardLayout();
        for (const HUDStatusText& text : view.shownStatusTexts(shown)) {
            for (qsizetype i = 0; i < text.lines.size(); ++i) {
                const qreal bottom = text.origin.y() + (i + 1) * text.lineHeight;
                if (bottom > shown.card.bottom() + 1e-9) {
                    EXPECT_EQ(text.opacity, 0) << at.count() << " ms: line " << i + 1 << " hangs "
                                               << bottom - shown.card.bottom() << " below the card";
                }
                // Index 1 is the second line. Seeing it fully opaque at some point rules out
                // passing by never showing it.
                if (i == 1 && text.opacity == 1) sawSecondLine = true;
            }
        }
    }
    EXPECT_TRUE(sawSecondLine) << "at rest the second line shows whole";
}
