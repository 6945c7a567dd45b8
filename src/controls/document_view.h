#pragma once
#include "platform/host.h"

// A view that follows the main document: filled once after its window is made, then told
// of every update hint that another view or the document sends. The child window calls
// both; a view whose body is not a DocumentView ignores hints.
class DocumentView {
public:
    virtual ~DocumentView() = default;
    virtual void OnInitialUpdate() {}
    virtual void OnUpdate(ViewHandle sender, int hint, void* hintObject) = 0;
};
