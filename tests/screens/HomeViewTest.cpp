// The home screen on the shared services: its tiles follow the store, a tile switches in a task of its
// own, the new-mode tile opens the new mode, the cards and buttons lead on; and shots of three states.
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"

#include "look/BrandBackdrop.h"
#include "look/FocusRing.h"
#include "look/Theme.h"
#include "screens/FloatingAppIcon.h"
#include "screens/GlanceCard.h"
#include "screens/HomeModeTile.h"
#include "screens/HomeView.h"
#include "screens/VersionLine.h"
#include "services/EditorNavigation.h"
#include "support/EventLoop.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using platform::HapticPattern;

namespace {

// Views are locals of a test body, so they are destroyed before the navigation object they were
// given, which lives as long as the fixture.
class HomeViewTest : public ScreenServicesFixture {
protected:
    // Runs queued work without moving the fake clock. Work taken from the queue may queue more in
    // its turn, so there are three passes, not one.
    static void startPending() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Lists the titles in the order modeTiles() gives, so one comparison checks both which tiles
    // exist and where they stand.
    static QStringList titles(const HomeView& view) {
        QStringList list;
        for (const HomeModeTile* tile : view.modeTiles())
            list.append(tile->content().title);
        return list;
    }
    // Makes a mode with exactly one app, which is what gives its tile the subtitle "1 apps". The
    // result is a copy: its id stays good for lookups, but later changes in the store do not show
    // in it.
    DockMode safariMode(const QString& name) {
        return store().createMode(name, {app("com.apple.Safari", "Safari", safariPath)});
    }

    EditorNavigation navigation;
};

} // namespace

TEST_F(HomeViewTest, TilesFollowTheStoreAndKeepTheirWidgets) {
    HomeView view(make(), navigation);
    EXPECT_EQ(titles(view), QStringList{"Default"});
    ASSERT_TRUE(view.newModeTile());

    const DockMode work = safariMode("Trabajo");
    const DockMode home = safariMode("Casa");
    EXPECT_EQ(titles(view), (QStringList{"Default", "Trabajo", "Casa"}));
    HomeModeTile* homeTile = view.tile(home.id);
    ASSERT_TRUE(homeTile);
    // The Default takes no number: Casa is the second of the store's modes, though its tile is the
    // third.
    EXPECT_EQ(homeTile->content().shortcut, "2");
    EXPECT_EQ(homeTile->content().subtitle, "1 apps");

    // The indices count the store's modes, without the Default's tile. Index 1 is Casa, and moving
    // it to 0 turns Trabajo, Casa into Casa, Trabajo, so its shortcut goes from 2 to 1.
    store().moveModes({1}, 0);
    EXPECT_EQ(titles(view), (QStringList{"Default", "Casa", "Trabajo"}));
    // This compares pointers: the same widget must have moved, not an equal one made in its place.
    EXPECT_EQ(view.tile(home.id), homeTile) << "a moved mode keeps its tile";
    EXPECT_EQ(homeTile->content().shortcut, "1");

    store().setActiveModeID(work.id);
    EXPECT_TRUE(view.tile(work.id)->content().active);
    // A missing id stands for the Default, both when asking for a tile and when reading the
    // store's active mode.
    EXPECT_FALSE(view.tile(std::nullopt)->content().active);

    store().deleteMode(work.id);
    EXPECT_EQ(titles(view), (QStringList{"Default", "Casa"}));
    EXPECT_FALSE(view.tile(work.id));
    // Deleting the active mode does not hand the mark to the Default: the loop takes in the
    // Default's tile too, and none may be active.
    for (const HomeModeTile* tile : view.modeTiles())
        EXPECT_FALSE(tile->content().active)
            << tile->content().title.toStdString() << ": the active mode is gone";
    // The card leaves the Default out of its count. Two tiles remain, but the value is 1, and the
    // label takes the singular.
    EXPECT_EQ(view.glanceCards().at(1)->value(), "1");
    EXPECT_EQ(view.glanceCards().at(1)->label(), "modo");
}

TEST_F(HomeViewTest, ATileSwitchesInATaskOfItsOwnAndEveryTileWaitsForIt) {
    ASSERT_TRUE(store().captureDefault());
    const DockMode web = safariMode("Web");
    HomeView view(make(), navigation);

    view.tile(web.id)->click();
    // The tick comes within the click itself, while the switch is still waiting in the event
    // queue. Running events before these two checks would hide that order.
    EXPECT_EQ(fake.haptics().patterns, QList{HapticPattern::alignment});
    EXPECT_FALSE(make().swerler().isSwerling()) << "the click returns before the switch starts";
    startPending();
    ASSERT_TRUE(make().swerler().isSwerling());
    // The wait covers the tile that was clicked, the others and the Default alike, so no second
    // switch can be started from the grid.
    for (const HomeModeTile* tile : view.modeTiles()) {
        EXPECT_FALSE(tile->isEnabled()) << tile->content().title.toStdString();
        EXPECT_TRUE(tile->content().busy) << tile->content().title.toStdString();
    }

    // While it runs, another tile does nothing at all.
    view.tile(std::nullopt)->click();
    startPending();
    // The one tick counted here belongs to the first click. A second would mean that the Default's
    // tile had taken the click while disabled.
    EXPECT_EQ(fake.haptics().patterns.count(HapticPattern::alignment), 1) << "a disabled tile gives no tick";

    // Carries the running switch to its end. The new active mode and the enabled tile are checked
    // after this, as the tiles are held for as long as the switch runs.
    finishAnimations();
    EXPECT_FALSE(make().swerler().isSwerling());
    EXPECT_EQ(store().activeModeID(), web.id);
    EXPECT_TRUE(view.tile(web.id)->content().active);
    EXPECT_TRUE(view.tile(web.id)->isEnabled());
    EXPECT_EQ(navigation.section(), EditorSection::home()) << "a switch does not navigate";
}

TEST_F(HomeViewTest, ANewScreenShowsTheActiveLayoutWithoutAnimatingToIt) {
    const DockMode web = safariMode("Web");
    store().setActiveModeID(web.id);
    HomeView view(make(), navigation);
    // Neither the clock nor the event loop has moved since the view was made, so the borders must
    // have their final widths from the start: 0 for the inactive Default and 1.6 for the active
    // mode. A border still growing would give a value in between.
    EXPECT_DOUBLE_EQ(view.tile(std::nullopt)->look().borderWidth, 0);
    EXPECT_DOUBLE_EQ(view.tile(web.id)->look().borderWidth, 1.6);
}

TEST_F(HomeViewTest, TheActiveTileStartsNoSwitch) {
    HomeView view(make(), navigation);
    // No mode has been made active, so the Default is the active one and its tile asks for what is
    // already there. Events still run afterwards, to catch a switch that was merely queued.
    view.tile(std::nullopt)->click();
    startPending();
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
    EXPECT_FALSE(make().swerler().isSwerling());
}

TEST_F(HomeViewTest, TheNewModeTileCreatesTheNextModeAndOpensIt) {
    // Three modes exist beforehand, so the one made by the tile must be numbered 4.
    for (int i = 0; i < 3; ++i)
        store().createMode();
    HomeView view(make(), navigation);
    view.newModeTile()->click();
    ASSERT_EQ(store().modes().size(), 4);
    const DockMode created = store().modes().last();
    EXPECT_EQ(created.name, "Modo 4");
    EXPECT_TRUE(created.items.isEmpty());
    EXPECT_EQ(fake.haptics().patterns, QList{HapticPattern::alignment});
    // The mode and its tile are there as soon as click() returns. The section is checked after the
    // event passes, since navigation may come later than the click.
    EXPECT_EQ(view.tile(created.id)->content().title, "Modo 4");
    startPending();
    EXPECT_EQ(navigation.section(), EditorSection::mode(created.id));
}

TEST_F(HomeViewTest, CardsAndButtonsLeadToTheirSections) {
    const DockMode first = safariMode("Trabajo");
    const DockMode second = safariMode("Casa");
    // The second mode is made active so that the first two cards have different targets: the apps
    // card opens the active mode, the modes card the first in the list. With the first mode
    // active, a mix-up of the two would go unnoticed.
    store().setActiveModeID(second.id);
    HomeView view(make(), navigation);
    struct Row {
        const char* name;
        QAbstractButton* button;
        EditorSection section;
    };
    const QList<Row> rows{
        {"apps card", view.glanceCards().at(0), EditorSection::mode(second.id)},
        {"modes card", view.glanceCards().at(1), EditorSection::mode(first.id)},
        {"key card", view.glanceCards().at(2), EditorSection::home()},
        {"tricks card", view.glanceCards().at(3), EditorSection::tweaks()},
        {"Ajustes", qobject_cast<QAbstractButton*>(view.settingsButton()), EditorSection::settings()},
    };
    for (const Row& row : rows) {
        // Each row starts from home, so that a section left by the row before cannot pass for this
        // row's result. The key card needs it most: it is expected to stay at home, right after a
        // card that opened a mode.
        navigation.setSection(EditorSection::home());
        // The cast of the settings button gives null if it is no button, so the pointer is checked
        // before the click.
        ASSERT_TRUE(row.button) << row.name;
        row.button->click();
        startPending();
        EXPECT_EQ(navigation.section(), row.section) << row.name;
    }
    EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << "the cards give no feedback of their own";
}

TEST_F(HomeViewTest, TheSummaryCardsOfARowShareTheTallestCardsHeight) {
    HomeView view(make(), navigation);
    // The home screen's share of the smallest editor window, beside the sidebar.
    view.resize(900 - 268, 620);
    view.show();
    QCoreApplication::sendPostedEvents();
    // Handling one layout request can post another for a parent or child, so the requests are
    // delivered in three rounds before any geometry is read.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QList<GlanceCard*>& cards = view.glanceCards();
    ASSERT_EQ(cards.size(), 4);
    // The starting values lie outside the expected line counts, so the first card replaces both.
    qsizetype fewest = 99, most = 0;
    int tallest = 0;
    for (const GlanceCard* card : cards) {
        fewest = std::min(fewest, card->labelLines().size());
        most = std::max(most, card->labelLines().size());
        tallest = std::max(tallest, card->heightForWidth(card->width()));
    }
    // A precondition of the test: if all labels had the same number of lines, equal heights would
    // come about by themselves and prove nothing.
    ASSERT_LT(fewest, most) << "some labels wrap at this width and some do not";
    for (const GlanceCard* card : cards) {
        // Positions are taken in the view's coordinates, so they can be compared whatever parent a
        // card has. Equal tops show that the four cards stand in one row, and the common height
        // must be what the tallest card asks for at its width.
        const QRect at(card->mapTo(&view, QPoint(0, 0)), card->size());
        EXPECT_EQ(at.top(), QRect(cards.first()->mapTo(&view, QPoint(0, 0)), QSize()).top())
            << card->label().toStdString();
        EXPECT_EQ(at.height(), tallest) << card->label().toStdString();
    }
    view.setPalette(Theme::darkPalette());
    widget_testing::settle(view);
    const QImage image = widget_testing::render(view, 1, QColor(24, 20, 36));
    ASSERT_TRUE(image.save(widget_testing::shotsFolder() + "/home-900x620.png"));
}

TEST_F(HomeViewTest, WalkthroughButtonOpensTheWalkthrough) {
    HomeView view(make(), navigation);
    auto* button = qobject_cast<QAbstractButton*>(view.onboardingButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->text(), "Ver la bienvenida");
    // Building the view must not open the walkthrough by itself; the one open counted below then
    // comes from the click.
    EXPECT_EQ(windows().onboardingOpens, 0);
    button->click();
    startPending();
    EXPECT_EQ(windows().onboardingOpens, 1);
}

TEST_F(HomeViewTest, AppsCardCountsTheCatalogueOnceItHasLoaded) {
    HomeView view(make(), navigation);
    EXPECT_EQ(view.glanceCards().at(0)->value(), "0");
    // Loading finishes through the event loop, so the test waits for the two apps to arrive. The
    // same view must then show 2 without being rebuilt.
    make().catalog().load();
    ASSERT_TRUE(testing_support::runEventsUntil([&] { return make().catalog().apps().size() == 2; }));
    EXPECT_EQ(view.glanceCards().at(0)->value(), "2");
}

TEST_F(HomeViewTest, TheHeroComesInOnceAMomentAfterTheFirstShowing) {
    HomeView view(make(), navigation);
    view.resize(1000, 800);
    EXPECT_EQ(view.appearProgress(), 0);
    view.show();
    // The two steps bracket the delay: at 49 ms the entrance must not have begun, and 1 ms more
    // makes the full 50. Events run after each step so that a wait that is due can resume.
    fake.clock().advance(49ms);
    startPending();
    EXPECT_EQ(view.appearProgress(), 0) << "the entrance waits 0.05 s";
    fake.clock().advance(1ms);
    startPending();
    widget_testing::settle(view);
    EXPECT_EQ(view.appearProgress(), 1);
    view.hide();
    view.show();
    EXPECT_EQ(view.appearProgress(), 1) << "nothing sets it back";
}

TEST_F(HomeViewTest, AScreenGoneBeforeItsEntranceLeavesNothingBehind) {
    // Other services may already sleep on the same clock, so the test compares with this count and
    // not with zero.
    const std::size_t before = fake.clock().sleepers();
    {
        HomeView view(make(), navigation);
        view.show();
        ASSERT_GT(fake.clock().sleepers(), before);
    }
    // The entrance's wait went with the screen (the program quitting), not left asleep on the clock.
    EXPECT_EQ(fake.clock().sleepers(), before);
    // Goes past the 50 ms of the entrance. A wait left behind would wake now and reach for a view
    // that no longer exists.
    fake.clock().advance(100ms);
    startPending();
}

TEST_F(HomeViewTest, FooterShowsTheVersionLine) {
    // The version belongs to the whole process, so the value found here is put back at the end for
    // the tests that follow.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion("");
    {
        HomeView view(make(), navigation);
        // With no version, the spaces on both sides of its place remain, hence the two in a row
        // before the dot.
        EXPECT_EQ(view.versionText(), "Quorvane  · Hecho por " + VersionLine::credit);
    }
    QCoreApplication::setApplicationVersion("3.2");
    {
        HomeView view(make(), navigation);
        EXPECT_EQ(view.versionText(), "Quorvane 3.2 · Hecho por " + VersionLine::credit);
    }
    QCoreApplication::setApplicationVersion(saved);
}

namespace {

// The screen as the editor shows it: on the brand backdrop in the dark palette.
class Stage : public QWidget {
public:
    // The backdrop is created before the view, and later siblings are drawn above earlier ones, so
    // it lies behind. Both are placed by hand with no layout: they match the size set here and
    // would not follow a later resize. As children of the stage, both are deleted with it.
    Stage(ScreenServices& services, EditorNavigation& navigation) {
        setPalette(Theme::darkPalette());
        resize(1100, 940);
        m_backdrop = new BrandBackdrop(this);
        m_backdrop->setGeometry(rect());
        view = new HomeView(services, navigation, this);
        view->setGeometry(rect());
    }
    HomeView* view;

private:
    BrandBackdrop* m_backdrop;
};

// The 60 ms step carries a newly shown screen past the 50 ms wait of its entrance, and settling
// then completes the motion before the picture is taken. An already visible stage can be passed
// again for another shot. A failed assertion here ends this function, not the calling test.
void shoot(Stage& stage, testing_support::FakePlatform& fake, const QString& name) {
    stage.show();
    fake.clock().advance(60ms);
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    widget_testing::settle(stage);
    const QImage image = widget_testing::render(stage, 1.5);
    ASSERT_TRUE(image.save(widget_testing::shotsFolder() + "/" + name));
}

} // namespace

TEST_F(HomeViewTest, Shots) {
    QCoreApplication::setApplicationVersion("0.1.0");
    {
        Stage stage(make(), navigation);
        shoot(stage, fake, "home-no-modes.png");
        EXPECT_EQ(stage.view->modeTiles().size(), 1);
    }
    ASSERT_TRUE(store().captureDefault());
    QList<DockItem> many;
    // Four rounds of two apps give this mode eight icons, against two in Developer and one in
    // Casa.
    for (int i = 0; i < 4; ++i) {
        many.append(app("com.apple.Safari", "Safari", safariPath));
        many.append(app("com.apple.mail", "Mail", mailPath));
    }
    store().createMode(QString("Trabajo"), many);
    const DockMode dev =
        store().createMode(QString("Developer"), {app("com.apple.mail", "Mail", mailPath),
                                                  app("com.apple.Safari", "Safari", safariPath)});
    // The edited copy keeps its id, so dev.id still names the mode when it is made active and
    // looked up below.
    DockMode devTinted = dev;
    devTinted.tint = ModeTint::lagoon;
    devTinted.symbol = "chevron.left.forwardslash.chevron.right";
    store().updateMode(devTinted);
    safariMode("Casa");
    store().setActiveModeID(dev.id);
    // Puts the last switch 192 seconds, or 3 min 12 s, before the fake clock's present, so the
    // time shown does not depend on the real one.
    store().setLastSwerlAt(fake.clock().wallNow().addSecs(-192));
    {
        Stage stage(make(), navigation);
        shoot(stage, fake, "home-three-modes.png");
        ASSERT_TRUE(stage.view->tile(dev.id)->content().active);

        // Under the pointer: a mode tile lifts with its arch, the new-mode badge turns, a card lifts.
        HomeModeTile* work = stage.view->modeTiles().at(1);
        widget_testing::enter(*work);
        widget_testing::enter(*stage.view->newModeTile());
        widget_testing::enter(*stage.view->glanceCards().at(1));
        widget_testing::settle(stage);
        // The arch is brought to its end by a call of its own after settling, here and again once
        // the pointer has left.
        work->finishArch();
        shoot(stage, fake, "home-hover.png");
        widget_testing::leave(*work);
        widget_testing::leave(*stage.view->newModeTile());
        widget_testing::leave(*stage.view->glanceCards().at(1));
        widget_testing::settle(stage);
        work->finishArch();

        // Developer is the active mode, so a click on the Default does start a switch, and the
        // shot catches the tiles while they wait.
        stage.view->tile(std::nullopt)->click();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        ASSERT_TRUE(make().swerler().isSwerling());
        shoot(stage, fake, "home-busy.png");
        finishAnimations();
    }
    QCoreApplication::setApplicationVersion("");
}

TEST_F(HomeViewTest, TheGridIsReadAndWalkedInTheOrderItIsDrawn) {
    HomeView view(make(), navigation);
    safariMode("Trabajo");
    safariMode("Casa");
    view.resize(900, 700);
    view.show();
    view.activateWindow();
    // Qt reports a focus widget for the active window, so the Tab and arrow checks below depend on
    // this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QWidget* grid = view.newModeTile()->parentWidget();

    // The new-mode tile was made before the modes' tiles, but it is drawn, read and reached last.
    QStringList read;
    QAccessibleInterface* cells = QAccessible::queryAccessibleInterface(grid);
    for (int i = 0; i < cells->childCount(); ++i)
        read.append(cells->child(i)->text(QAccessible::Name));
    // The spoken name carries more than the title: the active tile adds its state, the others
    // their number of apps.
    EXPECT_EQ(read, (QStringList{"Default, activo", "Trabajo, 1 apps", "Casa, 1 apps", "Nuevo modo"}));

    QList<QWidget*> drawn;
    for (HomeModeTile* tile : view.modeTiles())
        drawn.append(tile);
    drawn.append(view.newModeTile());
    drawn.first()->setFocus(Qt::TabFocusReason);
    // The key goes to whichever widget has the focus, so this follows the real Tab chain: Default,
    // Trabajo, Casa, then the new-mode tile at index 3.
    for (qsizetype i = 1; i < drawn.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), drawn[i]) << i;
    }

    // The arrows go by place: the grid holds three columns at this width.
    ASSERT_EQ(drawn[3]->x(), drawn[0]->x());
    QTest::keyClick(drawn[0], Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), drawn[3]);
    QTest::keyClick(drawn[3], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), drawn[3]) << "nothing beside the last tile";
    QTest::keyClick(drawn[3], Qt::Key_Up);
    // Up has brought the focus back to the first tile, so Right now leads to the second, and
    // having come by key it must show its focus ring.
    QTest::keyClick(drawn[0], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), drawn[1]);
    EXPECT_TRUE(FocusRing::isShown(*drawn[1]));
}
