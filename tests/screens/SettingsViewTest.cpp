// The settings screen on the fake Mac: its switches follow and drive the store, the login item and the
// updater; its buttons open the walkthrough and put the saved Default back.
#include "screens/SettingsView.h"
#include "app/QuorvaneUpdater.h"
#include "look/QuietButtonStyle.h"
#include "look/Theme.h"
#include "screens/SettingRow.h"
#include "screens/ToggleSwitch.h"
#include "support/AccessibleTree.h"
#include "support/AppServicesFixture.h"
#include "support/FakeShell.h"
#include "support/WidgetTesting.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>

using namespace std::chrono_literals;
using platform::LoginItemStatus;

namespace {

using widget_testing::click;

// Registration that the desktop's settings keep switched off: it succeeds and leaves approval pending.
class ApprovalPendingLoginItem final : public platform::LoginItem {
public:
    std::optional<QString> registerItem() override {
        ++registerCalls;
        status_ = LoginItemStatus::requiresApproval;
        return std::nullopt;
    }
    std::optional<QString> unregisterItem() override {
        ++unregisterCalls;
        status_ = LoginItemStatus::notRegistered;
        return std::nullopt;
    }
    LoginItemStatus status() const override { return status_; }
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    int registerCalls = 0;
    int unregisterCalls = 0;
};

class SettingsViewTest : public AppServicesFixture {
protected:
    ~SettingsViewTest() override {
        view.reset();
        flushDeletes();
    }
    SettingsView& open() {
        make();
        view = std::make_unique<SettingsView>(*services, updater);
        view->setPalette(Theme::darkPalette());
        view->resize(760, 720);
        view->show();
        return *view;
    }
    QString stateFile() { return store().folder() + "/estado.json"; }
    QStringList dockBundleIDs() {
        QStringList ids;
        for (const QVariant& tile : dock->tiles())
            ids << tile.toMap().value("tile-data").toMap().value("bundle-identifier").toString();
        return ids;
    }

    QuorvaneUpdater updater;
    std::unique_ptr<SettingsView> view;
};

} // namespace

TEST_F(SettingsViewTest, RowsInOrder) {
    open();
    const QStringList titles{"Al cerrar Quorvane, volver al Default", "Abrir al iniciar sesión",
                             "Actualizaciones", "Ver la bienvenida otra vez", "Restaurar mi Dock original"};
    ASSERT_EQ(view->rows().size(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(view->rows()[i]->title(), titles[i]) << i;
    EXPECT_TRUE(view->versionLabel()->text().startsWith("Quorvane "));
}

TEST_F(SettingsViewTest, StoredRestoreOffTurnsTheSwitchOffOnShowAndSavesAtOnce) {
    store().setRestoreOnQuit(false);
    store().save();
    ASSERT_TRUE(QFile::remove(stateFile()));
    make();
    view = std::make_unique<SettingsView>(*services, updater);
    EXPECT_TRUE(view->restoreOnQuitSwitch()->isChecked()); // made on, as the store is read only on show
    view->show();
    EXPECT_FALSE(view->restoreOnQuitSwitch()->isChecked());
    EXPECT_FALSE(store().restoreOnQuit());
    EXPECT_TRUE(QFileInfo::exists(stateFile()));

    click(view->restoreOnQuitSwitch());
    EXPECT_TRUE(store().restoreOnQuit());
    // Saved: a fresh store on the same folder reads it back.
    ModeStore reread;
    EXPECT_TRUE(reread.restoreOnQuit());
}

TEST_F(SettingsViewTest, TheLoginSwitchEndsShowingWhatTheSystemReports) {
    fake.loginItem().currentStatus = LoginItemStatus::enabled;
    open();
    EXPECT_TRUE(view->loginItemSwitch()->isChecked());
    click(view->loginItemSwitch());
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(fake.loginItem().unregisterCalls, 1);
    click(view->loginItemSwitch());
    EXPECT_TRUE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(fake.loginItem().registerCalls, 1);
    EXPECT_TRUE(fake.log().lines.filter("inicio de sesión").isEmpty());
}

TEST_F(SettingsViewTest, AFailedRegistrationIsLoggedOnceAndTheSwitchTurnsBackOff) {
    fake.loginItem().failure = QStringLiteral("sin permiso");
    open();
    click(view->loginItemSwitch());
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(fake.loginItem().registerCalls, 1);
    EXPECT_EQ(fake.loginItem().unregisterCalls, 0) << "showing the status is not a request";
    EXPECT_EQ(fake.log().lines.filter("Quorvane: no se pudo cambiar el inicio de sesión: sin permiso").size(),
              1);
}

TEST_F(SettingsViewTest, ARegistrationAwaitingApprovalStaysRegisteredWithTheSwitchOff) {
    auto item = std::make_unique<ApprovalPendingLoginItem>();
    ApprovalPendingLoginItem& pending = *item;
    fake.platform().loginItem = std::move(item);
    open();
    click(view->loginItemSwitch());
    EXPECT_FALSE(view->loginItemSwitch()->isChecked()) << "not enabled until the user approves it";
    EXPECT_EQ(pending.registerCalls, 1);
    EXPECT_EQ(pending.unregisterCalls, 0);
    EXPECT_EQ(pending.status(), LoginItemStatus::requiresApproval) << "left for the user to approve";

    // Shown again, the switch follows the status without touching the registration.
    view->hide();
    view->show();
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(pending.unregisterCalls, 0);
    EXPECT_EQ(pending.status(), LoginItemStatus::requiresApproval);

    // Approved meanwhile: the next showing reads it as on, and only a click by the user unregisters.
    pending.status_ = LoginItemStatus::enabled;
    view->hide();
    view->show();
    EXPECT_TRUE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(pending.registerCalls, 1);
    click(view->loginItemSwitch());
    EXPECT_EQ(pending.unregisterCalls, 1);
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
}

TEST_F(SettingsViewTest, AStatusThatChangedBeforeTheScreenShowsIsOnlyReflected) {
    fake.loginItem().currentStatus = LoginItemStatus::enabled;
    make();
    view = std::make_unique<SettingsView>(*services, updater);
    ASSERT_TRUE(view->loginItemSwitch()->isChecked());
    fake.loginItem().currentStatus = LoginItemStatus::requiresApproval;
    view->show();
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(fake.loginItem().unregisterCalls, 0);
    EXPECT_EQ(fake.loginItem().registerCalls, 0);
    EXPECT_EQ(fake.loginItem().currentStatus, LoginItemStatus::requiresApproval);
}

TEST_F(SettingsViewTest, WithoutAnUpdateControllerChecksShowOffAndBuscarAhoraOnlyActivates) {
    int activations = 0;
    QObject::connect(&updater, &QuorvaneUpdater::activateApplicationRequested, [&] { ++activations; });
    open();
    EXPECT_FALSE(view->autoUpdatesSwitch()->isChecked());
    EXPECT_TRUE(view->autoUpdatesSwitch()->isEnabled());
    click(view->autoUpdatesSwitch());
    EXPECT_FALSE(view->autoUpdatesSwitch()->isChecked());
    EXPECT_TRUE(view->checkNowButton()->isEnabled());
    click(view->checkNowButton());
    EXPECT_EQ(activations, 1);
}

TEST_F(SettingsViewTest, TheUpdateControllerIsReadAndDriven) {
    auto framework = std::make_unique<testing_support::FakeUpdateFramework>();
    testing_support::FakeUpdateFramework& f = *framework;
    fake.platform().updates = std::move(framework);
    updater.start();
    ASSERT_NE(f.controller, nullptr);
    int activations = 0;
    QObject::connect(&updater, &QuorvaneUpdater::activateApplicationRequested, [&] { ++activations; });
    open();
    EXPECT_TRUE(view->autoUpdatesSwitch()->isChecked());
    click(view->autoUpdatesSwitch());
    EXPECT_FALSE(f.controller->automatic);
    EXPECT_FALSE(view->autoUpdatesSwitch()->isChecked());
    click(view->checkNowButton());
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(f.controller->checks, 1);
}

TEST_F(SettingsViewTest, AbrirOpensTheWalkthroughOnce) {
    open();
    click(view->walkthroughButton());
    QWidget* window = windows().onboardingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    click(view->walkthroughButton());
    EXPECT_EQ(windows().onboardingWindow(), window);
    finishAnimations();
}

TEST_F(SettingsViewTest, RestaurarFollowsTheSavedDefaultLive) {
    open();
    EXPECT_FALSE(view->restoreButton()->isEnabled());
    ASSERT_TRUE(store().captureDefault());
    EXPECT_TRUE(view->restoreButton()->isEnabled());
}

TEST_F(SettingsViewTest, RestaurarInTheDefaultWritesTheSavedDefaultWithoutCapturingTheDock) {
    ASSERT_TRUE(store().captureDefault());
    const auto capturedAt = store().defaultCapturedAt();
    // The Dock went wrong while the store thinks it is in the Default.
    dock->setTiles({userDock.at(1)});
    ASSERT_FALSE(store().activeModeID());
    open();
    const int startsBefore = dock->starts();
    fake.clock().advance(1min);
    click(view->restoreButton());
    EXPECT_TRUE(services->swerler().isSwerling());
    finishAnimations();
    EXPECT_FALSE(services->swerler().isSwerling());
    EXPECT_EQ(dockBundleIDs(), (QStringList{"com.apple.mail", "com.apple.Safari"}));
    EXPECT_GT(dock->starts(), startsBefore);
    EXPECT_FALSE(store().activeModeID());
    EXPECT_EQ(store().defaultCapturedAt(), capturedAt);
    EXPECT_EQ(store().defaultItems().size(), 2);
}

TEST_F(SettingsViewTest, RestaurarWhileAChangeRunsLeavesNoStrayActiveMode) {
    ASSERT_TRUE(store().captureDefault());
    open();
    services->swerler().applyTweak([] { return true; }, QStringLiteral("Truco"));
    ASSERT_TRUE(services->swerler().isSwerling());
    click(view->restoreButton());
    finishAnimations();
    EXPECT_FALSE(store().activeModeID());
}

TEST_F(SettingsViewTest, Shot) {
    ASSERT_TRUE(store().captureDefault());
    fake.loginItem().currentStatus = LoginItemStatus::enabled;
    make();
    view = std::make_unique<SettingsView>(*services, updater);
    const QImage image = widget_testing::renderOnBackdrop(*view, {760, 640});
    const QString path = widget_testing::shotsFolder() + "/settings-view.png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
}

TEST_F(SettingsViewTest, ScreenReadersHearEachSwitchByItsRow) {
    open();
    const QList<widget_testing::AccessibleNode> tree = widget_testing::accessibleTree(view.get());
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
    ASSERT_TRUE(store().restoreOnQuit());
    QTest::keyClick(restore, Qt::Key_Return);
    EXPECT_FALSE(store().restoreOnQuit());
    QTest::keyClick(restore, Qt::Key_Space);
    EXPECT_TRUE(store().restoreOnQuit());
}
