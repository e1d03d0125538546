// The settings screen on the shell's services: its switches drive the login item and the updater, and
// its button opens the walkthrough's window.
#include "app/QuorvaneUpdater.h"
#include "look/QuietButtonStyle.h"
#include "look/Theme.h"
#include "screens/SettingsView.h"
#include "screens/ToggleSwitch.h"
#include "support/AppServicesFixture.h"
#include "support/FakeShell.h"
#include "support/WidgetTesting.h"

#include <QTest>

using platform::LoginItemStatus;

namespace {

using widget_testing::click;

// Registration that the desktop's settings keep switched off: it succeeds and leaves approval pending.
class ApprovalPendingLoginItem final : public platform::LoginItem {
public:
    // An empty result means that no error occurred, yet the status is not enabled. A switch that
    // trusted the result instead of the status would wrongly show on.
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
    // Open to the test, which sets it directly to play the user approving the item in the system's
    // settings.
    LoginItemStatus status_ = LoginItemStatus::notRegistered;
    int registerCalls = 0;
    int unregisterCalls = 0;
};

// The updater is a member but is not started here. A test that needs a controller installs the
// framework and calls start() before open(), because the screen reads its switches from them.
class SettingsViewTest : public AppServicesFixture {
protected:
    ~SettingsViewTest() override {
        // The view refers to the updater and the services, so it goes while both still exist;
        // widgets queued for deletion are then cleared as well.
        view.reset();
        flushDeletes();
    }
    SettingsView& open() {
        // Creates the services that the view is built on. Whatever the test changes in the fake
        // beforehand is what the screen first shows.
        make();
        view = std::make_unique<SettingsView>(*services, updater);
        view->setPalette(Theme::darkPalette());
        view->resize(760, 720);
        view->show();
        return *view;
    }

    QuorvaneUpdater updater;
    std::unique_ptr<SettingsView> view;
};

} // namespace

// Each click is one request, and the switch then shows the resulting status: on, off after one
// unregistration, on again after one registration. Success leaves no line about the login item in
// the log.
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
    // The text becomes the registration's error. The status stays as it was, which is why the
    // switch goes back to off.
    fake.loginItem().failure = QStringLiteral("sin permiso");
    open();
    click(view->loginItemSwitch());
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(fake.loginItem().registerCalls, 1);
    // Turning the switch back is done by the program; if that counted as a click, it would call
    // for an unregistration.
    EXPECT_EQ(fake.loginItem().unregisterCalls, 0) << "showing the status is not a request";
    EXPECT_EQ(fake.log().lines.filter("Quorvane: no se pudo cambiar el inicio de sesión: sin permiso").size(),
              1);
}

TEST_F(SettingsViewTest, ARegistrationAwaitingApprovalStaysRegisteredWithTheSwitchOff) {
    auto item = std::make_unique<ApprovalPendingLoginItem>();
    // Taken before the item is moved into the platform, so that the test can still count calls and
    // change the status.
    ApprovalPendingLoginItem& pending = *item;
    fake.platform().loginItem = std::move(item);
    open();
    click(view->loginItemSwitch());
    EXPECT_FALSE(view->loginItemSwitch()->isChecked()) << "not enabled until the user approves it";
    EXPECT_EQ(pending.registerCalls, 1);
    // The switch goes off because the status is not enabled. Treating that as the user's wish
    // would unregister the item and lose the pending approval.
    EXPECT_EQ(pending.unregisterCalls, 0);
    EXPECT_EQ(pending.status(), LoginItemStatus::requiresApproval) << "left for the user to approve";

    // Shown again, the switch follows the status without touching the registration.
    view->hide();
    // Each showing reads the status afresh, which is how a change made outside the application
    // reaches the switch.
    view->show();
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
    EXPECT_EQ(pending.unregisterCalls, 0);
    EXPECT_EQ(pending.status(), LoginItemStatus::requiresApproval);

    // Approved meanwhile: the next showing reads it as on, and only a click by the user unregisters.
    pending.status_ = LoginItemStatus::enabled;
    view->hide();
    view->show();
    EXPECT_TRUE(view->loginItemSwitch()->isChecked());
    // Still the one call from the first click: showing the switch as on must not register the item
    // again.
    EXPECT_EQ(pending.registerCalls, 1);
    click(view->loginItemSwitch());
    EXPECT_EQ(pending.unregisterCalls, 1);
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
}

TEST_F(SettingsViewTest, AStatusThatChangedBeforeTheScreenShowsIsOnlyReflected) {
    fake.loginItem().currentStatus = LoginItemStatus::enabled;
    make();
    // Built without open() so that the status can change between construction and showing. The
    // constructor has already read it as enabled, so the switch has something to correct.
    view = std::make_unique<SettingsView>(*services, updater);
    ASSERT_TRUE(view->loginItemSwitch()->isChecked());
    fake.loginItem().currentStatus = LoginItemStatus::requiresApproval;
    view->show();
    EXPECT_FALSE(view->loginItemSwitch()->isChecked());
    // The switch moves from on to off without any click, so neither request may be made and the
    // status must stay as the system left it.
    EXPECT_EQ(fake.loginItem().unregisterCalls, 0);
    EXPECT_EQ(fake.loginItem().registerCalls, 0);
    EXPECT_EQ(fake.loginItem().currentStatus, LoginItemStatus::requiresApproval);
}

// The updater is never started, so the switch stays usable but cannot hold a new value: after the
// click it reads the updater again and returns to off.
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
    // Has to come after the framework is in place, since start() makes the controller from it, and
    // before open(), so that the switch can read the controller's setting.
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
    // One click gives one activation and one check; without a controller the same click gives the
    // activation alone.
    EXPECT_EQ(f.controller->checks, 1);
}

TEST_F(SettingsViewTest, AbrirOpensTheWalkthroughOnce) {
    open();
    click(view->walkthroughButton());
    QWidget* window = windows().onboardingWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    click(view->walkthroughButton());
    // The same pointer shows that the second click reuses the open window instead of making
    // another.
    EXPECT_EQ(windows().onboardingWindow(), window);
    finishAnimations();
}
