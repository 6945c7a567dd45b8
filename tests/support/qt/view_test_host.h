#pragma once
// A scripted host that also hands every hint to the views a widget test registers, as the
// program's host does through the child frames.
#include <algorithm>
#include <vector>

#include "controls/document_view.h"
#include "support/scripted_host.h"

class ViewTestHost : public ScriptedHost {
public:
    void AddView(DocumentView* view) { views_.push_back(view); }
    void RemoveView(DocumentView* view) { views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end()); }
    void UpdateAllViews(int hint, ViewHandle sender, void* hintObject) override {
        ScriptedHost::UpdateAllViews(hint, sender, hintObject);
        for (DocumentView* v : std::vector<DocumentView*>(views_))
            if (static_cast<ViewHandle>(v) != sender) v->OnUpdate(sender, hint, hintObject);
    }

private:
    std::vector<DocumentView*> views_;
};
