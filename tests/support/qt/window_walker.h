#pragma once
// Every window a user meets from the ribbon, for checks that must hold for all of them:
// the working view of each view command, every dialog that view opens and the dialog of
// each dialog command, on a small school with real names in a 1600 x 1000 main window on a
// screen it fills (or a larger one the walk gives).
// Each window is shown offscreen at its default size and again at its minimum size (a
// view: its form as small as it gets before it scrolls; a dialog: resized to nothing and
// held by its minimum), and handed to the visitor each time. Modal dialogs are shown
// modelessly for the visit and then refused.
//
//   WindowWalk walk;
//   walk.visit = [](const WalkedWindow& w) { ... look at w.widget ... };
//   walk.floating = [](const QString& view, const std::vector<QWidget*>& windows) { ... };
//   walk.servedAway = [](const FollowedWindow& w) { ... };
//   walk.opened = [](const OpenedView& v) { ... };
//   WalkEveryWindow(walk);
#include <QMargins>
#include <QRect>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

class CCourseDoc;
class CMainFrame;
class ProgramFixture;
class QWidget;
class SchoolDoc;

struct WalkedWindow {
    QString name;       // the view's window title; a dialog's: "<view title>/<dialog title>"
    QWidget* widget;    // the view or the dialog
    bool dialog;        // a window with a caption of its own
    bool minimumSize;   // shown at its minimum size; false: at its default size
};

// A floating window while the window it serves is out of sight and once it is back.
struct FollowedWindow {
    QString name;
    bool shownWhileAway;
    bool shownWhenBack;
    bool stripBefore;    // shrunk to its title strip before the window it serves went away
    bool stripWhenBack;  // shrunk to its title strip once it came back
};

// A view with the floating windows it opened, as they opened (a pool shrunk to its title
// strip).
struct OpenedView {
    QString name;
    QWidget* view;
    std::vector<QWidget*> floating;
    std::function<void()> awayAndBack;  // brings another view in front and closes it again
};

struct WindowWalk {
    // The screen's work area that windows open on.
    QRect screen{0, 0, 1600, 1000};
    // The views walked, by title; every view and every dialog command when empty.
    std::vector<QString> onlyViews;
    // The frame the window system draws round a window (none unless given), and whether the
    // main window is maximised: it then fills the screen's work area under its title bar;
    // otherwise it is 1600 x 1000 at the screen's corner.
    QMargins frame;
    bool maximised = false;
    std::function<void(const WalkedWindow&)> visit;
    // Each view as its floating windows opened, before the walk touches them; those it
    // closes for good (deleted) the walk leaves alone after it.
    std::function<void(const OpenedView&)> opened;
    // The floating windows one view shows together, each at its own place on the screen (one
    // shrunk to its title strip given back its rectangle, as the user gives it back).
    std::function<void(const QString& view, const std::vector<QWidget*>& windows)> floating;
    // Each of those floating windows once the window it serves has gone out of sight (a
    // floating dialog closed, the view behind another view) and once that window is back:
    // first as they opened (a pool a strip), then each given back its rectangle.
    std::function<void(const FollowedWindow&)> servedAway;
};

// Starts the program on the walk's school and visits every window; failures to reach a
// window are reported as test failures.
void WalkEveryWindow(const WindowWalk& walk);

// The program as the walk runs it, for a test that goes through windows of its own: the
// walk's screen answering for the screen (its `screen`, `frame` and `maximised`), a window
// that is maximised filling that screen's work area under its title bar as the main window
// does, the stacking of the windows watched, the main window shown.
class WalkedProgram {
public:
    explicit WalkedProgram(const WindowWalk& walk);
    ~WalkedProgram();
    WalkedProgram(const WalkedProgram&) = delete;
    WalkedProgram& operator=(const WalkedProgram&) = delete;

    // Starts the program on `school` and shows its main window, maximised or 1600 x 1000.
    bool Start(const CCourseDoc& school);
    ProgramFixture& Program();
    CMainFrame& Frame();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

// A click on the strip of its title that `window` is shrunk to, events settled; false when it
// shows whole.
bool ClickTitleStrip(QWidget& window);
// Minimises the windows in this order as the window system does (openbox minimises a window
// with every window it is transient for, from the main window up), events settled.
void MinimiseAsTheWindowSystem(std::initializer_list<QWidget*> windows);
// During a walk, the shown windows from the bottom up as a window system stacks them: each
// one shown or raised through the screen source goes on top.
std::vector<QWidget*> StackedWindows();

// The walk's school: two grades of named classes, subjects of every kind, teachers with
// two- to six-character names and a long Latin one in groups, classrooms, lessons in the
// timetable, a substitute record and an exam plan with duties, so that every list and
// picker has something to show, long names included.
void BuildNamedSchool(SchoolDoc& doc);
