#include "platform/X11Desktop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <cstdlib>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace platform {

namespace {

xcb_atom_t internAtom(xcb_connection_t* c, const QByteArray& name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(c, false, uint16_t(name.size()), name.constData());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t owner(xcb_connection_t* c, xcb_atom_t selection) {
    if (selection == XCB_ATOM_NONE) return XCB_WINDOW_NONE;
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
    const xcb_window_t window = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return window;
}

// The screen of the display the application was started on: ":1" or "host:1.2" (screen 2).
int screenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon + 1);
    if (colon < 0 || dot < 0) return 0;
    bool ok = false;
    const int screen = display.mid(dot + 1).toInt(&ok);
    return ok ? screen : 0;
}

} // namespace

struct X11Desktop::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = XCB_WINDOW_NONE;
    xcb_atom_t compositor = XCB_ATOM_NONE;
    xcb_atom_t tray = XCB_ATOM_NONE;
    xcb_atom_t wmState = XCB_ATOM_NONE;
    xcb_atom_t skipTaskbar = XCB_ATOM_NONE;
    xcb_atom_t skipPager = XCB_ATOM_NONE;
    xcb_atom_t trayColours = XCB_ATOM_NONE;
    // Where XFixes numbers its events; 0 when the server lacks it, and changes then go unseen.
    uint8_t xfixesEvents = 0;
};

std::unique_ptr<X11Desktop> X11Desktop::fromApplication() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return nullptr;
    auto x = std::make_unique<Connection>();
    x->c = x11->connection();
    const int number = screenNumber();
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x->c));
    for (int i = 0; i < number && screens.rem > 1; ++i)
        xcb_screen_next(&screens);
    if (!screens.data) return nullptr;
    x->root = screens.data->root;
    const QByteArray suffix = QByteArray::number(number);
    x->compositor = internAtom(x->c, "_NET_WM_CM_S" + suffix);
    x->tray = internAtom(x->c, "_NET_SYSTEM_TRAY_S" + suffix);
    x->wmState = internAtom(x->c, "_NET_WM_STATE");
    x->skipTaskbar = internAtom(x->c, "_NET_WM_STATE_SKIP_TASKBAR");
    x->skipPager = internAtom(x->c, "_NET_WM_STATE_SKIP_PAGER");
    x->trayColours = internAtom(x->c, "_NET_SYSTEM_TRAY_COLORS");

    const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(x->c, &xcb_xfixes_id);
    if (xfixes && xfixes->present) {
        std::free(xcb_xfixes_query_version_reply(x->c, xcb_xfixes_query_version(x->c, 5, 0), nullptr));
        x->xfixesEvents = xfixes->first_event;
        const uint32_t mask = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
        for (const xcb_atom_t selection : {x->compositor, x->tray})
            if (selection != XCB_ATOM_NONE) xcb_xfixes_select_selection_input(x->c, x->root, selection, mask);
        xcb_flush(x->c);
    }
    return std::unique_ptr<X11Desktop>(new X11Desktop(std::move(x)));
}

X11Desktop::X11Desktop(std::unique_ptr<Connection> connection) : m_x(std::move(connection)) {
    m_compositing = owner(m_x->c, m_x->compositor) != XCB_WINDOW_NONE;
    m_trayOwner = owner(m_x->c, m_x->tray);
    readTrayColours();
    if (m_x->xfixesEvents) QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Desktop::~X11Desktop() {
    if (m_x->xfixesEvents && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11Desktop::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (m_trayOwner && notify->window == m_trayOwner && notify->atom == m_x->trayColours) {
            const std::optional<QColor> before = m_trayText;
            readTrayColours();
            if (m_trayText != before) emit trayTextColourChanged();
        }
    } else if (type == m_x->xfixesEvents + XCB_XFIXES_SELECTION_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event);
        if (notify->selection == m_x->compositor || notify->selection == m_x->tray) refresh();
    }
    // Qt follows the compositor's selection too, and its windows' properties: the events stay its as well.
    return false;
}

void X11Desktop::refresh() {
    const bool compositing = owner(m_x->c, m_x->compositor) != XCB_WINDOW_NONE;
    const xcb_window_t tray = owner(m_x->c, m_x->tray);
    if (compositing != m_compositing) {
        m_compositing = compositing;
        emit compositingChanged(compositing);
    }
    if (tray != m_trayOwner) {
        const bool had = m_trayOwner != 0;
        const std::optional<QColor> before = m_trayText;
        m_trayOwner = tray;
        readTrayColours();
        if (m_trayText != before) emit trayTextColourChanged();
        // A tray host that replaces another is still a tray.
        if (had != (tray != 0)) emit trayChanged(tray != 0);
    }
}

void X11Desktop::readTrayColours() {
    m_trayText.reset();
    if (!m_trayOwner) return;
    // Heard again when the host's theme changes the property. The events a client takes from a window
    // are one mask: Qt sets its own on the tray's window as its icon goes in (to see the window go), in
    // this same turn of the event loop, so this one is set after it and keeps what Qt asked for.
    QTimer::singleShot(0, this, [this, owner = m_trayOwner] {
        if (owner != m_trayOwner) return;
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(m_x->c, owner, XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_x->c);
    });
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        m_x->c, xcb_get_property(m_x->c, false, m_trayOwner, m_x->trayColours, XCB_ATOM_CARDINAL, 0, 12),
        nullptr);
    // Twelve values, red, green and blue of 16 bits each for the text first, then the error, warning and
    // success colours.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 3 * 4) {
        const auto* rgb = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        m_trayText = QColor::fromRgba64(quint16(rgb[0]), quint16(rgb[1]), quint16(rgb[2]));
    }
    std::free(reply);
    xcb_flush(m_x->c);
}

void X11Desktop::sendQueuedRequests() {
    xcb_flush(m_x->c);
}

void X11Desktop::keepOutOfTaskList(QWindow& window) {
    const auto id = xcb_window_t(window.winId());
    if (window.isVisible()) {
        // A mapped window asks the window manager, which owns its state from then on.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = m_x->wmState;
        message.data.data32[0] = 1; // add
        message.data.data32[1] = m_x->skipTaskbar;
        message.data.data32[2] = m_x->skipPager;
        message.data.data32[3] = 1; // from an application
        xcb_send_event(m_x->c, false, m_x->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        // Before the map the property is the request; the platform keeps what is there as it adds its own.
        QList<xcb_atom_t> states;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_x->c, xcb_get_property(m_x->c, false, id, m_x->wmState, XCB_ATOM_ATOM, 0, 1024), nullptr);
        if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i)
                states.append(atoms[i]);
        }
        std::free(reply);
        for (const xcb_atom_t state : {m_x->skipTaskbar, m_x->skipPager})
            if (!states.contains(state)) states.append(state);
        xcb_change_property(m_x->c, XCB_PROP_MODE_REPLACE, id, m_x->wmState, XCB_ATOM_ATOM, 32,
                            uint32_t(states.size()), states.constData());
    }
    xcb_flush(m_x->c);
}

} // namespace platform
