/*
 * Drives the walkthrough's model on a fake Mac and checks what each call does to the step, the
 * stored Default, the haptic log and the finish callback. Tests write tiles into the fake Dock's
 * preferences, call the model, then read the result from the ModeStore or from its state file.
 * Models made within one test share that store, so what one of them saves is what the next one
 * finds. They share the haptic log as well, which is why a model brought to a later step is handed
 * over with the log emptied.
 */
#include "onboarding/OnboardingModel.h"

#include "engine/AppCatalog.h"
#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/SwerlController.h"
#include "platform/PropertyList.h"
#include "support/EventLoop.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"
#include "support/FakeScreenServices.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using platform::HapticPattern;
using testing_support::FakePlatform;

namespace {

// The order of the fields matters: the services are built on the fake platform, and the store and
// catalogue are a pointer and a reference into the services. Moving one above what it depends on
// would use it before it is constructed.
class OnboardingModelTest : public ::testing::Test {
protected:
    // What the running Dock lists: one application tile per bundle identifier.
    void setDock(const QStringList& bundleIDs) {
        // Replaces the whole tile list, so a second call stands for a Dock that has changed since.
        // The identifier also serves as file name and label; no bundle is created on disk.
        QVariantList tiles;
        for (const QString& id : bundleIDs)
            tiles.append(
                testing_support::fileTile(fake.paths().resolve("/Applications/" + id + ".app"), id, id));
        fake.store(DockEngine::dockDomain()).values.insert(QStringLiteral("persistent-apps"), tiles);
    }
    // An item without a bundle identifier yields an empty string instead of being skipped, so the
    // list keeps the Default's length and order.
    QStringList defaultIDs() const {
        QStringList ids;
        for (const DockItem& item : store->defaultItems())
            ids.append(item.bundleID.value_or(QString()));
        return ids;
    }
    // Reads the file rather than the store in memory, so it shows what has really been written. A
    // file that cannot be opened gives nullopt.
    std::optional<ModeStore::Snapshot> savedState() const {
        QFile file(store->stateFilePath());
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        return ModeStore::Snapshot::fromJson(file.readAll());
    }
    // A reference to the live log, so that clearing it here clears what the model's services write
    // to.
    QList<HapticPattern>& haptics() { return fake.haptics().patterns; }

    // A model on `step`, reached through next(), with the haptics of the way there forgotten.
    std::unique_ptr<OnboardingModel> modelAt(OnboardingStep step) {
        auto model = std::make_unique<OnboardingModel>(*services);
        // A new model starts at the intro, so asking for the intro makes no call. From the last
        // page next() no longer changes the step; the loop ends because every step lies on the way
        // there.
        while (model->step() != step)
            model->next();
        haptics().clear();
        return model;
    }

    FakePlatform fake;
    // The services on the fake Mac, without a switch display.
    std::unique_ptr<testing_support::FakeScreenServices> services =
        std::make_unique<testing_support::FakeScreenServices>(fake.platform());
    ModeStore* store = &services->store();
    AppCatalog& catalog = services->catalog();
};

TEST_F(OnboardingModelTest, StartsAtTheIntroKnowingWhetherADefaultIsSaved) {
    OnboardingModel fresh(*services);
    EXPECT_EQ(fresh.step(), OnboardingStep::intro);
    EXPECT_FALSE(fresh.defaultCaptured());
    EXPECT_FALSE(fresh.examplesCreated());
    fresh.onFinish()(true); // the initial callback does nothing

    // The capture reads the Dock as it is at that moment, so the tiles have to be in place first.
    setDock({"com.apple.mail"});
    store->captureDefault();
    // A model built after the capture finds the saved Default, yet it still begins at the intro.
    OnboardingModel again(*services);
    EXPECT_TRUE(again.defaultCaptured());
    EXPECT_EQ(again.step(), OnboardingStep::intro);
}

TEST_F(OnboardingModelTest, NextWalksThePagesInOrderAndEndsFromTheLast) {
    OnboardingModel model(*services);
    QList<bool> finished;
    model.setOnFinish([&](bool openEditor) { finished.append(openEditor); });
    int stepSignals = 0;
    QObject::connect(&model, &OnboardingModel::stepChanged, [&] { ++stepSignals; });

    // The intro is left out because the model already stands there; the first next() leads to
    // yourDock.
    const OnboardingStep expected[] = {OnboardingStep::yourDock, OnboardingStep::modes,
                                       OnboardingStep::menuBar, OnboardingStep::tweaks,
                                       OnboardingStep::ready};
    // Counts the calls so far and is also the expected number of haptics and of signals: after the
    // third call the step is menuBar, with three of each.
    int index = 0;
    for (const OnboardingStep step : expected) {
        model.next();
        ++index;
        EXPECT_EQ(model.step(), step) << "after next() " << index;
        EXPECT_EQ(haptics().size(), index) << "after next() " << index;
        EXPECT_EQ(stepSignals, index) << "after next() " << index;
        EXPECT_TRUE(finished.isEmpty()) << "after next() " << index;
    }
    EXPECT_EQ(haptics(), QList<HapticPattern>(5, HapticPattern::alignment));

    // The sixth call has no page to go to. It runs the callback with true, the request to open the
    // editor, and leaves step, haptics and signal count as they were.
    model.next();
    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_EQ(model.step(), OnboardingStep::ready);
    EXPECT_EQ(haptics().size(), 5) << "ending gives no feedback";
    EXPECT_EQ(stepSignals, 5);
}

// The first two rows are the floor: from yourDock, as from the intro, back() stays put and emits
// no signal. The other rows go down by one page.
TEST_F(OnboardingModelTest, BackNeverReachesTheIntro) {
    struct Row {
        OnboardingStep from, to;
    } rows[] = {
        {OnboardingStep::intro, OnboardingStep::intro},
        {OnboardingStep::yourDock, OnboardingStep::yourDock},
        {OnboardingStep::modes, OnboardingStep::yourDock},
        {OnboardingStep::menuBar, OnboardingStep::modes},
        {OnboardingStep::tweaks, OnboardingStep::menuBar},
        {OnboardingStep::ready, OnboardingStep::tweaks},
    };
    for (const Row& row : rows) {
        // Each row gets a model of its own, and the signal is connected after the walk there, so
        // the counter sees back() alone.
        auto model = modelAt(row.from);
        int stepSignals = 0;
        QObject::connect(model.get(), &OnboardingModel::stepChanged, [&] { ++stepSignals; });
        model->back();
        EXPECT_EQ(model->step(), row.to) << "from " << static_cast<int>(row.from);
        // A signal is due only when the step really changes: tweaks to menuBar gives one, yourDock
        // to yourDock none.
        EXPECT_EQ(stepSignals, row.from == row.to ? 0 : 1) << "from " << static_cast<int>(row.from);
        EXPECT_TRUE(haptics().isEmpty()) << "from " << static_cast<int>(row.from);
    }
}

TEST_F(OnboardingModelTest, CaptureDefaultCapturesOnEveryCall) {
    auto model = modelAt(OnboardingStep::yourDock);
    int capturedSignals = 0;
    QObject::connect(model.get(), &OnboardingModel::defaultCapturedChanged, [&] { ++capturedSignals; });

    setDock({"com.apple.mail", "com.apple.Safari"});
    model->captureDefault();
    EXPECT_TRUE(model->defaultCaptured());
    EXPECT_EQ(defaultIDs(), (QStringList{"com.apple.mail", "com.apple.Safari"}));

    // The Dock differs between the two calls, so a second call that did nothing would leave Mail
    // and Safari in the Default.
    setDock({"com.apple.Notes"});
    model->captureDefault();
    EXPECT_EQ(defaultIDs(), QStringList{"com.apple.Notes"})
        << "the Default follows the Dock of the second call";
    EXPECT_TRUE(model->defaultCaptured());
    // The signal reports a change of the flag, not a capture, while the haptic below comes with
    // both captures.
    EXPECT_EQ(capturedSignals, 1) << "the flag was already set the second time";
    EXPECT_EQ(haptics(), (QList<HapticPattern>{HapticPattern::levelChange, HapticPattern::levelChange}));
}

TEST_F(OnboardingModelTest, AnUnreadableDockIsNotShownAsSavedAndGivesNoFeedback) {
    auto model = modelAt(OnboardingStep::yourDock);
    int failedSignals = 0;
    QObject::connect(model.get(), &OnboardingModel::captureFailedChanged, [&] { ++failedSignals; });
    EXPECT_FALSE(model->captureFailed());
    // A string where a list of tiles belongs is what makes the Dock unreadable here.
    fake.store(DockEngine::dockDomain())
        .values.insert(QStringLiteral("persistent-apps"), QStringLiteral("broken"));
    model->captureDefault();
    EXPECT_FALSE(model->defaultCaptured());
    EXPECT_TRUE(model->captureFailed());
    EXPECT_TRUE(store->defaultTiles().isEmpty());
    EXPECT_TRUE(haptics().isEmpty()) << "a failure is not felt as a success";
    model->captureDefault();
    EXPECT_EQ(failedSignals, 1) << "failing again changes nothing";

    setDock({"com.apple.mail"});
    model->captureDefault();
    EXPECT_TRUE(model->defaultCaptured());
    EXPECT_FALSE(model->captureFailed());
    // The first signal came with the flag turning on at the first failure, the second with it
    // turning off at this success; the repeated failure in between added none.
    EXPECT_EQ(failedSignals, 2);
    EXPECT_EQ(haptics(), QList<HapticPattern>{HapticPattern::levelChange});
}

TEST_F(OnboardingModelTest, NoCaptureWhileTheControllerRuns) {
    setDock({"com.apple.mail"});
    auto model = modelAt(OnboardingStep::yourDock);
    // The tweak does nothing but report success; it is there to set the controller running.
    services->swerler().applyTweak([] { return true; }, QStringLiteral("Truco"));
    ASSERT_TRUE(services->swerler().isSwerling());
    model->captureDefault();
    EXPECT_FALSE(model->defaultCaptured());
    // A capture refused during a change is not a failure: neither flag moves, and nothing is
    // stored or felt.
    EXPECT_FALSE(model->captureFailed());
    EXPECT_TRUE(store->defaultTiles().isEmpty());
    EXPECT_TRUE(haptics().isEmpty());

    // Virtual time carries the controller to its end, after which the same call on the same model
    // captures.
    fake.clock().runAll(std::chrono::seconds(30));
    ASSERT_FALSE(services->swerler().isSwerling());
    model->captureDefault();
    EXPECT_TRUE(model->defaultCaptured());
    EXPECT_EQ(defaultIDs(), QStringList{"com.apple.mail"});
}

TEST_F(OnboardingModelTest, CreateExamplesSeedsAnEmptyStoreOnly) {
    // The catalogue finds applications by their bundles, so each one needs a real folder with an
    // Info.plist on the fake disk.
    for (const auto& [id, name] :
         {std::pair{"com.apple.Safari", "Safari"}, {"com.apple.dt.Xcode", "Xcode"}}) {
        const QString bundle = fake.paths().resolve(QStringLiteral("/Applications/%1.app").arg(name));
        ASSERT_TRUE(QDir().mkpath(bundle + "/Contents"));
        QFile info(bundle + "/Contents/Info.plist");
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(
            platform::PropertyList::encodeXml(QVariantMap{{"CFBundleIdentifier", id}, {"CFBundleName", name}})
                .value());
    }
    // The scan finishes through the event loop, and the examples are made from its result, so the
    // test must wait before creating them.
    auto load = catalog.load();
    ASSERT_TRUE(testing_support::runEventsUntil([&] { return load.isReady(); }));
    ASSERT_EQ(catalog.apps().size(), 2);

    auto model = modelAt(OnboardingStep::modes);
    model->createExamples();
    EXPECT_TRUE(model->examplesCreated());
    QStringList names;
    for (const DockMode& mode : store->modes())
        names.append(mode.name);
    EXPECT_EQ(names, (QStringList{"Trabajo", "Developer"}));
    EXPECT_EQ(haptics(), QList<HapticPattern>{HapticPattern::alignment});

    // A second walkthrough over a store that has modes creates nothing, and says it is done all the same.
    store->deleteMode(store->modes().first().id);
    // Only Developer is left in the store by now. Had the examples been created again, the size
    // below would be more than one.
    auto second = modelAt(OnboardingStep::modes);
    second->createExamples();
    EXPECT_TRUE(second->examplesCreated());
    ASSERT_EQ(store->modes().size(), 1);
    EXPECT_EQ(store->modes().first().name.toStdString(), "Developer");
}

TEST_F(OnboardingModelTest, FinishSavesADefaultAndTheDoneFlagBeforeTellingTheWindow) {
    setDock({"com.apple.mail"});
    auto model = modelAt(OnboardingStep::yourDock);
    ASSERT_FALSE(store->onboardingDone());
    // Guards the checks inside the callback: if finish() never ran it, they would be skipped
    // without a failure.
    bool called = false;
    model->setOnFinish([&](bool openEditor) {
        called = true;
        EXPECT_FALSE(openEditor);
        EXPECT_EQ(defaultIDs(), QStringList{"com.apple.mail"}) << "skipped without saving: captured first";
        EXPECT_TRUE(store->onboardingDone());
        // Read from disk inside the callback, which proves the flag was written before the window
        // hears of the end.
        const auto saved = savedState();
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(saved->onboardingDone);
    });
    model->finish(false);
    EXPECT_TRUE(called);
    EXPECT_EQ(model->step(), OnboardingStep::yourDock);
    EXPECT_FALSE(model->defaultCaptured()) << "finish leaves the flags alone";
    EXPECT_TRUE(haptics().isEmpty());
}

TEST_F(OnboardingModelTest, FinishWithADefaultDoesNotCaptureAgain) {
    setDock({"com.apple.mail"});
    store->captureDefault();
    // The Dock now differs from the saved Default, so a capture by finish() would show up as
    // Notes.
    setDock({"com.apple.Notes"});
    auto model = modelAt(OnboardingStep::ready);
    QList<bool> finished;
    model->setOnFinish([&](bool openEditor) { finished.append(openEditor); });
    model->finish(true);
    EXPECT_EQ(finished, QList<bool>{true});
    EXPECT_EQ(defaultIDs(), QStringList{"com.apple.mail"});
    EXPECT_TRUE(store->onboardingDone());
}

TEST_F(OnboardingModelTest, EveryWriteOfTheCallbackIsAnnounced) {
    OnboardingModel model(*services);
    int announced = 0;
    QObject::connect(&model, &OnboardingModel::onFinishChanged, [&] { ++announced; });
    const auto handler = [](bool) {};
    model.setOnFinish(handler);
    // The same handler again still counts as a write, so the signal comes without a comparison
    // with the old value.
    model.setOnFinish(handler);
    EXPECT_EQ(announced, 2);
    model.setOnFinish(nullptr);
    model.finish(false); // an empty callback stands for one that does nothing
    EXPECT_EQ(announced, 3);
}

} // namespace
