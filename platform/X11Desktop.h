#pragma once

#include "platform/Desktop.h"

#include <QAbstractNativeEventFilter>
#include <memory>

namespace platform {

// The desktop of an X server, read from its selections: `_NET_WM_CM_S<screen>` is owned while a
// compositing manager runs, `_NET_SYSTEM_TRAY_S<screen>` while a tray host does,
// whose window may carry the text colour of its panel (`_NET_SYSTEM_TRAY_COLORS`). The server tells each
// change of owner (XFixes), so nothing is polled. Made on the application's X connection; none when the
// application does not run on X.
class X11Desktop final : public Desktop, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    static std::unique_ptr<X11Desktop> fromApplication();
    ~X11Desktop() override;

    bool compositing() const override { return m_compositing; }
    bool hasTray() const override { return m_trayOwner != 0; }
    std::optional<QColor> trayTextColour() const override { return m_trayText; }
    void keepOutOfTaskList(QWindow& window) override;
    void sendQueuedRequests() override;

private:
    struct Connection;
    explicit X11Desktop(std::unique_ptr<Connection> connection);
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    void refresh();
    void readTrayColours();

    std::unique_ptr<Connection> m_x;
    bool m_compositing = false;
    // The tray host's selection window, 0 while there is none.
    quint32 m_trayOwner = 0;
    std::optional<QColor> m_trayText;
};

} // namespace platform
