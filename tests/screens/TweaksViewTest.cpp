// The tricks screen on the fake Mac: rows from the Dock's domain, and changes through the controller.
#include "screens/TweaksView.h"
#include "look/QuietButtonStyle.h"
#include "look/Theme.h"
#include "platform/AnimationDriver.h"
#include "screens/SegmentedPicker.h"
#include "screens/ToggleSwitch.h"
#include "screens/TweakRow.h"
#include "screens/TweakRowSlider.h"
#include "support/AccessibleTree.h"
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"

#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace std::chrono_literals;

namespace {

using widget_testing::click;

// Writes what it is told into lists owned by the fixture, so tests can read them while the
// services hold the display. Only the title is kept from show; the other two arguments are
// ignored.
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

// Each test first puts values in the fake store, then calls open, acts on a control, and lets the
// animations run before it reads the store and the rows. Values stored after open are not what the
// rows were built from.
class TweaksViewTest : public ScreenServicesFixture {
protected:
    ~TweaksViewTest() override {
        // Destroys the view while the services it was built on still exist, since the base fixture
        // is torn down only after this body.
        view.reset();
        flushDeletes();
    }

    // Values as the Dock stores them; this process sees them after synchronising.
    void storeAsDock(const QString& key, const QVariant& value) {
        auto& values = fake.store(DockEngine::dockDomain()).values;
        // An invalid QVariant stands for "no such key" and removes the entry instead of storing an
        // empty value.
        if (value.isValid())
            values.insert(key, value);
        else
            values.remove(key);
        // A failed ASSERT returns from this helper only, not from the test that called it, and it
        // needs the void return type.
        ASSERT_EQ(fake.platform().preferences(DockEngine::dockDomain()).trySynchronize(),
                  platform::PreferencesDomain::Sync::stored);
    }
    bool storedHas(const QString& key) { return fake.store(DockEngine::dockDomain()).values.contains(key); }
    // Gives an invalid QVariant for an absent key, which toBool reads as false; storedHas is what
    // tells an absent key from a stored false.
    QVariant stored(const QString& key) { return fake.store(DockEngine::dockDomain()).values.value(key); }

    TweaksView& open() {
        // The services come first because the view takes them by reference. The display gets
        // pointers to the two lists, which are not cleared here, so a test that opens twice would
        // go on adding to them.
        make(std::make_unique<RecordingDisplay>(&shown, &finished));
        view = std::make_unique<TweaksView>(*services);
        view->setPalette(Theme::darkPalette());
        view->resize(900, 1400);
        view->show();
        return *view;
    }
    TweakRow& row(const QString& key) {
        // Searches the current view on each call, so it must not be used before open or after the
        // view is reset.
        for (TweakRow* r : view->rows())
            if (r->tweak().key == key) return *r;
        ADD_FAILURE() << "no row " << key.toStdString();
        return *view->rows().front();
    }
    void runAll() { finishAnimations(); }
    // Moves time on a frame at a time until `done`, so a motion that starts with it is seen under way.
    void runUntil(const std::function<bool()>& done) {
        // The frame limit keeps a condition that never comes true from hanging the test. Reaching
        // it reports nothing, so callers check the condition again afterwards.
        for (int frame = 0; frame < 10000 && !done(); ++frame)
            fake.clock().advance(platform::AnimationDriver::frameInterval);
    }

    QStringList shown;
    QStringList finished;
    std::unique_ptr<TweaksView> view;
};

} // namespace

TEST_F(TweaksViewTest, RowsFollowTheTableAndAbsentKeysShowTheFactoryState) {
    open();
    ASSERT_EQ(view->rows().size(), qsizetype(DockTweak::all().size()));
    // Compares index by index, so the order on screen has to match the table and not just the set
    // of keys.
    for (qsizetype i = 0; i < view->rows().size(); ++i)
        EXPECT_EQ(view->rows()[i]->tweak().key, DockTweak::all()[size_t(i)].key) << i;

    for (TweakRow* r : view->rows()) {
        const std::string key = r->tweak().key.toStdString();
        EXPECT_FALSE(r->showsReset()) << key;
        // A row has one kind of control, and the accessors of the other kinds return null; the
        // table entry or a null check therefore decides which one may be read.
        if (const auto* t = std::get_if<DockTweak::Toggle>(&r->tweak().control)) {
            EXPECT_EQ(r->toggle()->isChecked(), t->factoryOn) << key;
        }
        if (r->picker()) {
            EXPECT_EQ(r->picker()->currentIndex(), 0) << key;
        }
        // Without autohide its two dependants are dimmed, disabled and hinted; the others are untouched.
        const bool blocked = r->tweak().needsAutohide;
        EXPECT_EQ(r->isDimmed(), blocked) << key;
        EXPECT_EQ(r->opacity(), blocked ? 0.5 : 1.0) << key;
        EXPECT_EQ(r->isEnabled(), !blocked) << key;
        EXPECT_EQ(r->secondLine(),
                  blocked ? QStringLiteral("Necesita «Ocultar el Dock automáticamente».") : r->tweak().detail)
            << key;
    }
    // With no key stored, the slider takes 48 and its label agrees.
    EXPECT_EQ(row("tilesize").slider(), 48);
    EXPECT_EQ(row("tilesize").sliderLabel()->text(), "48");
}

TEST_F(TweaksViewTest, StoredValuesShowInTheControlsWithRestablecer) {
    storeAsDock("autohide", 1);
    storeAsDock("show-recents", true); // the factory behaviour still counts as an override
    storeAsDock("showhidden", true);
    storeAsDock("mineffect", QStringLiteral("scale"));
    // An unknown text selects the first segment but stays in the store, so the row still offers
    // its reset.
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
    // The reset follows the presence of the key, not its value: the list includes show-recents
    // stored at its factory state and the unknown "top". Only launchanim, which was never stored,
    // has none.
    for (const char* key : {"autohide", "show-recents", "showhidden", "mineffect", "orientation", "tilesize"})
        EXPECT_TRUE(row(key).showsReset()) << key;
    EXPECT_FALSE(row("launchanim").showsReset());
}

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
        // The old view goes before the next pass calls make again, so it is not alive while the
        // services are set up anew.
        view.reset();
        flushDeletes();
    }
}

TEST_F(TweaksViewTest, SwitchingOffWritesOffOrRemovesTheKey) {
    storeAsDock("autohide", true);
    storeAsDock("show-recents", true);
    open();
    click(row("autohide").toggle());
    runAll();
    // Off for autohide means no key at all, so the row loses its reset and its dependants dim. For
    // show-recents below, off is a stored false, which is an override and keeps the reset visible.
    EXPECT_FALSE(storedHas("autohide"));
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
    // One title for each change, in the order they were made.
    EXPECT_EQ(shown, (QStringList{row("autohide").tweak().title, row("show-recents").tweak().title}));
    EXPECT_GE(dock->starts(), 3);
}

TEST_F(TweaksViewTest, ChoosingASegmentWritesItsValue) {
    open();
    SegmentedPicker* picker = row("mineffect").picker();
    // Segment 2 is the third option and writes "suck"; segment 0, clicked further down, is the
    // factory choice and removes the key instead of writing a value.
    click(picker, picker->segmentRect(2).center());
    runAll();
    EXPECT_EQ(stored("mineffect"), QVariant(QStringLiteral("suck")));
    EXPECT_EQ(row("mineffect").picker()->currentIndex(), 2);
    EXPECT_TRUE(row("mineffect").showsReset());

    picker = row("mineffect").picker();
    click(picker, picker->segmentRect(0).center());
    runAll();
    EXPECT_FALSE(storedHas("mineffect"));
    EXPECT_FALSE(row("mineffect").showsReset());
}

TEST_F(TweaksViewTest, ASliderWritesOnceWhenReleased) {
    open();
    TweakRowSlider* slider = row("tilesize").sliderControl();
    // Marking the slider as held makes the position changes part of a drag: the label follows
    // them, but nothing is stored until the release. Two positions are set to show that the
    // release writes only the last one, 16 + 56 = 72.
    slider->setSliderDown(true);
    slider->setSliderPosition(20); // 36 points
    slider->setSliderPosition(56); // 72 points
    EXPECT_EQ(row("tilesize").sliderLabel()->text(), "72");
    runAll();
    EXPECT_FALSE(storedHas("tilesize"));
    // Checked after running the animations, so a write that was merely delayed would have shown up
    // here too.
    EXPECT_TRUE(shown.isEmpty());

    slider->setSliderDown(false);
    runAll();
    EXPECT_EQ(stored("tilesize"), QVariant(72.0));
    EXPECT_EQ(shown, QStringList{row("tilesize").tweak().title});
    EXPECT_EQ(view->refresh(), 1);
    EXPECT_EQ(row("tilesize").slider(), 72);
}

TEST_F(TweaksViewTest, AChangeKeepsTheRowsAndThePageWhereTheyAre) {
    open();
    // A low window makes the rows taller than the page, and processing events lets the layout give
    // the scroll bar its range.
    view->resize(900, 500);
    QCoreApplication::processEvents();
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    // Without something to scroll, the position would be 0 before and after, and the comparison
    // below would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    const int scrolled = bar->value();
    // The content widget and the rows are remembered by address, so rebuilding them with identical
    // values would still fail the test.
    const QWidget* content = view->scrollArea()->widget();
    const QList<TweakRow*> before = view->rows();

    SegmentedPicker* picker = row("orientation").picker();
    click(picker, picker->segmentRect(1).center());
    runAll();
    TweakRowSlider* slider = row("tilesize").sliderControl();
    slider->setSliderDown(true);
    // Position 60 stands for 16 + 60 = 76 points.
    slider->setSliderPosition(60);
    slider->setSliderDown(false);
    runAll();
    QCoreApplication::processEvents();

    EXPECT_EQ(view->refresh(), 2);
    EXPECT_EQ(stored("orientation"), QVariant(QStringLiteral("left")));
    EXPECT_EQ(stored("tilesize"), QVariant(76.0));
    EXPECT_EQ(view->scrollArea()->widget(), content);
    EXPECT_EQ(view->rows(), before);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(row("orientation").picker()->currentIndex(), 1);
    EXPECT_EQ(row("tilesize").slider(), 76);
}

TEST_F(TweaksViewTest, RestablecerAndTheDimmingChangeWithAFade) {
    open();
    TweakRow& recents = row("show-recents");
    EXPECT_EQ(recents.resetOpacity(), 0);
    // This row is on by default, so the click stores false and creates the override that makes the
    // reset appear.
    click(recents.toggle());
    // Stops at the first frame in which the change is visible; running all animations here would
    // finish the fade and hide the states checked next.
    runUntil([&] { return recents.showsReset(); });
    // Appearing: shown and taking clicks at once, its opacity on its way up.
    ASSERT_TRUE(recents.showsReset());
    EXPECT_TRUE(recents.resetButton()->isVisible());
    EXPECT_LT(recents.resetOpacity(), 1);
    EXPECT_FALSE(recents.resetButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    widget_testing::settle(*view);
    EXPECT_EQ(recents.resetOpacity(), 1);

    // The click removes the key, so the same button now fades out. Its state is checked in two
    // stages: no longer offered while still drawn, then hidden after settling.
    click(recents.resetButton());
    runUntil([&] { return !recents.showsReset(); });
    // Going: still drawn while it fades, but no longer clickable; hidden once faded.
    EXPECT_FALSE(recents.showsReset());
    EXPECT_TRUE(recents.resetButton()->isVisible());
    EXPECT_GT(recents.resetOpacity(), 0);
    EXPECT_TRUE(recents.resetButton()->testAttribute(Qt::WA_TransparentForMouseEvents));
    widget_testing::settle(*view);
    EXPECT_TRUE(recents.resetButton()->isHidden());
    EXPECT_EQ(recents.resetOpacity(), 0);

    // Autohide on: its dependants brighten from half opacity instead of jumping.
    TweakRow& delay = row("autohide-delay");
    ASSERT_TRUE(delay.isDimmed());
    click(row("autohide").toggle());
    runUntil([&] { return !delay.isDimmed(); });
    EXPECT_FALSE(delay.isDimmed());
    // The opacity effect is present during the fade and gone once the row is fully bright, so the
    // cast must succeed here and the pointer must be null after settling.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(delay.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(effect->opacity(), 1);
    widget_testing::settle(*view);
    EXPECT_EQ(delay.graphicsEffect(), nullptr);
}

TEST_F(TweaksViewTest, AClickOnTheTrackMovesOnePageAndWritesAtOnce) {
    open();
    TweakRowSlider* slider = row("tilesize").sliderControl();
    ASSERT_EQ(slider->sliderPosition(), 32); // 48 points
    const qreal y = slider->height() / 2.0;
    // Wherever the click lands beside the knob, the knob moves ten steps towards it, never to the click.
    const struct {
        const char* name;
        qreal x;
        double written;
    } clicks[] = {{"far right", slider->width() - 2.0, 58},
                  {"far right again", slider->width() - 2.0, 68},
                  {"far left", 2, 58}};
    int refresh = 0;
    for (const auto& c : clicks) {
        click(slider, QPointF(c.x, y));
        runAll();
        EXPECT_EQ(stored("tilesize"), QVariant(c.written)) << c.name;
        // Each click is a complete change of its own, so the count goes up by one each time,
        // unlike a drag, which counts once at its release.
        EXPECT_EQ(view->refresh(), ++refresh) << c.name;
    }
    EXPECT_EQ(shown.size(), 3);

    // Taking the knob off its centre does not move it; dragging moves it by the pointer's travel.
    const QPointF grab(slider->knobCentre() + 5, y);
    QMouseEvent press(QEvent::MouseButtonPress, grab, slider->mapToGlobal(grab), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(slider, &press);
    EXPECT_TRUE(slider->isSliderDown());
    EXPECT_EQ(slider->sliderPosition(), 42);
    // The knob's centre can travel the width less one knob, and that distance covers the 112
    // steps; a twentieth step is therefore 20/112 of it. Dragging left by that much goes from 42
    // to 22, which is 38 points.
    const qreal twentySteps = (slider->width() - Metrics::tweakSlider::knobSide) * 20 / 112;
    const QPointF to(grab.x() - twentySteps, y);
    // A move has no button of its own, so the held one appears only in the set of pressed buttons.
    // The release below is the reverse: it names the left button, which is no longer in the set.
    QMouseEvent move(QEvent::MouseMove, to, slider->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(slider, &move);
    EXPECT_EQ(slider->sliderPosition(), 22);
    runAll();
    EXPECT_EQ(stored("tilesize"), QVariant(58.0)) << "nothing written while held";
    QMouseEvent up(QEvent::MouseButtonRelease, to, slider->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(slider, &up);
    runAll();
    EXPECT_EQ(stored("tilesize"), QVariant(38.0));
    // Three clicks and one drag; the press and the move announced nothing by themselves.
    EXPECT_EQ(shown.size(), 4);
}

TEST_F(TweaksViewTest, AStoredSizeOutsideTheRangeShowsALegibleLabel) {
    const struct {
        QVariant value;
        const char* label;
    } rows[] = {{500.0, "500"}, {-999.0, "-999"}, {1e15, "1e15"}, {-9.2e18, "-9e18"}};
    // The label takes the stored value, not the knob's position, which stops at the end of the
    // range: 500 would otherwise read 128.
    for (const auto& r : rows) {
        storeAsDock("tilesize", r.value);
        open();
        QLabel* label = row("tilesize").sliderLabel();
        EXPECT_EQ(label->text(), QString::fromUtf8(r.label));
        // Measures the text in the label's own font, so a wider font or a longer format that no
        // longer fits fails here.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width())
            << r.label;
        view.reset();
        flushDeletes();
    }
}

TEST_F(TweaksViewTest, ASecondChangeWhileTheFirstRunsIsRefused) {
    open();
    click(row("showhidden").toggle());
    EXPECT_TRUE(services->swerler().isSwerling());
    // Disabled while busy; a change that comes all the same is dropped by the controller.
    EXPECT_FALSE(row("launchanim").isEnabled());
    // A disabled button ignores click(), so the row is enabled by force to let the second change
    // reach the controller.
    row("launchanim").setEnabled(true);
    row("launchanim").toggle()->click();
    // The refusal refreshes the view at once, while the first change is still running; the second
    // refresh comes when that one ends.
    EXPECT_EQ(view->refresh(), 1);
    runAll();
    EXPECT_EQ(view->refresh(), 2);
    EXPECT_TRUE(stored("showhidden").toBool());
    EXPECT_FALSE(storedHas("launchanim"));
    // The click had flipped this toggle, so being checked again shows that refreshing put back the
    // factory state.
    EXPECT_TRUE(row("launchanim").toggle()->isChecked());
    EXPECT_TRUE(row("launchanim").isEnabled());
    // Only the first change was announced; the refused one never reached the display.
    EXPECT_EQ(shown.size(), 1);
}

TEST_F(TweaksViewTest, RestablecerRemovesTheKeyAndShowsTheFactoryState) {
    storeAsDock("show-recents", false);
    // A second override, which must survive the reset of the other row.
    storeAsDock("orientation", QStringLiteral("left"));
    open();
    EXPECT_FALSE(row("show-recents").toggle()->isChecked());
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
    // Set only after the starting value is stored, because storeAsDock itself asserts that
    // synchronising succeeds.
    fake.store(DockEngine::dockDomain()).failSynchronize = true;

    click(row("showhidden").toggle());
    runAll();
    // The click flipped the control on the screen; with nothing stored, the row has to return to
    // off and offer no reset.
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

    const QString failed = "✗ " + SwerlController::tweakNotWrittenProblem;
    // All three failures, a toggle, a reset and a segment, end with the same note, each behind the
    // cross.
    EXPECT_EQ(finished, (QStringList{failed, failed, failed}));
    fake.store(DockEngine::dockDomain()).failSynchronize = false;
    // Synchronising works again here, so a value left waiting from a failed attempt would now
    // reach the store and fail the checks below.
    ASSERT_EQ(fake.platform().preferences(DockEngine::dockDomain()).trySynchronize(),
              platform::PreferencesDomain::Sync::stored);
    EXPECT_FALSE(storedHas("showhidden"));
    EXPECT_EQ(stored("show-recents"), QVariant(false));
    EXPECT_FALSE(storedHas("mineffect"));
}

TEST_F(TweaksViewTest, ViewGoneBeforeTheChangeEnds) {
    open();
    click(row("showhidden").toggle());
    // The change is still running when its view goes. The services carry it to the end, and
    // finishing must not reach for the destroyed view.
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
    // Position 40 is 16 + 40 = 56 points.
    row("tilesize").sliderControl()->setSliderPosition(40);
    const QImage image = widget_testing::renderOnBackdrop(*view, {860, 1320});
    const QString path = widget_testing::shotsFolder() + "/tweaks-view.png";
    // The picture is only saved, not compared with another; the test fails if the file cannot be
    // written.
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(TweaksViewTest, ScreenReadersHearEachControlAndResetByItsRow) {
    // A value for every key, so every row shows its "Restablecer".
    storeAsDock("autohide", true);
    // Only the presence of each key matters here, so 1 serves for every type of row. Autohide
    // keeps its true from above, which also leaves its dependants enabled.
    for (const DockTweak& tweak : DockTweak::all())
        if (tweak.key != "autohide") storeAsDock(tweak.key, 1);
    open();
    runAll();
    // The tree is read once, after the animations have run, and the lookups below all work on that
    // list.
    const QList<widget_testing::AccessibleNode> tree = widget_testing::accessibleTree(view.get());

    struct Row {
        const char* key;
        // A plain function pointer, which the lambdas fit because they capture nothing; they spell
        // out QWidget* since each accessor returns its own widget type.
        QWidget* (*control)(TweakRow&);
        QAccessible::Role role;
        const char* name;
    };
    const Row rows[] = {
        {"autohide", [](TweakRow& r) -> QWidget* { return r.toggle(); }, QAccessible::CheckBox,
         "Ocultar el Dock automáticamente"},
        {"mineffect", [](TweakRow& r) -> QWidget* { return r.picker(); }, QAccessible::Grouping,
         "Efecto al minimizar"},
        {"tilesize", [](TweakRow& r) -> QWidget* { return r.sliderControl(); }, QAccessible::Slider,
         "Tamaño de los íconos"},
        {"autohide", [](TweakRow& r) -> QWidget* { return r.resetButton(); }, QAccessible::Button,
         "Restablecer Ocultar el Dock automáticamente"},
        {"orientation", [](TweakRow& r) -> QWidget* { return r.resetButton(); }, QAccessible::Button,
         "Restablecer Posición del Dock"},
    };
    for (const Row& r : rows) {
        const widget_testing::AccessibleNode* node = widget_testing::findNode(tree, r.control(row(r.key)));
        // Stops the test here, because the node is dereferenced on the next line.
        ASSERT_TRUE(node) << r.name << ": not in the tree";
        EXPECT_EQ(node->role, r.role) << r.name;
        EXPECT_EQ(node->name, QString::fromUtf8(r.name));
    }

    // Every row's control carries its title, and no two resets sound alike.
    QSet<QString> resets;
    for (TweakRow* r : view->rows()) {
        // Falls through to the slider when the row has neither a toggle nor a picker. The casts
        // give the branches of the conditional a common type.
        QWidget* control = r->toggle()   ? static_cast<QWidget*>(r->toggle())
                           : r->picker() ? static_cast<QWidget*>(r->picker())
                                         : r->sliderControl();
        const widget_testing::AccessibleNode* node = widget_testing::findNode(tree, control);
        ASSERT_TRUE(node) << r->tweak().key.toStdString();
        EXPECT_EQ(node->name, r->tweak().title);
        const widget_testing::AccessibleNode* reset = widget_testing::findNode(tree, r->resetButton());
        ASSERT_TRUE(reset) << r->tweak().key.toStdString();
        resets.insert(reset->name);
    }
    // A set keeps equal names once, so two resets with the same name would leave it smaller than
    // the number of rows.
    EXPECT_EQ(resets.size(), view->rows().size());
}

TEST_F(TweaksViewTest, AScreenReadersToggleWritesAsAClickDoes) {
    open();
    QAccessibleInterface* toggle = QAccessible::queryAccessibleInterface(row("showhidden").toggle());
    ASSERT_TRUE(toggle->actionInterface());
    EXPECT_FALSE(toggle->state().checked);
    // Goes through the accessibility action instead of a mouse event, and has to end in the same
    // stored value and the same announcement.
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    runAll();
    EXPECT_TRUE(stored("showhidden").toBool());
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(row("showhidden").toggle())->state().checked);
    EXPECT_EQ(shown, QStringList{"Atenuar apps ocultas"});
}
