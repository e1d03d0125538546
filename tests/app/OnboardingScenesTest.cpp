// The walkthrough's time-driven scenes as pure functions of time, checked against worked values.
#include "onboarding/Easing.h"
#include "onboarding/IntroScene.h"

#include <gtest/gtest.h>

namespace {

// The id doubles as name and path stem, so a whole set can be built and compared by short ids
// alone.
DockItem appItem(const QString& id) {
    DockItem item;
    item.bundleID = id;
    item.name = id;
    item.path = "/Applications/" + id + ".app";
    return item;
}

// Carries a kind but no bundle ID, so ids() would print it as "-" if a set let it through.
DockItem spacer() {
    DockItem item;
    item.kind = DockItem::Kind::spacer;
    return item;
}

// Apple is the default source because both icon sets are filled up from Apple's applications; a
// test names a source only where the entry has to be passed over.
InstalledApp installed(const QString& id, InstalledApp::Source source = InstalledApp::Source::apple) {
    return {id, id, "/Applications/" + id + ".app", source};
}

// Reduces items to their ids in order, so one comparison checks content, order and length, and a
// failure prints readable lists.
QStringList ids(const QList<DockItem>& items) {
    QStringList out;
    for (const DockItem& item : items)
        out << item.bundleID.value_or("-");
    return out;
}

} // namespace

// The first half follows 4x³: 0.25 gives 4 × 0.015625 = 0.0625 and 0.1 gives 0.004. The second
// half mirrors it as 1 − (2 − 2x)³ / 2: 0.75 gives 1 − 0.125 / 2 = 0.9375. The rows at -1 and 2
// hold the result within 0 to 1 for times outside the movement.
TEST(Easing, EaseInOutCubicFollowsBothHalvesAndClamps) {
    const struct {
        double x, expected;
    } rows[] = {{-1, 0}, {0, 0}, {0.25, 0.0625}, {0.5, 0.5}, {0.75, 0.9375}, {1, 1}, {2, 1}, {0.1, 0.004}};
    for (const auto& row : rows)
        EXPECT_NEAR(easeInOutCubic(row.x), row.expected, 1e-12) << "x = " << row.x;
}

// The arguments are the time, the start and the end, so 1.25 lies a quarter of the way from 1 to
// 2. Both ends are compared exactly, since other tests here expect exact zeros and ones from the
// scenes before and after a movement.
TEST(Easing, RampIsZeroUpToItsStartAndOneFromItsEnd) {
    EXPECT_EQ(ramp(1, 1, 2), 0);
    EXPECT_DOUBLE_EQ(ramp(1.25, 1, 2), 0.25);
    EXPECT_EQ(ramp(2, 1, 2), 1);
    EXPECT_EQ(ramp(5, 1, 2), 1);
}

TEST(IntroScene, IconsArriveAndFlipOnTheirOwnTimes) {
    // One icon flips during 3.4 to 3.72 s; before the half it shows its first face.
    EXPECT_EQ(IntroScene::icon(3.4, 0, 1).flip, 0);
    // The flip lasts 0.32 s, so its half falls at 3.4 + 0.16 = 3.56 s; these two times lie 10 ms
    // on either side of the change of face.
    EXPECT_FALSE(IntroScene::icon(3.55, 0, 1).secondFace);
    EXPECT_TRUE(IntroScene::icon(3.57, 0, 1).secondFace);
    EXPECT_EQ(IntroScene::icon(3.72, 0, 1).flip, 1);
    // Of eight, the last starts 7.5/8 s after 2.9 s.
    EXPECT_EQ(IntroScene::icon(2.9 + 7.5 / 8, 7, 8).flip, 0);
    // Together with the line above, this fixes the start from both sides: nothing at 3.8375 s,
    // some movement 10 ms later. The single icon fits the same rule, (index + 0.5) / count after
    // 2.9 s, as 0.5 / 1 gives 3.4 s.
    EXPECT_GT(IntroScene::icon(2.9 + 7.5 / 8 + 0.01, 7, 8).flip, 0);

    // At 1.3 s the first of eight has not begun to arrive, so it still holds its starting pose:
    // invisible, small and displaced.
    const IntroScene::Icon before = IntroScene::icon(1.3, 0, 8);
    EXPECT_EQ(before.opacity, 0);
    EXPECT_DOUBLE_EQ(before.scale, 0.4);
    EXPECT_DOUBLE_EQ(before.offsetY, 30);
    // The new face ends unmirrored, at full size, with no shadow.
    const IntroScene::Icon done = IntroScene::icon(IntroScene::finalTime, 3, 8);
    EXPECT_TRUE(done.secondFace);
    // A full turn and not a half one: at 180 degrees the second face would be seen from behind,
    // mirrored.
    EXPECT_DOUBLE_EQ(done.angle, 360);
    EXPECT_NEAR(done.scale, 1, 1e-12);
    EXPECT_NEAR(done.shadowOpacity, 0, 1e-12);
    EXPECT_EQ(done.offsetY, 0);
    EXPECT_EQ(done.opacity, 1);
    // Halfway through the flip: edge on, grown most, shadow strongest.
    const IntroScene::Icon edge = IntroScene::icon(3.4 + 0.16, 0, 1);
    // 3.4 + 0.16 is not exact in binary, so the values at the half are compared with a tolerance.
    // From 270 degrees the second face has a quarter turn left to reach 360.
    EXPECT_NEAR(edge.angle, 270, 1e-9);
    EXPECT_NEAR(edge.scale, 1.18, 1e-9);
    EXPECT_NEAR(edge.shadowOpacity, 0.6, 1e-9);
}

TEST(IntroScene, TheFinalStateShowsEverythingInPlace) {
    // Every part of the scene must be at rest by this time, so most values are compared exactly; a
    // movement made longer than this would show up here.
    const double t = IntroScene::finalTime;
    EXPECT_DOUBLE_EQ(IntroScene::headerScale(t), 0.88);
    EXPECT_DOUBLE_EQ(IntroScene::headerOffsetY(t), -40);
    EXPECT_EQ(IntroScene::lineProgress(t), 1);
    // After its journey the dot has no position at all, which differs from a position of 1 at the
    // end of the line.
    EXPECT_FALSE(IntroScene::dotPosition(t));
    const IntroScene::Lockup lockup = IntroScene::lockup(t);
    EXPECT_EQ(lockup.opacity, 1);
    EXPECT_EQ(lockup.offsetY, 0);
    EXPECT_EQ(lockup.blur, 0);
    EXPECT_EQ(IntroScene::headlineOpacity(t), 1);
    for (int i = 0; i < 3; ++i) {
        // Capabilities run on a clock of their own that starts capabilitiesDelay later, so the
        // scene's time is shifted before it is passed in.
        EXPECT_EQ(IntroScene::capability(t - IntroScene::capabilitiesDelay, i).opacity, 1) << i;
        EXPECT_EQ(IntroScene::capability(t - IntroScene::capabilitiesDelay, i).offsetX, 0) << i;
    }
    EXPECT_EQ(IntroScene::buttonOpacity(t), 1);
    EXPECT_TRUE(IntroScene::buttonTakesClicks(t));
}

// Clicks are accepted as soon as the button begins to appear, not when its fade ends: at 6.01 s it
// already takes them with an opacity still below 0.1. At exactly 6 s it is both invisible and
// inert.
TEST(IntroScene, TheButtonTakesClicksOnlyAfterSixSeconds) {
    EXPECT_EQ(IntroScene::buttonOpacity(6), 0);
    EXPECT_FALSE(IntroScene::buttonTakesClicks(6));
    EXPECT_TRUE(IntroScene::buttonTakesClicks(6.01));
    EXPECT_GT(IntroScene::buttonOpacity(6.01), 0);
    EXPECT_LT(IntroScene::buttonOpacity(6.01), 0.1);
}

TEST(IntroScene, TheDotTravelsOnlyBetweenItsTimes) {
    EXPECT_FALSE(IntroScene::dotPosition(2.8));
    // 3.4 s is midway between 2.8 and 4.0 s, and the easing passes through one half at its middle.
    // Both end times themselves count as outside the journey.
    EXPECT_NEAR(*IntroScene::dotPosition(3.4), 0.5, 1e-12);
    EXPECT_FALSE(IntroScene::dotPosition(4.0));
    EXPECT_EQ(IntroScene::lineProgress(0.3), 0);
    EXPECT_NEAR(IntroScene::lineProgress(0.9), 0.5, 1e-12);
}

TEST(IntroScene, TheFirstSetTakesTheDocksApplicationsAndTopsUpAShortDock) {
    // The App Store entry sits second, so topping up without looking at the source would put it
    // into the expected lists of the short Docks.
    const QList<InstalledApp> catalog{installed("a1"), installed("store", InstalledApp::Source::appStore),
                                      installed("a2"), installed("a3"), installed("a4"), installed("a5"),
                                      installed("a6"), installed("a7")};
    // Spacers are skipped before the cut to eight, and five applications are left as they are.
    // With two, six more are taken from the start of the catalog without looking for duplicates,
    // so a1 appears twice and a7 is left out. An empty Dock gets seven, as the catalog has no
    // eighth Apple application.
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
    // With nothing to draw from, the set is empty and not padded with blank items.
    EXPECT_TRUE(IntroScene::firstSet({}, {}).isEmpty());
}

// Terminal precedes Notes although the catalog lists them the other way round, so the samples keep
// an order of their own. The remaining Apple applications follow in catalog order without
// repeating a sample.
TEST(IntroScene, TheSecondSetPutsInstalledSamplesFirstThenOtherAppleApplications) {
    const QList<InstalledApp> catalog{installed("com.apple.Notes"), installed("a1"),
                                      installed("com.apple.Terminal"), installed("a2"),
                                      installed("other", InstalledApp::Source::other)};
    InstalledAppsByID byID;
    for (const InstalledApp& app : catalog)
        byID.insert(app.id, app);
    // The limit is eight but only four qualify: the entry from another source is not used to fill
    // the gap.
    EXPECT_EQ(ids(IntroScene::secondSet(byID, catalog, 8)),
              (QStringList{"com.apple.Terminal", "com.apple.Notes", "a1", "a2"}));
    // A limit of two is used up by the samples, so no other application gets in.
    EXPECT_EQ(ids(IntroScene::secondSet(byID, catalog, 2)), (QStringList{"com.apple.Terminal", "com.apple.Notes"}));
    EXPECT_TRUE(IntroScene::secondSet(byID, catalog, 0).isEmpty());
    const QList<DockItem> made = IntroScene::secondSet(byID, catalog, 1);
    // Entry 2 of the catalog is Terminal; the item must carry the path found on this Mac, not just
    // the id.
    EXPECT_EQ(made.at(0).path, catalog.at(2).path);
    EXPECT_EQ(made.at(0).kind, DockItem::Kind::app);
}
