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
    explicit FakeDesktop(bool compositing = true, bool tray = false)
        : m_compositing(compositing), m_tray(tray) {}

    bool compositing() const override { return m_compositing; }
    bool hasTray() const override { return m_tray; }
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

    QList<QPointer<QWindow>> keptOut;

private:
    bool m_compositing;
    bool m_tray;
};

} // namespace testing_support
