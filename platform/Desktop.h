#pragma once

#include <QColor>
#include <QObject>
#include <optional>

class QWindow;

namespace platform {

// What the desktop session offers the program's windows, both of which may come and go while the
// program runs: a compositing manager, which blends see-through windows over what lies beneath (without
// one, the X server shows their transparent pixels as black), and a tray host, which takes the menu-bar
// item's icon. Main thread only.
class Desktop : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool compositing() const = 0;
    virtual bool hasTray() const = 0;
    // The text colour the tray host publishes for its icons (its panel's theme), none when it tells none.
    virtual std::optional<QColor> trayTextColour() const = 0;
    // Keeps `window` out of the task list and the window switcher; call it before each show, as a window
    // manager forgets it when the window is withdrawn.
    virtual void keepOutOfTaskList(QWindow& window) = 0;
    // Sends the window requests the toolkit has queued: a change of a window's shape made between two
    // paints otherwise waits in the queue until the server next speaks.
    virtual void sendQueuedRequests() = 0;

signals:
    void compositingChanged(bool compositing);
    void trayChanged(bool hasTray);
    void trayTextColourChanged();
};

} // namespace platform
