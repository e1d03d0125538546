// The walkthrough's time-driven scenes as pure functions of time, checked against worked values.
#include "onboarding/Easing.h"
#include "onboarding/IntroScene.h"
#include "onboarding/OnboardingIntro.h"

#include <gtest/gtest.h>

namespace {

// One string serves as identifier, name and path, so an expected list of identifiers is enough to
// tell items apart.
DockItem appItem(const QString& id) {
    DockItem item;
    item.bundleID = id;
    item.name = id;
    item.path = "/Applications/" + id + ".app";
    return item;
}

// Has no bundle identifier, so ids() shows it as a dash.
DockItem spacer() {
    DockItem item;
    item.kind = DockItem::Kind::spacer;
    return item;
}

// Identifier and name are the same string. Apple is the default source because the scenes fill up
// with Apple's applications; tests name another source for entries that should be passed over.
InstalledApp installed(const QString& id, InstalledApp::Source source = InstalledApp::Source::apple) {
    return {id, id, "/Applications/" + id + ".app", source};
}

// An item without an identifier becomes "-" rather than vanishing, so a spacer that slipped into a
// set would make the comparison fail.
QStringList ids(const QList<DockItem>& items) {
    QStringList out;
    for (const DockItem& item : items)
        out << item.bundleID.value_or("-");
    return out;
}

} // namespace

TEST(Easing, EaseInOutCubicFollowsBothHalvesAndClamps) {
    // The rows fit 4x³ below the half and 1 - (2 - 2x)³ / 2 above it: 0.25 gives 4 · 0.015625 =
    // 0.0625, and 0.75 gives 1 - 0.125 / 2 = 0.9375. Inputs of -1 and 2 stop at 0 and 1.
    const struct {
        double x, expected;
    } rows[] = {{-1, 0}, {0, 0}, {0.25, 0.0625}, {0.5, 0.5}, {0.75, 0.9375}, {1, 1}, {2, 1}, {0.1, 0.004}};
    for (const auto& row : rows)
        EXPECT_NEAR(easeInOutCubic(row.x), row.expected, 1e-12) << "x = " << row.x;
}

// The arguments are the value, the start and the end: (1.25 - 1) / (2 - 1) = 0.25. Both ends are
// compared exactly, since other code relies on a ramp that is truly 0 or 1 there.
TEST(Easing, RampIsZeroUpToItsStartAndOneFromItsEnd) {
    EXPECT_EQ(ramp(1, 1, 2), 0);
    EXPECT_DOUBLE_EQ(ramp(1.25, 1, 2), 0.25);
    EXPECT_EQ(ramp(2, 1, 2), 1);
    EXPECT_EQ(ramp(5, 1, 2), 1);
}

TEST(IntroScene, IconsArriveAndFlipOnTheirOwnTimes) {
    // One icon flips during 3.4 to 3.72 s; before the half it shows its first face.
    EXPECT_EQ(IntroScene::icon(3.4, 0, 1).flip, 0);
    // The flip lasts 0.32 s, so its half is at 3.56 s; 3.55 and 3.57 lie on either side of it.
    EXPECT_FALSE(IntroScene::icon(3.55, 0, 1).secondFace);
    EXPECT_TRUE(IntroScene::icon(3.57, 0, 1).secondFace);
    EXPECT_EQ(IntroScene::icon(3.72, 0, 1).flip, 1);
    // Of eight, the last starts 7.5/8 s after 2.9 s.
    EXPECT_EQ(IntroScene::icon(2.9 + 7.5 / 8, 7, 8).flip, 0);
    // Both starts fit 2.9 + (i + 0.5) / n seconds: 2.9 + 0.5 / 1 = 3.4 for a single icon, 2.9 +
    // 7.5 / 8 = 3.8375 for the last of eight.
    EXPECT_GT(IntroScene::icon(2.9 + 7.5 / 8 + 0.01, 7, 8).flip, 0);

    // Before its arrival an icon is already placed and scaled, just fully transparent, so it has
    // somewhere to move and grow from.
    const IntroScene::Icon before = IntroScene::icon(1.3, 0, 8);
    EXPECT_EQ(before.opacity, 0);
    EXPECT_DOUBLE_EQ(before.scale, 0.4);
    EXPECT_DOUBLE_EQ(before.offsetY, 30);
    // The new face ends unmirrored, at full size, with no shadow.
    const IntroScene::Icon done = IntroScene::icon(IntroScene::finalTime, 3, 8);
    EXPECT_TRUE(done.secondFace);
    EXPECT_DOUBLE_EQ(done.angle, 360);
    EXPECT_NEAR(done.scale, 1, 1e-12);
    EXPECT_NEAR(done.shadowOpacity, 0, 1e-12);
    EXPECT_EQ(done.offsetY, 0);
    EXPECT_EQ(done.opacity, 1);
    // Halfway through the flip: edge on, grown most, shadow strongest.
    const IntroScene::Icon edge = IntroScene::icon(3.4 + 0.16, 0, 1);
    // At the half the angle is 270 and at the end 360, so the second face turns in from edge on
    // and finishes a full circle unmirrored. The tolerance allows for 3.4 + 0.16 not being exact
    // in binary.
    EXPECT_NEAR(edge.angle, 270, 1e-9);
    EXPECT_NEAR(edge.scale, 1.18, 1e-9);
    EXPECT_NEAR(edge.shadowOpacity, 0.6, 1e-9);
}

TEST(IntroScene, AnIconsShadowIsCastFromTheIconAsTurned) {
    const QPointF centre(200, 60);
    const qreal side = Metrics::intro::iconSize;
    // At rest the outline is the icon's square, about the icon's centre.
    for (const double t : {3.2, IntroScene::finalTime}) {
        const QRectF bounds = OnboardingIntro::iconOutline(IntroScene::icon(t, 0, 1), centre).boundingRect();
        EXPECT_NEAR(bounds.width(), side, 1e-6) << "t = " << t;
        EXPECT_NEAR(bounds.height(), side, 1e-6) << "t = " << t;
        EXPECT_NEAR(bounds.center().x(), centre.x(), 1e-6) << "t = " << t;
        EXPECT_NEAR(bounds.center().y(), centre.y(), 1e-6) << "t = " << t;
    }
    // Edge on, mid-flip, where the shadow is strongest, it is a vertical sliver at least as tall as the
    // grown icon (its near edge taller in perspective), not a square floating behind it.
    const IntroScene::Icon edge = IntroScene::icon(3.4 + 0.16, 0, 1);
    // Makes sure the sample really is the moment of the strongest shadow; otherwise the checks on
    // the sliver would prove little.
    ASSERT_NEAR(edge.shadowOpacity, 0.6, 1e-9);
    const QRectF sliver = OnboardingIntro::iconOutline(edge, centre).boundingRect();
    EXPECT_LT(sliver.width(), 0.5);
    EXPECT_NEAR(sliver.center().x(), centre.x(), 0.5);
    EXPECT_GE(sliver.height(), side * edge.scale - 0.5);
    // A quarter of the way, the turned icon is narrower than it is tall.
    const QRectF quarter =
        OnboardingIntro::iconOutline(IntroScene::icon(3.4 + 0.08, 0, 1), centre).boundingRect();
    // A turn of 45 degrees narrows a square to about 0.71 of its height before perspective, which
    // lies between the two bounds.
    EXPECT_LT(quarter.width(), 0.8 * quarter.height());
    EXPECT_GT(quarter.width(), 0.5 * quarter.height());
}

TEST(IntroScene, TheFinalStateShowsEverythingInPlace) {
    const double t = IntroScene::finalTime;
    EXPECT_DOUBLE_EQ(IntroScene::headerScale(t), 0.88);
    EXPECT_DOUBLE_EQ(IntroScene::headerOffsetY(t), -40);
    EXPECT_EQ(IntroScene::lineProgress(t), 1);
    // The dot has no position once its travel is over, which is different from resting at the end
    // of the line.
    EXPECT_FALSE(IntroScene::dotPosition(t));
    const IntroScene::Lockup lockup = IntroScene::lockup(t);
    EXPECT_EQ(lockup.opacity, 1);
    EXPECT_EQ(lockup.offsetY, 0);
    EXPECT_EQ(lockup.blur, 0);
    EXPECT_EQ(IntroScene::headlineOpacity(t), 1);
    for (int i = 0; i < 3; ++i) {
        // capability() counts from the start of its own part of the scene, so the delay is taken
        // off the scene's time first.
        EXPECT_EQ(IntroScene::capability(t - IntroScene::capabilitiesDelay, i).opacity, 1) << i;
        EXPECT_EQ(IntroScene::capability(t - IntroScene::capabilitiesDelay, i).offsetX, 0) << i;
    }
    EXPECT_EQ(IntroScene::buttonOpacity(t), 1);
    EXPECT_TRUE(IntroScene::buttonTakesClicks(t));
}

// Six seconds exactly is still too early. At 6.01 s clicks are taken although the button has
// barely begun to fade in, so they hang on the time, not on the button being fully visible.
TEST(IntroScene, TheButtonTakesClicksOnlyAfterSixSeconds) {
    EXPECT_EQ(IntroScene::buttonOpacity(6), 0);
    EXPECT_FALSE(IntroScene::buttonTakesClicks(6));
    EXPECT_TRUE(IntroScene::buttonTakesClicks(6.01));
    EXPECT_GT(IntroScene::buttonOpacity(6.01), 0);
    EXPECT_LT(IntroScene::buttonOpacity(6.01), 0.1);
}

TEST(IntroScene, TheDotTravelsOnlyBetweenItsTimes) {
    EXPECT_FALSE(IntroScene::dotPosition(2.8));
    // The travel runs from 2.8 to 4.0 s, and at both ends there is no dot. Its middle is (3.4 -
    // 2.8) / 1.2 = 0.5.
    EXPECT_NEAR(*IntroScene::dotPosition(3.4), 0.5, 1e-12);
    EXPECT_FALSE(IntroScene::dotPosition(4.0));
    EXPECT_EQ(IntroScene::lineProgress(0.3), 0);
    EXPECT_NEAR(IntroScene::lineProgress(0.9), 0.5, 1e-12);
}

TEST(IntroScene, TheFirstSetTakesTheDocksApplicationsAndTopsUpAShortDock) {
    // The App Store entry stands among Apple's ones so that a top-up taking the catalogue in plain
    // order would be caught.
    const QList<InstalledApp> catalog{installed("a1"), installed("store", InstalledApp::Source::appStore),
                                      installed("a2"), installed("a3"),
                                      installed("a4"), installed("a5"),
                                      installed("a6"), installed("a7")};
    // With two applications, six of Apple's follow to make eight, and a1 appears twice because the
    // top-up does not look for repeats. Five applications are enough to be left alone, and an
    // empty Dock gives seven, since the catalogue's Apple applications are not repeated to reach
    // eight.
    const struct {
        const char* name;
        QList<DockItem> dock;
        QStringList expected;
    } rows[] = {
        {"nine applications and a spacer: the first eight applications",
         {appItem("d1"), spacer(), appItem("d2"), appItem("d3"), appItem("d4"), appItem("d5"), appItem("d6"),
          appItem("d7"), appItem("d8"), appItem("d9")},
         {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8"}},
        {"five applications: exactly those",
         {appItem("d1"), appItem("d2"), appItem("d3"), appItem("d4"), appItem("d5")},
         {"d1", "d2", "d3", "d4", "d5"}},
        {"two applications, one of them Apple's: topped up to eight, repeats allowed",
         {appItem("a1"), appItem("d2")},
         {"a1", "d2", "a1", "a2", "a3", "a4", "a5", "a6"}},
        {"an empty Dock: the Apple applications alone", {}, {"a1", "a2", "a3", "a4", "a5", "a6", "a7"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ids(IntroScene::firstSet(row.dock, catalog)), row.expected) << row.name;
    EXPECT_TRUE(IntroScene::firstSet({}, {}).isEmpty());
}

TEST(IntroScene, TheSecondSetPutsInstalledSamplesFirstThenOtherAppleApplications) {
    // Notes comes before Terminal here but after it in the results, so the samples keep an order
    // of their own. The entry from another source must not appear at all.
    const QList<InstalledApp> catalog{installed("com.apple.Notes"), installed("a1"),
                                      installed("com.apple.Terminal"), installed("a2"),
                                      installed("other", InstalledApp::Source::other)};
    // The map answers whether a sample is installed; the list beside it gives the order of the
    // remaining Apple applications.
    InstalledAppsByID byID;
    for (const InstalledApp& app : catalog)
        byID.insert(app.id, app);
    EXPECT_EQ(ids(IntroScene::secondSet(byID, catalog, 8)),
              (QStringList{"com.apple.Terminal", "com.apple.Notes", "a1", "a2"}));
    // The limit cuts from the end: with two places the samples take both and a1 and a2 drop out.
    EXPECT_EQ(ids(IntroScene::secondSet(byID, catalog, 2)),
              (QStringList{"com.apple.Terminal", "com.apple.Notes"}));
    EXPECT_TRUE(IntroScene::secondSet(byID, catalog, 0).isEmpty());
    const QList<DockItem> made = IntroScene::secondSet(byID, catalog, 1);
    // Entry 2 of the catalogue is Terminal, the first sample, so the path comes from the installed
    // application.
    EXPECT_EQ(made.at(0).path, catalog.at(2).path);
    EXPECT_EQ(made.at(0).kind, DockItem::Kind::app);
}

#include "onboarding/MenuBarStep.h"
#include "onboarding/ModesStep.h"
#include "onboarding/OnboardingView.h"
#include "onboarding/ReadyStep.h"
#include "onboarding/TweaksStep.h"
#include "onboarding/YourDockStep.h"

TEST(MenuBarStage, FollowsTheScenesTimetable) {
    using S = MenuBarStep::StageState;
    // The trail's width follows the cubic easing from 2.5 to 3.0 s: at 2.6 s a fifth has passed, 4
    // · 0.2³ = 0.032, times 360 gives 11.52. The panel fades out linearly from 2.4 to 2.7 s, so a
    // third is left at 2.6 s. Rows at 1.6 and 1.61 s sit on either side of the pick.
    const struct {
        double t;
        S expected;
    } rows[] = {
        {0, {false, false, false, 0, 0, -6, 0, 1}},
        {0.65, {false, false, false, 0.18, 0.5, -3, 0, 1}},
        {1.45, {false, true, false, 0.18, 1, 0, 0, 1}},
        {1.6, {false, false, false, 0.18, 1, 0, 0, 1}},
        {1.61, {true, false, true, 0.18, 1, 0, 0, 1}},
        {2.55, {true, false, true, 0.18, 0.5, 0, 1.44, 1}},
        {2.6, {true, false, false, 0.18, 1.0 / 3, 0, 360 * 0.032, 1}},
        {3.0, {true, false, false, 0.18, 0, 0, 360, 1}},
        {3.85, {true, false, false, 0.18, 0, 0, 360, 0.5}},
        {4.1, {true, false, false, 0.18, 0, 0, 360, 0}},
        {4.19, {true, false, false, 0.18, 0, 0, 360, 0}},
    };
    for (const auto& row : rows) {
        const S s = MenuBarStep::stageState(row.t);
        const std::string at = "t = " + std::to_string(row.t);
        EXPECT_EQ(s.picked, row.expected.picked) << at;
        EXPECT_EQ(s.pressed, row.expected.pressed) << at;
        EXPECT_EQ(s.glyphSwitching, row.expected.glyphSwitching) << at;
        EXPECT_NEAR(s.iconHighlight, row.expected.iconHighlight, 1e-9) << at;
        EXPECT_NEAR(s.panelOpacity, row.expected.panelOpacity, 1e-9) << at;
        EXPECT_NEAR(s.panelOffset, row.expected.panelOffset, 1e-9) << at;
        EXPECT_NEAR(s.trailWidth, row.expected.trailWidth, 1e-9) << at;
        EXPECT_NEAR(s.trailOpacity, row.expected.trailOpacity, 1e-9) << at;
    }
}

TEST(MenuBarStage, RepeatsEvery42Seconds) {
    // A hundred whole loops of 4.2 s add nothing to the phase. For 600 s, 142 loops make 596.4 s,
    // which leaves 3.6.
    EXPECT_NEAR(MenuBarStep::phase(0.65 + 4.2 * 100), 0.65, 1e-9);
    EXPECT_NEAR(MenuBarStep::phase(4.2), 0, 1e-9);
    EXPECT_NEAR(MenuBarStep::phase(600), std::fmod(600, 4.2), 1e-12);
}

TEST(WalkthroughTimings, IconsAndSwitchesComeOnTheirOwnSeconds) {
    const struct {
        const char* name;
        // Both pages count with a function of the same shape, time and total in, number out, so
        // one table covers them.
        int (*count)(double, int);
        double seconds;
        int of;
        int expected;
    } rows[] = {
        {"no icon before 0.15 s", YourDockStep::revealedCount, 0.149, 12, 0},
        {"the first icon at 0.15 s", YourDockStep::revealedCount, 0.15, 12, 1},
        {"the third at 0.27 s", YourDockStep::revealedCount, 0.2701, 12, 3},
        {"the twelfth at 0.81 s", YourDockStep::revealedCount, 0.8101, 12, 12},
        {"never more than there are", YourDockStep::revealedCount, 10, 3, 3},
        {"an empty Dock reveals nothing", YourDockStep::revealedCount, 10, 0, 0},
        {"all switches off at first", TweaksStep::onCount, 0.49, 3, 0},
        {"the first switch at 0.5 s", TweaksStep::onCount, 0.5, 3, 1},
        {"the second at 0.85 s", TweaksStep::onCount, 0.8501, 3, 2},
        {"the third at 1.2 s", TweaksStep::onCount, 1.2001, 3, 3},
        {"and they stay on", TweaksStep::onCount, 100, 3, 3},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.count(row.seconds, row.of), row.expected) << row.name;
}

TEST(ModesPreview, TheActiveCardsIconsRiseInAWave) {
    // The heights fit 4 · sin(π(i + 1) / (n + 1)): the first of seven rises 4 · sin 22.5° = 1.53
    // and the middle one the full 4. An even number has two equal peaks just below 4. The values
    // are rounded to two decimals, hence the tolerance.
    const std::vector<std::pair<int, std::vector<double>>> rows{
        {7, {1.53, 2.83, 3.70, 4.00, 3.70, 2.83, 1.53}},
        {6, {1.74, 3.13, 3.90, 3.90, 3.13, 1.74}},
    };
    for (const auto& [n, lifts] : rows)
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(ModesStep::lift(i, n), lifts[i], 0.005) << i << " of " << n;
}

TEST(ModesPreview, TheSubtitleCountsTheCataloguesApplications) {
    EXPECT_EQ(
        ModesStep::subtitle(0),
        "Crea modos y arrastra a cada uno las apps que quieras. Ya encontré 0 apps en tu Mac: no tienes que "
        "ir a buscarlas a ninguna carpeta.");
    // The number appears without a thousands separator; the space before it makes sure that no
    // digit precedes it.
    EXPECT_TRUE(ModesStep::subtitle(1234).contains(" 1234 apps en tu Mac"));
}

TEST(ModesPreview, PreviewItemsKeepTheCardsOrderAndSkipWhatIsMissing) {
    InstalledAppsByID byID;
    // Terminal is put in before Safari, while the card lists Safari first, so the result shows the
    // card's order.
    for (const char* id : {"com.apple.Terminal", "com.apple.Safari", "com.google.antigravity"})
        byID.insert(id, installed(id));
    EXPECT_EQ(ids(ModesStep::previewItems(ModesStep::sampleCards()[1], byID)),
              (QStringList{"com.apple.Safari", "com.apple.Terminal", "com.google.antigravity"}));
    EXPECT_EQ(ids(ModesStep::previewItems(ModesStep::sampleCards()[0], byID)),
              (QStringList{"com.apple.Safari"}));
    EXPECT_TRUE(ModesStep::previewItems(ModesStep::sampleCards()[0], {}).isEmpty());
}

TEST(ModesPreview, TheCardsAreTheSamplesInOrderWithTheHighlightedOneActive) {
    InstalledAppsByID byID;
    for (const char* id : {"com.apple.Safari", "com.apple.Terminal", "com.openai.codex"})
        byID.insert(id, installed(id));
    // Running both highlights shows that the active mark moves from one card to the other and that
    // nothing else in the rows depends on it.
    for (const int highlight : {0, 1}) {
        const QList<ModeCardRow> rows = ModesStep::cardRows(byID, highlight);
        ASSERT_EQ(rows.size(), 2) << highlight;
        for (int k = 0; k < 2; ++k) {
            const ModesStep::SampleCard& sample = ModesStep::sampleCards()[k];
            const ModeCardRow& row = rows.at(k);
            EXPECT_EQ(row.title, sample.title) << k;
            EXPECT_EQ(row.symbol, sample.symbol) << k;
            EXPECT_EQ(row.tint, sample.tint) << k;
            // Items are compared by bundle identifier and order, against the same function the
            // preview uses.
            EXPECT_EQ(ids(row.items), ids(ModesStep::previewItems(sample, byID))) << k;
            EXPECT_EQ(row.active, k == highlight) << k << " with " << highlight << " highlighted";
            EXPECT_FALSE(row.isDefault()) << k;
            EXPECT_FALSE(row.target) << k;
            EXPECT_TRUE(row.shortcut.isEmpty()) << k;
        }
    }
}

TEST(ReadyBurst, ParticlesSpreadFromASmallRingToALargeOne) {
    // Screen y grows downwards, so (0, -10) is the top of the small ring, with a radius of 10. The
    // large one has a radius of 90, and three particles on make a quarter turn, 30 degrees each.
    const QPointF top = ReadyStep::particleOffset(0, 0);
    EXPECT_NEAR(top.x(), 0, 1e-9);
    EXPECT_NEAR(top.y(), -10, 1e-9);
    // Clockwise on screen: a quarter turn on is to the right.
    const QPointF right = ReadyStep::particleOffset(3, 1);
    EXPECT_NEAR(right.x(), 90, 1e-9);
    EXPECT_NEAR(right.y(), 0, 1e-9);
    EXPECT_EQ(ReadyStep::burstProgress(0), 0);
    EXPECT_GT(ReadyStep::burstProgress(0.45), 0.5); // an ease-out is past halfway at half time
    EXPECT_EQ(ReadyStep::burstProgress(0.9), 1);
}

TEST(WalkthroughChrome, TheGlowDriftsAndTheDotsAreNamedByStep) {
    // From the first page to the last the glow moves in four equal steps of 0.19 across and 0.075
    // down: modes is at 0.12 + 0.19 = 0.31 and 0.08 + 0.075 = 0.155. The intro shares the first
    // page's point but has no label.
    const struct {
        OnboardingStep step;
        QPointF glow;
        QString label;
    } rows[] = {
        {OnboardingStep::intro, {0.12, 0.08}, ""},
        {OnboardingStep::yourDock, {0.12, 0.08}, "Paso 1 de 5"},
        {OnboardingStep::modes, {0.31, 0.155}, "Paso 2 de 5"},
        {OnboardingStep::menuBar, {0.5, 0.23}, "Paso 3 de 5"},
        {OnboardingStep::tweaks, {0.69, 0.305}, "Paso 4 de 5"},
        {OnboardingStep::ready, {0.88, 0.38}, "Paso 5 de 5"},
    };
    for (const auto& row : rows) {
        const QPointF glow = walkthroughGlowCentre(row.step);
        EXPECT_NEAR(glow.x(), row.glow.x(), 1e-9) << int(row.step);
        EXPECT_NEAR(glow.y(), row.glow.y(), 1e-9) << int(row.step);
        EXPECT_EQ(walkthroughProgressLabel(row.step), row.label) << int(row.step);
    }
}
