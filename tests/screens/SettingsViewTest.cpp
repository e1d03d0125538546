// The settings screen on the fake Mac: its switches follow and drive the store and its button puts the
// saved Default back. What it drives through the shell (the login item, the updater, the walkthrough's
// window) is tested with the shell.
#include "screens/SettingsView.h"
#include "look/QuietButtonStyle.h"
#include "look/Theme.h"
#include "screens/SettingRow.h"
#include "screens/ToggleSwitch.h"
#include "services/UpdateChecks.h"
#include "support/AccessibleTree.h"
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>

using namespace std::chrono_literals;

namespace {

using widget_testing::click;

// The checks where no update framework serves: automatic checks read as off and nothing happens.
class NoUpdateFramework final : public UpdateChecks {
public:
    bool automaticallyChecksForUpdates() const override { return false; }
    void setAutomaticallyChecksForUpdates(bool) override {}
    void checkForUpdates() override {}
};

class SettingsViewTest : public ScreenServicesFixture {
protected:
    // The view goes first, while the updater and the services it was given still exist. Deletions
    // it left for later are then carried out before the base fixture is taken down.
    ~SettingsViewTest() override {
        view.reset();
        flushDeletes();
    }
    // make() has to come first, because the services pointer is dereferenced on the next line.
    // Tests that must look at the view before it is shown build it themselves instead.
    SettingsView& open() {
        make();
        view = std::make_unique<SettingsView>(*services, updater);
        view->setPalette(Theme::darkPalette());
        view->resize(760, 720);
        view->show();
        return *view;
    }
    // The store's file on disk; its presence is used as the sign that a save took place.
    QString stateFile() { return store().folder() + "/estado.json"; }
    // Reads the bundle identifiers from the fake Dock's own tiles, in their order, and not from
    // the store, so it shows what was really written. A tile without that entry yields an empty
    // string and still counts.
    QStringList dockBundleIDs() {
        QStringList ids;
        for (const QVariant& tile : dock->tiles())
            ids << tile.toMap().value("tile-data").toMap().value("bundle-identifier").toString();
        return ids;
    }

    NoUpdateFramework updater;
    std::unique_ptr<SettingsView> view;
};

} // namespace

TEST_F(SettingsViewTest, RowsInOrder) {
    open();
    const QStringList titles{"Al cerrar Quorvane, volver al Default", "Abrir al iniciar sesión",
                             "Actualizaciones", "Ver la bienvenida otra vez", "Restaurar mi Dock original"};
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(view->rows().size(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(view->rows()[i]->title(), titles[i]) << i;
    EXPECT_TRUE(view->versionLabel()->text().startsWith("Quorvane "));
}

TEST_F(SettingsViewTest, StoredRestoreOffTurnsTheSwitchOffOnShowAndSavesAtOnce) {
    store().setRestoreOnQuit(false);
    store().save();
    // Removes the file just written, so that its presence after show() can only come from a new
    // save.
    ASSERT_TRUE(QFile::remove(stateFile()));
    make();
    view = std::make_unique<SettingsView>(*services, updater);
    EXPECT_TRUE(view->restoreOnQuitSwitch()->isChecked()); // made on, as the store is read only on show
    view->show();
    // Showing the screen brings the switch in line with the stored value. The store must still say
    // off afterwards: catching up must not write the switch's earlier on state back.
    EXPECT_FALSE(view->restoreOnQuitSwitch()->isChecked());
    EXPECT_FALSE(store().restoreOnQuit());
    EXPECT_TRUE(QFileInfo::exists(stateFile()));

    click(view->restoreOnQuitSwitch());
    EXPECT_TRUE(store().restoreOnQuit());
    // Saved: a fresh store on the same folder reads it back.
    ModeStore reread(testing_support::storeSystem(fake, services->dock()));
    EXPECT_TRUE(reread.restoreOnQuit());
}

TEST_F(SettingsViewTest, RestaurarFollowsTheSavedDefaultLive) {
    open();
    EXPECT_FALSE(view->restoreButton()->isEnabled());
    ASSERT_TRUE(store().captureDefault());
    // The view stays open between the two checks, so the button has to hear of the capture itself,
    // with no second showing.
    EXPECT_TRUE(view->restoreButton()->isEnabled());
}

TEST_F(SettingsViewTest, RestaurarInTheDefaultWritesTheSavedDefaultWithoutCapturingTheDock) {
    ASSERT_TRUE(store().captureDefault());
    const auto capturedAt = store().defaultCapturedAt();
    // The Dock went wrong while the store thinks it is in the Default.
    dock->setTiles({userDock.at(1)});
    // No active mode means that the Default counts as active. The button must write it all the
    // same, although by the store's account nothing needs to change.
    ASSERT_FALSE(store().activeModeID());
    open();
    const int startsBefore = dock->starts();
    // Moves time on, so that a new capture during the restore would not share the old one's time.
    fake.clock().advance(1min);
    click(view->restoreButton());
    EXPECT_TRUE(services->swerler().isSwerling());
    finishAnimations();
    EXPECT_FALSE(services->swerler().isSwerling());
    // Both apps are back, so the tiles came from the saved Default and not from the Dock as it
    // stood.
    EXPECT_EQ(dockBundleIDs(), (QStringList{"com.apple.mail", "com.apple.Safari"}));
    EXPECT_GT(dock->starts(), startsBefore);
    EXPECT_FALSE(store().activeModeID());
    // Had the faulty Dock been captured on the way, the saved Default would now hold its single
    // tile instead of two.
    EXPECT_EQ(store().defaultCapturedAt(), capturedAt);
    EXPECT_EQ(store().defaultItems().size(), 2);
}

TEST_F(SettingsViewTest, RestaurarWhileAChangeRunsLeavesNoStrayActiveMode) {
    ASSERT_TRUE(store().captureDefault());
    open();
    // The tweak keeps the swerler busy, so the click lands in the middle of a running change.
    // Whatever becomes of the click, the store must end with no active mode.
    services->swerler().applyTweak([] { return true; }, QStringLiteral("Truco"));
    ASSERT_TRUE(services->swerler().isSwerling());
    click(view->restoreButton());
    finishAnimations();
    EXPECT_FALSE(store().activeModeID());
}

TEST_F(SettingsViewTest, Shot) {
    ASSERT_TRUE(store().captureDefault());
    // Set before the view is built, so that the login switch can take it up for the picture.
    make().loginEnabled = true;
    view = std::make_unique<SettingsView>(*services, updater);
    const QImage image = widget_testing::renderOnBackdrop(*view, {760, 640});
    const QString path = widget_testing::shotsFolder() + "/settings-view.png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(SettingsViewTest, ScreenReadersHearEachSwitchByItsRow) {
    open();
    const QList<widget_testing::AccessibleNode> tree = widget_testing::accessibleTree(view.get());
    // The switches have no text of their own and must take the name of their row, while the
    // buttons are heard by their own label. Nodes are looked up by widget, so a right name on the
    // wrong control does not pass.
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    } rows[] = {
        {view->restoreOnQuitSwitch(), QAccessible::CheckBox,
         QStringLiteral("Al cerrar Quorvane, volver al Default")},
        {view->loginItemSwitch(), QAccessible::CheckBox, QString::fromUtf8("Abrir al iniciar sesión")},
        {view->autoUpdatesSwitch(), QAccessible::CheckBox, QStringLiteral("Actualizaciones")},
        {view->checkNowButton(), QAccessible::Button, QStringLiteral("Buscar ahora")},
        {view->restoreButton(), QAccessible::Button, QStringLiteral("Restaurar")},
    };
    for (const auto& row : rows) {
        const widget_testing::AccessibleNode* node = widget_testing::findNode(tree, row.widget);
        ASSERT_TRUE(node) << row.name.toStdString();
        EXPECT_EQ(node->role, row.role) << row.name.toStdString();
        EXPECT_EQ(node->name, row.name);
    }
}

TEST_F(SettingsViewTest, ReturnAndSpaceTurnTheFocusedSwitch) {
    open();
    ToggleSwitch* restore = view->restoreOnQuitSwitch();
    ASSERT_EQ(restore->focusPolicy(), Qt::StrongFocus);
    // The switch starts on, so Return must turn it off and Space on again. Either key having no
    // effect would leave one of the two checks with the wrong value.
    ASSERT_TRUE(store().restoreOnQuit());
    QTest::keyClick(restore, Qt::Key_Return);
    EXPECT_FALSE(store().restoreOnQuit());
    QTest::keyClick(restore, Qt::Key_Space);
    EXPECT_TRUE(store().restoreOnQuit());
}
