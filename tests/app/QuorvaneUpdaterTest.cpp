/*
 * Checks the updater against a fake update framework, in both directions: what the updater asks of
 * the framework's controller, and how it answers when the framework calls it as a delegate. The
 * framework is placed in the fake platform before start(), which makes the controller and writes a
 * log line. Requests to bring the application forward leave as a signal, which the tests count.
 * The last test leaves the framework out and shows that the same calls then do no harm.
 */
#include "app/QuorvaneUpdater.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using testing_support::FakePlatform;
using testing_support::FakeUpdateFramework;

namespace {

class QuorvaneUpdaterTest : public ::testing::Test {
protected:
    QuorvaneUpdaterTest() {
        auto framework = std::make_unique<FakeUpdateFramework>();
        // The platform takes ownership in the next step, so a plain pointer is kept for the tests;
        // it stays valid as long as m_fake holds the framework.
        m_framework = framework.get();
        m_fake.platform().updates = std::move(framework);
    }

    QStringList& logLines() { return m_fake.log().lines; }

    FakePlatform m_fake;
    FakeUpdateFramework* m_framework;
};

// Joins the lines into one standard string, so that a mismatch is printed as readable text.
std::string str(const QStringList& lines) {
    return lines.join(" / ").toStdString();
}

// Counts the updater's requests to bring the application to the front.
struct ActivationCounter {
    // The connection captures this, so a counter has to stay where it was made and outlive any
    // signal it may receive.
    explicit ActivationCounter(QuorvaneUpdater& updater) {
        QObject::connect(&updater, &QuorvaneUpdater::activateApplicationRequested, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

TEST(QuorvaneUpdater, StartMakesOneStartedControllerAndOneLogLine) {
    // Both defaults are tried because the log line ends in "sí" or "no" according to the
    // controller's setting.
    for (const bool automatic : {true, false}) {
        FakePlatform fake;
        auto framework = std::make_unique<FakeUpdateFramework>();
        FakeUpdateFramework& f = *framework;
        f.automaticByDefault = automatic;
        fake.platform().updates = std::move(framework);

        QuorvaneUpdater updater;
        EXPECT_EQ(updater.controller(), nullptr);
        updater.start();
        // The second call must change nothing: one controller and one log line are expected below.
        updater.start();

        EXPECT_EQ(f.controllersMade, 1) << automatic;
        EXPECT_TRUE(f.startedUpdater) << automatic;
        EXPECT_EQ(f.delegate, &updater) << automatic;
        EXPECT_EQ(updater.controller(), f.controller) << automatic;
        const QString expected = QStringLiteral("Quorvane: actualizaciones, revisa solo ") +
                                 (automatic ? QStringLiteral("sí") : "no");
        EXPECT_EQ(str(fake.log().lines), str({expected}));
    }
}

TEST_F(QuorvaneUpdaterTest, OnlyAFailedUpdateCycleIsLogged) {
    QuorvaneUpdater updater;
    updater.start();
    // Removes the line written by start(), so that the checks below see only what the update
    // cycles add.
    logLines().clear();
    platform::UpdateDelegate& delegate = *m_framework->delegate;

    // An empty optional means the cycle ended without an error, and so nothing is logged.
    delegate.updateCycleFinished(platform::UpdateCheck::updatesInBackground, std::nullopt);
    EXPECT_EQ(str(logLines()), "");

    delegate.updateCycleFinished(platform::UpdateCheck::updates,
                                 QStringLiteral("No se pudo conectar al servidor."));
    EXPECT_EQ(str(logLines()), "Quorvane: actualizaciones: No se pudo conectar al servidor.");
}

TEST_F(QuorvaneUpdaterTest, AnswersTheFrameworksQuestions) {
    QuorvaneUpdater updater;
    updater.start();
    ActivationCounter activations(updater);
    platform::UpdateDelegate& delegate = *m_framework->delegate;

    EXPECT_EQ(delegate.feedURL(), std::nullopt);
    EXPECT_TRUE(delegate.supportsGentleScheduledUpdateReminders());
    delegate.willHandleShowingUpdate(false);
    EXPECT_EQ(activations.count, 0);
    // Only true leads to a request for activation; the call with false above left the count at
    // zero.
    delegate.willHandleShowingUpdate(true);
    EXPECT_EQ(activations.count, 1);
}

TEST_F(QuorvaneUpdaterTest, SettingsReachTheControllerAndACheckActivatesFirst) {
    QuorvaneUpdater updater;
    updater.start();
    auto& controller = *m_framework->controller;
    EXPECT_TRUE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(controller.automatic);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());

    // Starts at -1 to tell "never activated" from "activated before any check", which records 0.
    int checksWhenActivated = -1;
    QObject::connect(&updater, &QuorvaneUpdater::activateApplicationRequested,
                     [&] { checksWhenActivated = controller.checks; });
    updater.checkForUpdates();
    // Zero shows that the signal came before the controller was asked, so the application is
    // already in front when the check begins.
    EXPECT_EQ(checksWhenActivated, 0);
    EXPECT_EQ(controller.checks, 1);
}

TEST(QuorvaneUpdaterWithoutFramework, HasNoControllerAndAChecksOnlyActivates) {
    FakePlatform fake;
    ASSERT_EQ(fake.platform().updates, nullptr);
    QuorvaneUpdater updater;
    ActivationCounter activations(updater);

    updater.start();
    EXPECT_EQ(updater.controller(), nullptr);
    EXPECT_TRUE(fake.log().lines.isEmpty()) << str(fake.log().lines);
    // Without a controller there is nowhere to keep the setting: it reads as off, and turning it
    // on below does not change that.
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    updater.setAutomaticallyChecksForUpdates(true);
    EXPECT_FALSE(updater.automaticallyChecksForUpdates());
    updater.checkForUpdates();
    // The request to come forward is still made, although no check can follow it.
    EXPECT_EQ(activations.count, 1);
}
