#pragma once
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

class QWidget;

namespace qor {

// Where the cursor is and how large the screen is, and the stacking of windows; replaced in
// tests.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    virtual QPoint CursorPos() const = 0;
    virtual QSize ScreenSize() const = 0;
    // The part of the screen at `near` that windows may take (without task bars).
    virtual QRect WorkArea(QPoint near) const;
    // The frame round the window `window` (its title bar and borders): the one the window
    // system drew; for a window it has not framed yet, the largest it drew round the other
    // shown windows, side by side; while only maximised ones are framed, the style's title
    // bar and borders, the title bar no lower than theirs.
    virtual QMargins FrameMargins(const QWidget& window) const;
    // Raises the window `window` above the others.
    virtual void Raise(QWidget& window) const;
};

// The frame drawn round a window whose frame is `frame` and whose own rectangle is `window`:
// none where the frame is smaller than the window on a side (a window that the window system
// took off the screen, minimised it, may report so).
QMargins DrawnFrame(const QRect& frame, const QRect& window);

// The process's source (the real cursor and primary screen unless replaced).
const ScreenSource& CurrentScreenSource();
// Replaces the source; nullptr restores the real one.
void SetScreenSource(std::shared_ptr<ScreenSource> source);

// Moves the top-level window `window`, framed, onto the work area it stands on as little as
// it takes; where it is larger than that area it is cut to it, below its minimum size too.
void KeepWholeOnScreen(QWidget& window);

}  // namespace qor
