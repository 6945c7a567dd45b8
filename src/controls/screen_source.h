#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>
#include <memory>

namespace qor {

// Where the cursor is and how large the screen is; replaced in tests.
class ScreenSource {
public:
    virtual ~ScreenSource() = default;
    virtual QPoint CursorPos() const = 0;
    virtual QSize ScreenSize() const = 0;
    // The part of the screen at `near` that windows may take (without task bars).
    virtual QRect WorkArea(QPoint near) const;
};

// The process's source (the real cursor and primary screen unless replaced).
const ScreenSource& CurrentScreenSource();
// Replaces the source; nullptr restores the real one.
void SetScreenSource(std::shared_ptr<ScreenSource> source);

}  // namespace qor
