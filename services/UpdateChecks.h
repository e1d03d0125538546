#pragma once

// The software-update checks as the settings screen shows and changes them; the program's updater
// implements it. Main thread only.
class UpdateChecks {
public:
    // Automatic checks read as off, and a change is dropped, while no update framework serves.
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool on) = 0;
    // "Buscar ahora": brings the application forward, then checks when a framework serves.
    virtual void checkForUpdates() = 0;

protected:
    ~UpdateChecks() = default;
};
