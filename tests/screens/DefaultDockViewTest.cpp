// The Default screen on the fake Mac: what it shows of the saved Default, and its two actions.
#include "screens/DefaultDockView.h"
#include "dockview/SimulatedDock.h"
#include "look/DefaultGlyph.h"
#include "look/ProblemLine.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/Theme.h"
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"

#include <QLabel>
#include <QLayout>

namespace {

using widget_testing::click;

class DefaultDockViewTest : public ScreenServicesFixture {
protected:
    // The view was built on the services of the base fixture, so it goes first, and flushDeletes()
    // then runs while that fixture still stands.
    ~DefaultDockViewTest() override {
        view.reset();
        flushDeletes();
    }
    // make() has to come before the view, which takes `*services`. A test that needs a saved
    // Default or an active mode sets it up before calling this, so the view finds it when it is
    // built.
    DefaultDockView& open() {
        make();
        view = std::make_unique<DefaultDockView>(*services);
        view->setPalette(Theme::darkPalette());
        view->resize(760, 520);
        view->show();
        return *view;
    }
    QString statusText() const { return view->statusLabel()->text(); }

    std::unique_ptr<DefaultDockView> view;
};

} // namespace

// With no capture on record the preview is empty, yet the screen still counts as being in the
// Default: no mode is active, so there is nothing to return from and capturing is allowed.
TEST_F(DefaultDockViewTest, NothingSavedYet) {
    open();
    EXPECT_EQ(statusText(), "Todavía no se ha guardado.");
    EXPECT_TRUE(view->preview()->items().isEmpty());
    EXPECT_FALSE(view->preview()->isEditable());
    // In the Default: the glyph glows, the return reads "Activo" and is off, the capture is on.
    EXPECT_TRUE(view->glyph()->isActive());
    EXPECT_EQ(view->returnButton()->text(), "Activo");
    EXPECT_EQ(view->returnButton()->style().symbol, QStringLiteral("checkmark"));
    EXPECT_FALSE(view->returnButton()->isEnabled());
    EXPECT_TRUE(view->captureButton()->isEnabled());
    EXPECT_TRUE(view->captureButton()->toolTip().isEmpty());
}

// One click has to reach the store, the status line, the preview and the haptics, with no clock
// advance in between.
TEST_F(DefaultDockViewTest, CaptureShowsTheNewDefaultAtOnce) {
    open();
    click(view->captureButton());
    EXPECT_TRUE(store().defaultCapturedAt());
    EXPECT_TRUE(statusText().startsWith("Guardado el ")) << statusText().toStdString();
    EXPECT_TRUE(statusText().endsWith(" · 2 apps")) << statusText().toStdString();
    ASSERT_EQ(view->previewItems().size(), 2);
    EXPECT_EQ(view->preview()->items().size(), 2);
    EXPECT_EQ(view->preview()->items().at(1).bundleID, QStringLiteral("com.apple.Safari"));
    // Comparing the whole list also rules out a second pattern or one of another kind.
    EXPECT_EQ(fake.haptics().patterns, QList<platform::HapticPattern>{platform::HapticPattern::alignment});
}

// The capture goes straight to the store and not through the button, so the view can only learn of
// it from the store. The Dock is cut to one tile first, which makes the refreshed preview differ
// from the two tiles of the fixture's Dock.
TEST_F(DefaultDockViewTest, ACaptureElsewhereReloadsThePreviewWhileShown) {
    open();
    dock->setTiles({userDock.at(1)});
    ASSERT_TRUE(store().captureDefault());
    EXPECT_EQ(view->preview()->items().size(), 1);
    EXPECT_TRUE(statusText().endsWith(" · 1 apps"));
}

// Follows a return from start to finish: the mode offers it, the click starts a switch, and only
// when the animations end do the buttons and the glyph take their Default state again.
TEST_F(DefaultDockViewTest, InAModeTheReturnIsOfferedAndTheCaptureRefused) {
    activateSafariMode();
    open();
    EXPECT_EQ(view->preview()->items().size(), 2); // the saved Default, shown at once
    EXPECT_FALSE(view->glyph()->isActive());
    EXPECT_EQ(view->returnButton()->text(), "Volver al Default");
    EXPECT_EQ(view->returnButton()->style().symbol, QStringLiteral("arrow.uturn.backward"));
    EXPECT_TRUE(view->returnButton()->isEnabled());
    EXPECT_FALSE(view->captureButton()->isEnabled());
    EXPECT_EQ(view->captureButton()->toolTip(), "Vuelve al Default para capturarlo");

    click(view->returnButton());
    // Makes sure the next check looks at the middle of a switch, when the return must not be
    // started a second time.
    ASSERT_TRUE(services->swerler().isSwerling());
    EXPECT_FALSE(view->returnButton()->isEnabled());
    finishAnimations();
    // An empty mode ID is how the store says that the Default is in force.
    EXPECT_FALSE(store().activeModeID());
    EXPECT_EQ(dock->tiles().size(), 2);
    EXPECT_EQ(view->returnButton()->text(), "Activo");
    EXPECT_TRUE(view->glyph()->isActive());
    EXPECT_TRUE(view->captureButton()->isEnabled());
}

// In both rows the store names no active mode while the switch is still running, so the mode ID
// alone cannot tell that a capture must be refused. The view has to ask the swerler too, or it
// could save a Dock caught halfway as the Default.
TEST_F(DefaultDockViewTest, WhileASwitchRunsTheCaptureIsOffAndKeepsTheDefault) {
    const struct {
        const char* name;
        bool fromMode; // a return from a mode: the store names the Default before the Dock shows it
    } rows[] = {{"a hidden preference applied in the Default", false}, {"a return to the Default", true}};
    for (const auto& row : rows) {
        // Both rows share one fixture, so the view, the saved state and the tiles are reset before
        // each.
        view.reset();
        forgetState();
        dock->setTiles(userDock);
        if (row.fromMode)
            activateSafariMode();
        else
            ASSERT_TRUE(store().captureDefault()) << row.name;
        // Read before the switch starts, as the measure for the checks during it and after it.
        const DockEngine::TileList kept = store().defaultTiles();
        open();
        // Patterns given while setting up would otherwise spoil the count below.
        fake.haptics().patterns.clear();
        if (row.fromMode)
            click(view->returnButton());
        else
            services->swerler().applyTweak([] { return true; }, QStringLiteral("Truco"));
        ASSERT_TRUE(services->swerler().isSwerling()) << row.name;
        // Shows that the row really is the hard case: a switch under way with no mode named.
        ASSERT_FALSE(store().activeModeID()) << row.name;
        EXPECT_FALSE(view->captureButton()->isEnabled()) << row.name;
        EXPECT_EQ(view->captureButton()->toolTip(), DefaultDockView::captureBusyHelp) << row.name;
        EXPECT_FALSE(view->returnButton()->isEnabled()) << row.name;

        // A click that reaches the handler all the same keeps the Default.
        QMetaObject::invokeMethod(view->captureButton(), "clicked", Q_ARG(bool, false));
        EXPECT_EQ(store().defaultTiles(), kept) << row.name;
        // Counts the capture's own pattern alone, so that any other feedback during the switch
        // does not matter.
        EXPECT_EQ(fake.haptics().patterns.count(platform::HapticPattern::alignment), 0) << row.name;

        finishAnimations();
        EXPECT_FALSE(services->swerler().isSwerling()) << row.name;
        EXPECT_TRUE(view->captureButton()->isEnabled()) << row.name << ": on again once the switch ends";
        EXPECT_TRUE(view->captureButton()->toolTip().isEmpty()) << row.name;
        EXPECT_EQ(store().defaultTiles(), kept) << row.name;
    }
}

// Goes through a failure and two ways out of it: a later capture by the button, and one made
// directly in the store. A failed capture must leave the tiles, their date, the status line and
// the preview as they were, and show the problem line.
TEST_F(DefaultDockViewTest, ACaptureThatCannotReadTheDockKeepsTheDefaultAndSaysSo) {
    ASSERT_TRUE(store().captureDefault());
    const DockEngine::TileList kept = store().defaultTiles();
    const std::optional<QDateTime> keptAt = store().defaultCapturedAt();
    open();
    const QString status = statusText();
    // A string where the list of tiles belongs makes the Dock unreadable for the capture.
    fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", QStringLiteral("roto"));
    click(view->captureButton());
    EXPECT_EQ(store().defaultTiles(), kept);
    EXPECT_EQ(store().defaultCapturedAt(), keptAt);
    EXPECT_EQ(statusText(), status);
    EXPECT_EQ(view->preview()->items().size(), 2);
    EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << "no success feedback for a failure";
    ASSERT_TRUE(view->captureProblemLine()->isVisible());
    EXPECT_EQ(view->captureProblemLine()->text(), DefaultDockView::captureProblem);
    EXPECT_TRUE(widget_testing::render(*view, 1, Theme::backdropBase)
                    .save(widget_testing::shotsFolder() + "/default-dock-capture-failed.png"));

    // One tile instead of the earlier two, so a size of 1 proves that a new Default was stored and
    // not the old one kept.
    fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", QVariantList{userDock.at(0)});
    click(view->captureButton());
    EXPECT_EQ(store().defaultTiles().size(), 1);
    EXPECT_FALSE(view->captureProblemLine()->isVisible());
    // Two clicks but one pattern, since the failed one gave none.
    EXPECT_EQ(fake.haptics().patterns, QList<platform::HapticPattern>{platform::HapticPattern::alignment});

    // A capture made elsewhere (the walkthrough, a switch) answers an earlier failure as well.
    fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", QStringLiteral("roto"));
    click(view->captureButton());
    ASSERT_TRUE(view->captureProblemLine()->isVisible());
    // Keeps the capture below from falling on the same moment as the last successful one.
    fake.clock().advance(std::chrono::minutes(1));
    fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", userDock);
    ASSERT_TRUE(store().captureDefault());
    EXPECT_FALSE(view->captureProblemLine()->isVisible());
}

// The expected size comes from the same SimulatedDockLayout function, given the preview's real
// width and its two items, so this checks that the view passes its width on, not the formula.
TEST_F(DefaultDockViewTest, PreviewIconsFollowTheWidth) {
    ASSERT_TRUE(store().captureDefault());
    open();
    for (int width : {400, 760, 1200}) {
        view->resize(width, 520);
        // A resize alone does not settle the children; the posted events and the layout must run
        // before the preview's width can be read.
        QCoreApplication::sendPostedEvents();
        view->layout()->activate();
        const qreal regionWidth = view->preview()->width();
        EXPECT_DOUBLE_EQ(view->preview()->iconSize(), SimulatedDockLayout::iconSize(regionWidth, 2)) << width;
    }
}

// The view is not shown through open(), because renderOnBackdrop takes it with its size. The
// callback finishes the preview's animations, so the picture does not depend on how far they had
// got. Nothing is compared with a stored picture: the test fails only if the image cannot be
// saved.
TEST_F(DefaultDockViewTest, Shot) {
    activateSafariMode();
    make();
    view = std::make_unique<DefaultDockView>(*services);
    const QImage image =
        widget_testing::renderOnBackdrop(*view, {760, 520}, [this] { view->preview()->finishAnimations(); });
    const QString path = widget_testing::shotsFolder() + "/default-dock-view.png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(DefaultDockViewTest, TheHeaderRowIsAsTallAsItsGlyph) {
    activateSafariMode();
    open();
    view->layout()->activate();
    // Brings a rectangle from a widget's own coordinates into the view's, so that widgets nested
    // at different depths can be compared.
    const auto top = [&](const QWidget* w, const QRectF& inside) {
        return QRectF(inside.translated(w->mapTo(view.get(), QPoint(0, 0)))).top();
    };
    // Uses the disc and not the widget's rectangle, which also has to hold the glow.
    const QRectF disc = view->glyph()->discRect().translated(view->glyph()->mapTo(view.get(), QPoint(0, 0)));
    // The inset, the glyph's 54 points, the stack's 18, the preview's 111.8 and 18 again: the glow around
    // the glyph takes no room of the row.
    EXPECT_DOUBLE_EQ(disc.top(), 28);
    EXPECT_DOUBLE_EQ(disc.height(), 54);
    // 28 + 54 + 18 = 100, with the glow adding nothing.
    EXPECT_DOUBLE_EQ(top(view->preview(), view->preview()->rect()), 28 + 54 + 18);
    QLabel* first = nullptr;
    // The label is found by how its text begins, so a new wording of that sentence has to be
    // followed here.
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text().startsWith("Al cerrar Quorvane")) first = label;
    ASSERT_NE(first, nullptr);
    // The preview's 111.8 takes 112 whole pixels in the layout, which puts the text at 230.
    EXPECT_DOUBLE_EQ(top(first, first->rect()), 28 + 54 + 18 + 112 + 18);
    // The return button stays centred on the glyph.
    const QRectF button =
        view->returnButton()->capsuleRect().translated(view->returnButton()->mapTo(view.get(), QPoint(0, 0)));
    // Widgets sit on whole pixels, so two centres may differ by half a pixel.
    EXPECT_NEAR(button.center().y(), disc.center().y(), 0.5);
}
