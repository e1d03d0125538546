// The shared services: what they hold once made, and that making them starts nothing.

#include "support/AppServicesFixture.h"

#include "services/EditorNavigation.h"
#include "support/FakePlatform.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Records what the controller shows.
class RecordingDisplay final : public SwerlDisplay {
public:
    // Only the title is kept, in the order shown; finish is counted whatever its outcome.
    void show(const QString& title, const QString&, const QList<QColor>&) override { shown.append(title); }
    void finish(bool, const QString&) override { ++finished; }
    QStringList shown;
    int finished = 0;
};

using AppServicesTest = AppServicesFixture;

} // namespace

TEST_F(AppServicesTest, HoldsTheStoreAsSavedAndStartsNothing) {
    {
        // A separate engine and store write the files through the same fake platform and are gone
        // at the end of this block, so the services made below can know the mode only by loading
        // it.
        DockEngine engine(testing_support::dockSystem(fake));
        ModeStore onDisk(testing_support::storeSystem(fake, engine));
        onDisk.createMode(QStringLiteral("Trabajo"));
        onDisk.setOnboardingDone(true);
        onDisk.save();
    }
    auto display = std::make_unique<RecordingDisplay>();
    // The plain pointer is taken before the display is moved into the services; afterwards the
    // unique_ptr here is empty.
    RecordingDisplay* shown = display.get();
    AppServices& s = make(std::move(display));

    ASSERT_EQ(s.store().modes().size(), 1) << "the store loads its files";
    EXPECT_EQ(s.store().modes().first().name, "Trabajo");
    EXPECT_TRUE(s.store().onboardingDone());
    EXPECT_EQ(s.swerler().store(), &s.store());
    EXPECT_EQ(s.swerler().hud(), shown);

    // From here on the checks look for side effects of construction: no application scan, no
    // window, no line in the platform's log and nothing sent to the display.
    EXPECT_TRUE(s.catalog().apps().isEmpty()) << "no scan yet";
    EXPECT_FALSE(s.catalog().isLoading());
    EXPECT_TRUE(s.catalog().byID().isEmpty());
    EXPECT_EQ(s.windows().editorWindow(), nullptr);
    EXPECT_EQ(s.windows().onboardingWindow(), nullptr);
    EXPECT_EQ(s.windows().showcaseWindow(), nullptr);
    EXPECT_EQ(s.windows().navigation().section(), EditorSection::home());
    EXPECT_EQ(s.windows().activationPolicy().policy(), platform::ActivationPolicy::Policy::accessory);
    EXPECT_TRUE(fake.log().lines.isEmpty()) << fake.log().lines.join('\n').toStdString();
    EXPECT_TRUE(shown->shown.isEmpty());
}

TEST_F(AppServicesTest, TheControllerDrivesTheGivenDisplayAndFeedsTheKnownTiles) {
    auto display = std::make_unique<RecordingDisplay>();
    RecordingDisplay* shown = display.get();
    AppServices& s = make(std::move(display));
    ASSERT_TRUE(s.store().captureDefault());
    const DockMode mode =
        s.store().createMode(QStringLiteral("Web"), {app("com.apple.Safari", "Safari", safariPath)});

    // The swerl runs on the fake clock, so runToEnd has to drive it; the checks below see its
    // finished state without real waiting.
    ASSERT_TRUE(testing_support::runToEnd(fake.clock(), s.swerler().swerl(mode.id)));
    EXPECT_EQ(shown->shown, QStringList{"Web"});
    EXPECT_EQ(shown->finished, 1);
    EXPECT_EQ(s.store().activeModeID(), mode.id);
    // Safari's tile carried "book" when the Dock settled: the store remembers it.
    fake.clock().runAll(std::chrono::seconds(10));
    // The tile is learned only after the swerl itself has finished, hence the extra run of the
    // clock before this check.
    ASSERT_EQ(s.store().knownTiles().size(), 1);
    EXPECT_EQ(s.store().knownTiles().first().value("tile-data").toMap().value("bundle-identifier"),
              "com.apple.Safari");
}

TEST_F(AppServicesTest, ThePanelsServicesOpenTheEditorThroughTheWindows) {
    AppServices& s = make();
    const MenuPanelServices panel = s.menuPanelServices();
    // Comparing addresses shows that the panel works on the shared store and controller
    // themselves, not on copies.
    EXPECT_EQ(&panel.store, &s.store());
    EXPECT_EQ(&panel.swerler, &s.swerler());
    panel.openEditor(EditorSection::settings());
    ASSERT_NE(s.windows().editorWindow(), nullptr);
    EXPECT_TRUE(s.windows().editorWindow()->isVisible());
    EXPECT_EQ(s.windows().navigation().section(), EditorSection::settings());
}

TEST(AppServicesShared, OutlivesThePlatform) {
    // The one instance is never released, so it is made in a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process and reports through its exit code. The fake platform is
    // destroyed at the inner brace, so the second call to shared runs without it and must still
    // return the same address, giving 0. _Exit ends the child without running static destructors
    // or exit handlers, so these cannot affect the result.
    EXPECT_EXIT(
        {
            const AppServices* made = nullptr;
            {
                testing_support::FakePlatform fake;
                made = &AppServices::shared();
            }
            // As when the event loop's last callbacks run after the program put its platform away.
            std::_Exit(&AppServices::shared() == made ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
