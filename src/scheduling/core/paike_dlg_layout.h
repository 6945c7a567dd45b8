#pragma once
// Layout of the automatic scheduling dialog when it is resized.
#include <array>

#include "platform/drawing.h"

// The controls that move, in the dialog's pixel coordinates.
struct PaikeDlgRects {
    std::array<Rect, 6> buttons;  // 选中所有班级, 开始排课, 中断排课, 删除选中班级的课, 查看排课结果, 保存排课结果
    Rect line;                    // the etched line above the buttons
    Rect tree;
    Rect log;
};

// The smallest canvas; a smaller client area scrolls over it.
inline constexpr int kPaikeDlgMinWidth = 640;
inline constexpr int kPaikeDlgMinHeight = 480;

// The rectangles for a client area of `clientWidth` × `clientHeight`: the content lies on
// a canvas of at least 640 × 480. Buttons sit 10 px above the bottom (keeping their left
// edge and size), the line 10 px above the last button, tree and log 10 px above the line;
// the log reaches 5 px short of the right edge, 10 px when the height scrolls.
PaikeDlgRects LayoutPaikeDlg(const PaikeDlgRects& from, int clientWidth, int clientHeight);
