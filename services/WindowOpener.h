#pragma once

#include <QObject>

// The program's windows as a screen opens them; the shell's window coordinator is the one there is.
// A QObject, so that a call deferred to the event loop can name it as its context. Main thread only.
class WindowOpener : public QObject {
public:
    using QObject::QObject;

    // Brings the walkthrough to the front, making a new window unless one is on screen.
    virtual void openOnboarding() = 0;
};
