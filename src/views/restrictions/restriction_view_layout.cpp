/*
 * Lays out a restriction view as list columns beside the grid with the band under it, and reads
 * the tag a slot's grid cell shows.
 */
#include "views/restrictions/restriction_view_layout.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "controls/restricted_ctrl.h"

void LayOutRestrictionView(QWidget* form, std::initializer_list<QLayout*> columns, CRestrictedCtrl* grid,
                           QWidget* band) {
    auto* row = new QHBoxLayout(form);
    row->setContentsMargins(10, kResGridTop, 10, 10);
    row->setSpacing(6);
    for (QLayout* c : columns) row->addLayout(c);
    auto* right = new QVBoxLayout;
    // Stretch 1 here and on the right column gives spare room to the grid, not to the list columns
    // or the band.
    right->addWidget(grid, 1);
    if (band) right->addWidget(band);
    row->addLayout(right, 1);
}

int GridCellTag(const CRestrictedCtrl& grid, const Timeslice& ts) {
    const int i = grid.FindButton(ts.day, ts.period, ts.wubie);
    // An index from FindButton that is negative or past the end counts as no cell, so the buttons
    // are never read out of range.
    if (i < 0 || i >= static_cast<int>(grid.buttons.size())) return -1;
    return grid.buttons[static_cast<std::size_t>(i)]->tag;
}
