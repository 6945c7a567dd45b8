#include "scheduling/core/paike_dlg_layout.h"

#include <algorithm>

// Moves the scheduling dialog's controls for a new client size, stacking them upward from the
// bottom: first the buttons, then the etched line above the save button, then the tree and log
// above the line.
PaikeDlgRects LayoutPaikeDlg(const PaikeDlgRects& from, int clientWidth, int clientHeight) {
    const int right = std::max(clientWidth, kPaikeDlgMinWidth);
    const int bottom = std::max(clientHeight, kPaikeDlgMinHeight);
    const bool heightScrolls = clientHeight < kPaikeDlgMinHeight;
    PaikeDlgRects r = from;
    for (Rect& b : r.buttons) {
        const int h = b.Height();
        b.bottom = bottom - 10;
        b.top = b.bottom - h;
    }
    const Rect& save = r.buttons[5];
    const int lineHeight = r.line.Height();
    r.line.bottom = save.top - 10;
    r.line.top = r.line.bottom - lineHeight;
    // The line only grows. It reaches at least the right edge but never loses width it already
    // had.
    r.line.right = std::max(r.line.right, right);
    r.tree.bottom = r.line.top - 10;
    r.log.right = right - (heightScrolls ? 10 : 5);
    r.log.bottom = r.line.top - 10;
    return r;
}
