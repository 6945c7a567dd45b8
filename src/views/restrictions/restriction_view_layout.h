#pragma once
// Pieces the restriction views share on screen: the list columns on the left, the grid
// with the limit band under it, the tag of a slot's cell, and the guard of a write.
#include <QWidget>

#include <initializer_list>

#include "model/timeslice.h"
#include "views/restrictions/core/restriction_layout.h"

class CRestrictedCtrl;
class QLayout;

inline constexpr int kResListWidth = 160;

// Lays out `form`: the given list columns, then the grid over `band` (which may be null).
void LayOutRestrictionView(QWidget* form, std::initializer_list<QLayout*> columns, CRestrictedCtrl* grid,
                           QWidget* band);
// The tag the slot's cell shows, or -1 when the grid has no cell for it.
int GridCellTag(const CRestrictedCtrl& grid, const Timeslice& ts);

// Marks a write as under way for its lifetime, so that an edit's change raised while its
// message is up does not start a second one.
class WriteGuard {
public:
    explicit WriteGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~WriteGuard() { flag_ = false; }
    WriteGuard(const WriteGuard&) = delete;
    WriteGuard& operator=(const WriteGuard&) = delete;

private:
    bool& flag_;
};
