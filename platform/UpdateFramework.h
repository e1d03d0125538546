#pragma once

#include <QString>
#include <memory>
#include <optional>

namespace platform {

// What kind of check an update cycle ran.
enum class UpdateCheck { updates, updatesInBackground, updateInformation };

// The framework's standard updater controller: it owns the updater and its standard windows.
class UpdateController {
public:
    virtual ~UpdateController() = default;

    // The updater's own automatic-check setting, kept by the framework.
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    // A check on request, with the framework's standard windows.
    virtual void checkForUpdates() = 0;
};

// The program's answers to the framework, as its updater delegate and its user-driver delegate.
// The framework calls them on the main thread.
class UpdateDelegate {
public:
    virtual ~UpdateDelegate() = default;

    // The feed address; nothing makes the framework take it from the application's bundle information.
    virtual std::optional<QString> feedURL() const = 0;
    // An update cycle ended; `errorDescription` is set when it failed.
    virtual void updateCycleFinished(UpdateCheck check, const std::optional<QString>& errorDescription) = 0;
    virtual bool supportsGentleScheduledUpdateReminders() const = 0;
    // The standard user interface is about to show an update; `handleShowingUpdate` is true when the
    // framework shows it itself.
    virtual void willHandleShowingUpdate(bool handleShowingUpdate) = 0;
};

// A software-update framework the program links. None serves on this platform, where
// Platform::updates stays null.
class UpdateFramework {
public:
    virtual ~UpdateFramework() = default;

    // A new standard controller; with `startingUpdater` the updater starts at once. The delegate
    // must outlive the controller.
    virtual std::unique_ptr<UpdateController> makeStandardController(bool startingUpdater,
                                                                     UpdateDelegate& delegate) = 0;
};

} // namespace platform
