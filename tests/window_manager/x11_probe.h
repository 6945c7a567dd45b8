#pragma once
// What the X server and its window manager say of the program's windows, read on a
// connection of the test's own: whether a window is iconic, where it lies on the screen, the
// stacking, its hints; and a window minimised as the window manager's minimise button does.
#include <xcb/xcb.h>

#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QWidget;

class X11Probe {
public:
    X11Probe();
    ~X11Probe();
    X11Probe(const X11Probe&) = delete;
    X11Probe& operator=(const X11Probe&) = delete;

    bool Connected() const { return conn_ != nullptr; }
    // Whether a window manager runs on the display and handles what comes to it: it has given
    // the frame a window of the probe's own would have (_NET_REQUEST_FRAME_EXTENTS). One that
    // has only just announced itself may leave a window mapped meanwhile unmanaged.
    bool WindowManagerRuns();

    // ICCCM WM_STATE: 1 normal, 3 iconic, 0 withdrawn or never managed.
    int WmState(const QWidget& window);
    // The window's own rectangle on the screen, as the X server has it.
    QRect RectOnScreen(const QWidget& window);
    // Managed by the window manager, normal, and the top-most managed normal window at the
    // centre of its rectangle.
    bool InSight(const QWidget& window);
    // Where the window stands in the window manager's stacking, 0 at the bottom; -1 where it
    // is not managed.
    int StackingPlace(const QWidget& window);
    // Whether the window manager has the window maximised both ways.
    bool Maximised(const QWidget& window);
    // Whether the window manager has made the window its active one (_NET_ACTIVE_WINDOW).
    bool Active(const QWidget& window);
    // The functions and decorations of its Motif hints (each all bits where not given).
    std::uint32_t MotifFunctions(const QWidget& window);
    std::uint32_t MotifDecorations(const QWidget& window);

    // Asks the window manager to iconify the window (WM_CHANGE_STATE, what xdotool's
    // windowminimize sends and openbox's minimise button does).
    void Iconify(const QWidget& window);

    // Handles the program's events, and sends its requests to the X server, until `done` holds,
    // for a bounded number of rounds; false when it never did.
    static bool Await(const std::function<bool()>& done, int rounds = 400);

private:
    xcb_atom_t Atom(const char* name);
    std::vector<std::uint32_t> Cardinals(std::uint32_t window, xcb_atom_t property, xcb_atom_t type);
    QRect RectOf(std::uint32_t window);

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t asked_ = 0;  // a window of its own, never shown, whose frame the window manager is asked
};

// Motif hint bits.
inline constexpr std::uint32_t kMwmFuncMinimize = 1u << 3;
inline constexpr std::uint32_t kMwmDecorMinimize = 1u << 5;
