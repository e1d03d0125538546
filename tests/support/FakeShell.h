#pragma once

#include "platform/LoginItem.h"
#include "platform/PowerOffNotice.h"
#include "platform/TerminationSignals.h"
#include "platform/UpdateFramework.h"

#include <QString>
#include <optional>

namespace testing_support {

// A login item in memory. A test makes the next change fail by setting `failure`.
class FakeLoginItem final : public platform::LoginItem {
public:
    std::optional<QString> registerItem() override;
    std::optional<QString> unregisterItem() override;
    platform::LoginItemStatus status() const override { return currentStatus; }

    platform::LoginItemStatus currentStatus = platform::LoginItemStatus::notRegistered;
    std::optional<QString> failure; // the error of every change while set; the status stays
    int registerCalls = 0;
    int unregisterCalls = 0;
};

// Announces a power-off when the test says so.
class FakePowerOffNotice final : public platform::PowerOffNotice {
    Q_OBJECT
public:
    using PowerOffNotice::PowerOffNotice;
    void announce() { emit willPowerOff(); }
    bool canAnnounce() const override { return bus; }
    bool bus = true;
};

// Delivers a termination request when the test says so.
class FakeTerminationSignals final : public platform::TerminationSignals {
    Q_OBJECT
public:
    using TerminationSignals::TerminationSignals;
    void deliver(int signal) { emit terminationRequested(signal); }
};

class FakeUpdateFramework;

// A controller whose automatic-check setting and checks on request are only recorded.
class FakeUpdateController final : public platform::UpdateController {
public:
    FakeUpdateController(FakeUpdateFramework* framework, bool automatic);
    ~FakeUpdateController() override;

    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool on) override { automatic = on; }
    void checkForUpdates() override { ++checks; }

    bool automatic;
    int checks = 0;

private:
    friend class FakeUpdateFramework;
    FakeUpdateFramework* m_framework;
};

// Makes recording controllers and keeps the delegate it was given, so a test can play the framework
// calling back (delegate->updateCycleFinished(...)).
class FakeUpdateFramework final : public platform::UpdateFramework {
public:
    ~FakeUpdateFramework() override;
    std::unique_ptr<platform::UpdateController>
    makeStandardController(bool startingUpdater, platform::UpdateDelegate& delegate) override;

    bool automaticByDefault = true; // the setting a new controller starts with
    int controllersMade = 0;
    bool startedUpdater = false;
    platform::UpdateDelegate* delegate = nullptr;
    FakeUpdateController* controller = nullptr; // the last one made, while it lives
};

} // namespace testing_support
