#pragma once

class AppCatalog;
class DockEngine;
class ModeStore;
class SwerlController;
class WindowOpener;

namespace platform {
class Clock;
class Desktop;
class MacPaths;
class Workspace;
} // namespace platform

// The program's long-lived model as the screens, the editor's widgets and the walkthrough reach it: the
// Dock engine (the only way to the Dock's preferences), the store, the catalogue, the switch controller
// and the windows, and the few services of the system they read. The shell implements it and outlives
// every screen it hands it to. Main thread only.
class ScreenServices {
public:
    virtual DockEngine& dock() const = 0;
    virtual ModeStore& store() const = 0;
    virtual AppCatalog& catalog() const = 0;
    virtual SwerlController& swerler() const = 0;
    virtual WindowOpener& windows() const = 0;

    // The program's clock, which every wait of a screen sleeps on.
    virtual platform::Clock& clock() const = 0;
    // Display names and application lookups of the Mac.
    virtual const platform::Workspace& workspace() const = 0;
    // Where the Mac keeps what a screen names by its macOS path.
    virtual const platform::MacPaths& paths() const = 0;
    // The desktop the windows show on; none where the program runs on no X desktop.
    virtual platform::Desktop* desktop() const = 0;

    // Whether the program is registered to open at login; false where it cannot be.
    virtual bool opensAtLogin() const = 0;
    // Registers the program to open at login, or unregisters it. A failure is written to the log and
    // otherwise ignored; opensAtLogin() tells what came of it.
    virtual void setOpensAtLogin(bool enabled) = 0;

protected:
    ~ScreenServices() = default;
};
