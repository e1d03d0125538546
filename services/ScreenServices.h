#pragma once

class AppCatalog;
class DockEngine;
class ModeStore;
class SwerlController;
class WindowOpener;

// The program's long-lived model as the screens, the editor's widgets and the walkthrough reach it: the
// Dock engine (the only way to the Dock's preferences), the store, the catalogue, the switch controller
// and the windows. The shell implements it and outlives
// every screen it hands it to. Main thread only.
class ScreenServices {
public:
    virtual DockEngine& dock() const = 0;
    virtual ModeStore& store() const = 0;
    virtual AppCatalog& catalog() const = 0;
    virtual SwerlController& swerler() const = 0;
    virtual WindowOpener& windows() const = 0;

    // Registers the program to open at login, or unregisters it. A failure is written to the log and
    // otherwise ignored; the caller reads the login item's status itself.
    virtual void setOpensAtLogin(bool enabled) = 0;

protected:
    ~ScreenServices() = default;
};
