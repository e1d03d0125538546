#pragma once

#include "platform/UpdateFramework.h"
#include "services/UpdateChecks.h"

#include <QObject>
#include <memory>

// The program's side of the software-update framework: starts it once at launch, answers it as its
// delegate, logs failed update cycles, and gives the settings screen the framework's controller.
// Without a framework (none serves on this platform) the controller stays absent for the whole run.
// Main thread only; needs no widgets.
class QuorvaneUpdater final : public QObject, public platform::UpdateDelegate, public UpdateChecks {
    Q_OBJECT
public:
    explicit QuorvaneUpdater(QObject* parent = nullptr);
    ~QuorvaneUpdater() override;

    // The one update checker of the run, made on first use and never released.
    static QuorvaneUpdater& shared();

    // Makes the framework's standard controller, started at once, and logs whether it checks by itself.
    // Does nothing when the controller already exists or no framework serves.
    void start();

    // The framework's controller, owned here; null until start() made one.
    platform::UpdateController* controller() const { return m_controller.get(); }

    // What the settings screen shows and changes: automatic checks read as off, and a change is
    // dropped, while there is no controller.
    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool on) override;
    // "Buscar ahora": activates the application, then asks the controller, when there is one, to check.
    void checkForUpdates() override;

    std::optional<QString> feedURL() const override;
    void updateCycleFinished(platform::UpdateCheck check,
                             const std::optional<QString>& errorDescription) override;
    bool supportsGentleScheduledUpdateReminders() const override;
    void willHandleShowingUpdate(bool handleShowingUpdate) override;

signals:
    // The application should come to the front (an update window is about to show, or the user asked
    // for a check).
    void activateApplicationRequested();

private:
    std::unique_ptr<platform::UpdateController> m_controller;
};
