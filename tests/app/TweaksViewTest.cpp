// The tricks screen on the fake Mac: rows from the Dock's domain, and changes through the controller.
#include "screens/TweaksView.h"
#include "AppServicesFixture.h"
#include "WidgetTesting.h"
#include "app/QuietButtonStyle.h"
#include "app/Theme.h"
#include "screens/SegmentedPicker.h"
#include "screens/ToggleSwitch.h"
#include "screens/TweakRow.h"
#include "screens/TweakRowSlider.h"

#include <QLabel>
#include <QScrollArea>

using namespace std::chrono_literals;

namespace {

using widget_testing::click;

// Drives the tweaks screen with real clicks and slider moves over fake Dock preferences. A test
// puts values in the store first, then calls open(), which makes the services and builds the view
// on them. A click starts a change that runs on through animations, so runAll() comes before any
// check of its result. Results are read from three sides: the store, the rows, and the two lists
// in which the recording display notes titles and finish notes. The display goes to the services
// as a unique_ptr, so it writes through plain pointers to lists the fixture owns.
class RecordingDisplay final : public SwerlDisplay {
public:
    RecordingDisplay(QStringList* shown, QStringList* notes) : m_shown(shown), m_notes(notes) {}
    void show(const QString& title, const QString&, const QList<QColor>&) override { *m_shown << title; }
    // The note of each finish, behind "✓ " or "✗ ".
    void finish(bool ok, const QString& note) override { *m_notes << (ok ? "✓ " : "✗ ") + note; }

private:
    QStringList* m_shown;
    QStringList* m_notes;
};

class TweaksViewTest : public AppServicesFixture {
protected:
    // The view is built on *services, which belongs to the base fixture. This body runs before the
    // base is torn down, so the view and whatever it left to deleteLater() go while the services
    // are still there.
    ~TweaksViewTest() override {
        view.reset();
        flushDeletes();
    }

    // Values as the Dock stores them; this process sees them after synchronising.
    void storeAsDock(const QString& key, const QVariant& value) {
        // Writes into the fake's store behind the engine's back, as another process would. A
        // default-made QVariant means "no such key" and removes it.
        auto& values = fake.store(DockEngine::dockDomain()).values;
        if (value.isValid())
            values.insert(key, value);
        else
            values.remove(key);
        // Without this the engine would go on answering from what it knew before. An ASSERT in a
        // helper leaves the helper alone: the failure is recorded, but the calling test runs on.
        ASSERT_TRUE(DockEngine::synchronize());
    }
    // Both readers look in the fake's store and not through the engine, so they show what was
    // really written. An absent key gives stored() an invalid QVariant, hence the separate
    // question here.
    bool storedHas(const QString& key) { return fake.store(DockEngine::dockDomain()).values.contains(key); }
    QVariant stored(const QString& key) { return fake.store(DockEngine::dockDomain()).values.value(key); }

    // Values the rows must show from the start are stored before this call. A test that calls it
    // more than once drops the old view first, since that view still refers to the earlier
    // services.
    TweaksView& open() {
        make(std::make_unique<RecordingDisplay>(&shown, &finished));
        view = std::make_unique<TweaksView>(*services);
        view->setPalette(Theme::darkPalette());
        view->resize(900, 1400);
        view->show();
        return *view;
    }
    // A wrong key fails the test but still has to return a reference, so the first row is handed
    // back and the remaining checks run on. That needs a view with at least one row.
    TweakRow& row(const QString& key) {
        for (TweakRow* r : view->rows())
            if (r->tweak().key == key) return *r;
        ADD_FAILURE() << "no row " << key.toStdString();
        return *view->rows().front();
    }
    void runAll() { finishAnimations(); }

    QStringList shown;
    QStringList finished;
    std::unique_ptr<TweaksView> view;
};

} // namespace

TEST_F(TweaksViewTest, RowsFollowTheTableAndAbsentKeysShowTheFactoryState) {
    open();
    // An ASSERT, because the loop below indexes both lists with one counter and would run past the
    // end of the shorter one.
    ASSERT_EQ(view->rows().size(), qsizetype(DockTweak::all().size()));
    for (qsizetype i = 0; i < view->rows().size(); ++i)
        EXPECT_EQ(view->rows()[i]->tweak().key, DockTweak::all()[size_t(i)].key) << i;

    for (TweakRow* r : view->rows()) {
        const std::string key = r->tweak().key.toStdString();
        EXPECT_FALSE(r->showsReset()) << key;
        // The control is a variant and factoryOn exists for toggles alone, so rows of another kind
        // skip this check.
        if (const auto* t = std::get_if<DockTweak::Toggle>(&r->tweak().control)) {
            EXPECT_EQ(r->toggle()->isChecked(), t->factoryOn) << key;
        }
        // With no key stored a picker rests on its first segment, which is therefore the factory
        // option.
        if (r->picker()) {
            EXPECT_EQ(r->picker()->currentIndex(), 0) << key;
        }
        // Without autohide its two dependants are dimmed, disabled and hinted; the others are untouched.
        const bool blocked = r->tweak().needsAutohide;
        // Nothing is stored here, so autohide is off and needsAutohide alone decides whether a row
        // is blocked.
        EXPECT_EQ(r->isDimmed(), blocked) << key;
        EXPECT_EQ(r->opacity(), blocked ? 0.5 : 1.0) << key;
        EXPECT_EQ(r->isEnabled(), !blocked) << key;
        EXPECT_EQ(r->secondLine(),
                  blocked ? QStringLiteral("Necesita «Ocultar el Dock automáticamente».") : r->tweak().detail)
            << key;
    }
    EXPECT_EQ(row("tilesize").slider(), 48);
    EXPECT_EQ(row("tilesize").sliderLabel()->text(), "48");
}

// Restablecer is offered because the key exists, not because its value differs from the factory's:
// show-recents holds the factory value and orientation an unknown one, yet both rows offer it.
TEST_F(TweaksViewTest, StoredValuesShowInTheControlsWithRestablecer) {
    storeAsDock("autohide", 1);
    storeAsDock("show-recents", true); // the factory behaviour still counts as an override
    storeAsDock("showhidden", true);
    storeAsDock("mineffect", QStringLiteral("scale"));
    storeAsDock("orientation", QStringLiteral("top")); // no such option: the first segment
    storeAsDock("tilesize", 64.0);
    open();
    EXPECT_TRUE(row("autohide").toggle()->isChecked());
    EXPECT_FALSE(row("autohide-delay").isDimmed());
    EXPECT_TRUE(row("autohide-delay").isEnabled());
    EXPECT_EQ(row("autohide-delay").secondLine(), row("autohide-delay").tweak().detail);
    EXPECT_TRUE(row("showhidden").toggle()->isChecked());
    EXPECT_EQ(row("mineffect").picker()->currentIndex(), 1);
    EXPECT_EQ(row("orientation").picker()->currentIndex(), 0);
    EXPECT_EQ(row("tilesize").slider(), 64);
    EXPECT_EQ(row("tilesize").sliderLabel()->text(), "64");
    for (const char* key : {"autohide", "show-recents", "showhidden", "mineffect", "orientation", "tilesize"})
        EXPECT_TRUE(row(key).showsReset()) << key;
    // The counterexample: a key that was not stored has nothing to reset.
    EXPECT_FALSE(row("launchanim").showsReset());
}

// The last two rows rule out a loose conversion. QVariant would turn both 1.0001 and the text "1"
// into the integer 1, and the dependants would wrongly come alive.
TEST_F(TweaksViewTest, AutohideStoredAsAnythingButTrueOrOneLeavesItsDependantsDimmed) {
    const struct {
        const char* name;
        QVariant value;
        bool dimmed;
    } rows[] = {{"1", 1, false},
                {"true", true, false},
                {"1.0001", 1.0001, true},
                {"text 1", QStringLiteral("1"), true}};
    for (const auto& r : rows) {
        storeAsDock("autohide", r.value);
        open();
        EXPECT_EQ(row("autohide-time-modifier").isDimmed(), r.dimmed) << r.name;
        EXPECT_EQ(row("autohide-time-modifier").isEnabled(), !r.dimmed) << r.name;
        // The next turn makes new services, so this view and its deferred deletions are finished
        // with before then.
        view.reset();
        flushDeletes();
    }
}

// What "off" writes depends on what an absent key means. For autohide absent is off, so the key is
// removed and the reset goes with it. For show-recents absent is on, so an explicit false has to
// be stored and the reset stays on offer.
TEST_F(TweaksViewTest, SwitchingOffWritesOffOrRemovesTheKey) {
    storeAsDock("autohide", true);
    storeAsDock("show-recents", true);
    open();
    click(row("autohide").toggle());
    runAll();
    EXPECT_FALSE(storedHas("autohide"));
    // The counter has gone up once for the one change that ended; the second change below takes it
    // to 2.
    EXPECT_EQ(view->refresh(), 1);
    EXPECT_FALSE(row("autohide").showsReset());
    EXPECT_FALSE(row("autohide").toggle()->isChecked());
    EXPECT_TRUE(row("autohide-delay").isDimmed());

    click(row("show-recents").toggle());
    runAll();
    EXPECT_EQ(stored("show-recents"), QVariant(false));
    EXPECT_EQ(view->refresh(), 2);
    EXPECT_TRUE(row("show-recents").showsReset());
    EXPECT_FALSE(row("show-recents").toggle()->isChecked());
    EXPECT_EQ(shown, (QStringList{row("autohide").tweak().title, row("show-recents").tweak().title}));
    EXPECT_GE(dock->starts(), 3);
}

TEST_F(TweaksViewTest, ChoosingASegmentWritesItsValue) {
    open();
    SegmentedPicker* picker = row("mineffect").picker();
    // Segments count from 0, so this is the third one. Clicking its centre goes through the
    // picker's own hit testing.
    click(picker, picker->segmentRect(2).center());
    runAll();
    EXPECT_EQ(stored("mineffect"), QVariant(QStringLiteral("suck")));
    EXPECT_EQ(row("mineffect").picker()->currentIndex(), 2);
    EXPECT_TRUE(row("mineffect").showsReset());

    picker = row("mineffect").picker();
    // The first segment is the factory option: choosing it removes the key instead of storing a
    // value, and the reset disappears.
    click(picker, picker->segmentRect(0).center());
    runAll();
    EXPECT_FALSE(storedHas("mineffect"));
    EXPECT_FALSE(row("mineffect").showsReset());
}

TEST_F(TweaksViewTest, ASliderWritesOnceWhenReleased) {
    open();
    TweakRowSlider* slider = row("tilesize").sliderControl();
    // Marks the start of a drag. Until the slider is let go, new positions move the label and
    // write nothing.
    slider->setSliderDown(true);
    // Positions count from 16 points: 20 + 16 = 36, and 56 + 16 = 72 on the next line.
    slider->setSliderPosition(20); // 36 points
    slider->setSliderPosition(56); // 72 points
    EXPECT_EQ(row("tilesize").sliderLabel()->text(), "72");
    // Lets pending animations end with the slider still held, so a write that was merely delayed
    // would show up in the checks below.
    runAll();
    EXPECT_FALSE(storedHas("tilesize"));
    EXPECT_TRUE(shown.isEmpty());

    // Letting go is what writes. Two positions were passed through, but one title is shown and one
    // value stored, the last.
    slider->setSliderDown(false);
    runAll();
    EXPECT_EQ(stored("tilesize"), QVariant(72.0));
    EXPECT_EQ(shown, QStringList{row("tilesize").tweak().title});
    EXPECT_EQ(view->refresh(), 1);
    EXPECT_EQ(row("tilesize").slider(), 72);
}

TEST_F(TweaksViewTest, ASecondChangeWhileTheFirstRunsIsRefused) {
    open();
    // No runAll() here: the change stays in progress for the checks that follow.
    click(row("showhidden").toggle());
    EXPECT_TRUE(services->swerler().isSwerling());
    // Disabled while busy; a change that comes all the same is dropped by the controller.
    EXPECT_FALSE(row("launchanim").isEnabled());
    // Gets past the view's own guard, since click() on a disabled button does nothing. What
    // refuses the change is then the controller.
    row("launchanim").setEnabled(true);
    row("launchanim").toggle()->click();
    // The refused change refreshes the view too. That puts the launchanim switch back to what is
    // stored, while the first change is still running and adds its own refresh at the end.
    EXPECT_EQ(view->refresh(), 1);
    runAll();
    EXPECT_EQ(view->refresh(), 2);
    EXPECT_TRUE(stored("showhidden").toBool());
    EXPECT_FALSE(storedHas("launchanim"));
    EXPECT_TRUE(row("launchanim").toggle()->isChecked());
    EXPECT_TRUE(row("launchanim").isEnabled());
    // The refused change never got as far as the display.
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(TweaksViewTest, RestablecerRemovesTheKeyAndShowsTheFactoryState) {
    storeAsDock("show-recents", false);
    storeAsDock("orientation", QStringLiteral("left"));
    open();
    EXPECT_FALSE(row("show-recents").toggle()->isChecked());
    // With the key gone the switch goes back on, because for show-recents an absent key means on.
    click(row("show-recents").resetButton());
    runAll();
    EXPECT_FALSE(storedHas("show-recents"));
    EXPECT_TRUE(row("show-recents").toggle()->isChecked());
    EXPECT_FALSE(row("show-recents").showsReset());
    // Each row resets only its own key.
    EXPECT_EQ(stored("orientation"), QVariant(QStringLiteral("left")));
    EXPECT_TRUE(row("orientation").showsReset());
}

// A change that never reached the Dock's preferences leaves every row showing what they hold.
TEST_F(TweaksViewTest, AChangeThatCannotBeStoredShowsWhatTheDockHolds) {
    storeAsDock("show-recents", false);
    open();
    // Set after open(), so the rows were read normally and the changes below are what fail.
    fake.store(DockEngine::dockDomain()).failSynchronize = true;

    click(row("showhidden").toggle());
    runAll();
    EXPECT_FALSE(row("showhidden").toggle()->isChecked());
    EXPECT_FALSE(row("showhidden").showsReset());

    click(row("show-recents").resetButton());
    runAll();
    EXPECT_FALSE(row("show-recents").toggle()->isChecked()) << "still the stored false";
    EXPECT_TRUE(row("show-recents").showsReset());

    SegmentedPicker* picker = row("mineffect").picker();
    click(picker, picker->segmentRect(2).center());
    runAll();
    EXPECT_EQ(row("mineffect").picker()->currentIndex(), 0);
    EXPECT_FALSE(row("mineffect").showsReset());

    // Three changes were tried, by switch, reset and picker, and each ended in the same failure
    // note.
    const QString failed = "✗ " + SwerlController::tweakNotWrittenProblem;
    EXPECT_EQ(finished, (QStringList{failed, failed, failed}));
    // Synchronising works again, so a value left pending by a failed change would reach the store
    // now. The three checks below show that none was.
    fake.store(DockEngine::dockDomain()).failSynchronize = false;
    ASSERT_TRUE(DockEngine::synchronize());
    EXPECT_FALSE(storedHas("showhidden"));
    EXPECT_EQ(stored("show-recents"), QVariant(false));
    EXPECT_FALSE(storedHas("mineffect"));
}

// The change belongs to the services and not to the view, so it runs to its end and is stored
// although the screen that asked for it is gone.
TEST_F(TweaksViewTest, ViewGoneBeforeTheChangeEnds) {
    open();
    click(row("showhidden").toggle());
    view.reset();
    runAll();
    EXPECT_TRUE(stored("showhidden").toBool());
    EXPECT_FALSE(services->swerler().isSwerling());
}

TEST_F(TweaksViewTest, Shot) {
    storeAsDock("show-recents", false);
    storeAsDock("mineffect", QStringLiteral("suck"));
    open();
    // Held down: a position set without a drag is an edit that ends at once.
    row("tilesize").sliderControl()->setSliderDown(true);
    // Position 40 shows as 56 points, with the same offset of 16 as in the slider test.
    row("tilesize").sliderControl()->setSliderPosition(40);
    const QImage image = widget_testing::renderOnBackdrop(*view, {860, 1320});
    const QString path = widget_testing::shotsFolder() + "/tweaks-view.png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}
