/*
 * Plays the desktop from three settable values that the getters report. Each setter stores the new
 * value before it emits its signal, so a slot that asks back sees the new state. Setting an equal
 * value emits nothing.
 */
#pragma once

#include "platform/Desktop.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace testing_support {

// A desktop whose compositor and tray a test starts and stops; it records the windows kept out of the
// task list.
class FakeDesktop final : public platform::Desktop {
    Q_OBJECT
public:
    // The starting state comes without a signal, so a listener has to read it through the getters.
    explicit FakeDesktop(bool compositing = true, bool tray = false)
        : m_compositing(compositing), m_tray(tray) {}

    bool compositing() const override { return m_compositing; }
    bool hasTray() const override { return m_tray; }
    std::optional<QColor> trayTextColour() const override { return m_trayText; }
    void keepOutOfTaskList(QWindow& window) override { keptOut.append(&window); }
    void sendQueuedRequests() override {}

    void setCompositing(bool compositing) {
        if (m_compositing == compositing) return;
        m_compositing = compositing;
        emit compositingChanged(compositing);
    }
    void setTray(bool tray) {
        if (m_tray == tray) return;
        m_tray = tray;
        emit trayChanged(tray);
    }

    void setTrayTextColour(std::optional<QColor> colour) {
        if (m_trayText == colour) return;
        m_trayText = colour;
        emit trayTextColourChanged();
    }

    // An entry turns null when its window is destroyed, and a window passed twice is listed twice.
    QList<QPointer<QWindow>> keptOut;

private:
    bool m_compositing;
    bool m_tray;
    std::optional<QColor> m_trayText;
};

} // namespace testing_support
