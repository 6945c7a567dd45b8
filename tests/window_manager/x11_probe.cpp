/*
 * Opens a connection of its own to the X display and reads what the server and the window manager
 * keep on the program's windows, so a test can check how a window was managed. Private helpers
 * intern atoms, fetch 32-bit property values and turn a window's geometry into root coordinates,
 * and every query is built on them. Connected must hold before any query, because the queries use
 * conn_ without checking it. Await runs the program's Qt event loop and flushes its requests, so
 * that what the probe reads reflects what the program asked. WindowManagerRuns sends a request and
 * only sees the answer on a later call, so it is meant to be polled through Await.
 */
#include "x11_probe.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned long kAwaitPauseMs = 20;  // between two rounds of events
// Returned by the Motif queries when the hints give no value, so every flag tests as set.
constexpr std::uint32_t kAllBits = 0xffffffffu;
constexpr std::uint32_t kNormalState = 1;  // ICCCM WM_STATE

// XCB replies are allocated with malloc and must be freed. A null reply, from a failed request,
// holds nothing.
template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> Own(T* reply) {
    return Reply<T>(reply, &std::free);
}

// winId() creates the native window if the widget has none yet.
std::uint32_t WindowOf(const QWidget& w) { return static_cast<std::uint32_t>(w.winId()); }

// Sends the requests the program has made to the X server, as its event loop does before it
// waits for more: events handled without a wait leave them in its buffer until an event comes.
void FlushProgramRequests() {
    // Without a QGuiApplication there is no connection of the program's to flush.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        xcb_flush(x11->connection());
}

}  // namespace

X11Probe::X11Probe() {
    int screenNumber = 0;
    // A null display name means the DISPLAY environment variable, which also gives the screen
    // number.
    conn_ = xcb_connect(nullptr, &screenNumber);
    // xcb_connect returns a connection object even on failure, and it still has to be
    // disconnected.
    if (xcb_connection_has_error(conn_)) {
        xcb_disconnect(conn_);
        conn_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    // Walks to the screen DISPLAY names, stopping at the last screen if the list is shorter.
    for (int i = 0; i < screenNumber && it.rem; ++i) xcb_screen_next(&it);
    root_ = it.data->root;
}

X11Probe::~X11Probe() {
    if (!conn_) return;
    if (asked_) xcb_destroy_window(conn_, asked_);
    xcb_disconnect(conn_);
}

xcb_atom_t X11Probe::Atom(const char* name) {
    // only_if_exists is 0, so the atom is created if it is missing. NONE comes back only when the
    // request fails.
    auto reply = Own(xcb_intern_atom_reply(
        conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<std::uint32_t> X11Probe::Cardinals(std::uint32_t window, xcb_atom_t property, xcb_atom_t type) {
    // Reads at most 1024 32-bit values. A property of another type comes back with no value bytes,
    // so the vector is empty.
    auto reply = Own(xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 12 bytes give 3 values.
    return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

bool X11Probe::WindowManagerRuns() {
    // An empty result means no EWMH window manager has announced itself on the root.
    if (Cardinals(root_, Atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty()) return false;
    const xcb_atom_t extents = Atom("_NET_FRAME_EXTENTS");
    // The first call only creates an unmapped 1x1 window and asks for its extents. Later calls
    // return true once _NET_FRAME_EXTENTS has appeared on that window.
    if (!asked_) {
        asked_ = xcb_generate_id(conn_);
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, asked_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
    } else if (!Cardinals(asked_, extents, XCB_ATOM_CARDINAL).empty()) {
        return true;
    }
    // Asked again until answered: a request that came before the window manager listened is lost.
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = asked_;
    event.type = Atom("_NET_REQUEST_FRAME_EXTENTS");
    // EWMH requests go to the root with these masks, so the window manager receives them.
    xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(conn_);
    return false;
}

int X11Probe::WmState(const QWidget& window) {
    const xcb_atom_t state = Atom("WM_STATE");
    const std::vector<std::uint32_t> values = Cardinals(WindowOf(window), state, state);
    // The first value is the state; a window without WM_STATE gives 0.
    return values.empty() ? 0 : static_cast<int>(values[0]);
}

QRect X11Probe::RectOf(std::uint32_t window) {
    auto geometry = Own(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr));
    // Geometry x and y are relative to the parent, often the window manager's frame, so the origin
    // is translated to root coordinates instead.
    auto at = Own(xcb_translate_coordinates_reply(conn_, xcb_translate_coordinates(conn_, window, root_, 0, 0), nullptr));
    if (!geometry || !at) return {};
    return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}

QRect X11Probe::RectOnScreen(const QWidget& window) { return RectOf(WindowOf(window)); }

bool X11Probe::InSight(const QWidget& window) {
    const std::uint32_t id = WindowOf(window);
    const xcb_atom_t state = Atom("WM_STATE");
    const QPoint centre = RectOf(id).center();
    // The list runs from the bottom of the stack to the top.
    const std::vector<std::uint32_t> stacking = Cardinals(root_, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    // From the top down: the first normal window over the centre.
    for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
        const std::vector<std::uint32_t> s = Cardinals(*it, state, state);
        if (s.empty() || s[0] != kNormalState) continue;
        // Iconic and unmanaged windows were skipped above. The top-most normal window covering the
        // centre decides the answer.
        if (RectOf(*it).contains(centre)) return *it == id;
    }
    return false;
}

int X11Probe::StackingPlace(const QWidget& window) {
    const std::vector<std::uint32_t> stacking = Cardinals(root_, Atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    const auto it = std::find(stacking.begin(), stacking.end(), WindowOf(window));
    return it == stacking.end() ? -1 : static_cast<int>(it - stacking.begin());
}

bool X11Probe::Maximised(const QWidget& window) {
    const std::vector<std::uint32_t> states = Cardinals(WindowOf(window), Atom("_NET_WM_STATE"), XCB_ATOM_ATOM);
    const auto has = [&](xcb_atom_t a) { return std::find(states.begin(), states.end(), a) != states.end(); };
    return has(Atom("_NET_WM_STATE_MAXIMIZED_HORZ")) && has(Atom("_NET_WM_STATE_MAXIMIZED_VERT"));
}

bool X11Probe::Active(const QWidget& window) {
    const std::vector<std::uint32_t> active = Cardinals(root_, Atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return !active.empty() && active[0] == WindowOf(window);
}

std::uint32_t X11Probe::MotifFunctions(const QWidget& window) {
    const xcb_atom_t motif = Atom("_MOTIF_WM_HINTS");
    const std::vector<std::uint32_t> hints = Cardinals(WindowOf(window), motif, motif);
    // Flag bit 0 marks functions as given and bit 1 decorations. With flags 2, functions gives
    // kAllBits.
    return hints.size() >= 3 && (hints[0] & 1u) ? hints[1] : kAllBits;
}

std::uint32_t X11Probe::MotifDecorations(const QWidget& window) {
    const xcb_atom_t motif = Atom("_MOTIF_WM_HINTS");
    const std::vector<std::uint32_t> hints = Cardinals(WindowOf(window), motif, motif);
    return hints.size() >= 3 && (hints[0] & 2u) ? hints[2] : kAllBits;
}

void X11Probe::Iconify(const QWidget& window) {
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof(event));
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = WindowOf(window);
    event.type = Atom("WM_CHANGE_STATE");
    event.data.data32[0] = 3;  // IconicState
    xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(conn_);
}

bool X11Probe::Await(const std::function<bool()>& done, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        // Each round handles up to 10 ms of events, flushes and tests, then sleeps. With 400
        // rounds that is at least 8 s of pauses.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        FlushProgramRequests();
        if (done()) return true;
        QThread::msleep(kAwaitPauseMs);
    }
    // One last pass, so a condition that became true during the final pause is still seen.
    QCoreApplication::processEvents();
    FlushProgramRequests();
    return done();
}
