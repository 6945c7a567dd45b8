#pragma once
// What a grid cell reports to its grid, and a grid to its host: one fresh value per
// action, delivered by a direct connection (the host's handler has run when the cell's
// event handler returns). Fields a code does not carry are 0 or empty.
#include <string>

#include "controls/core/cell_codes.h"

class QWidget;

struct CellEvent {
    int code = 0;
    int controlId = 0;        // the id the cell was created with; cast `cell` by it
    QWidget* cell = nullptr;  // the sending cell
    int day = 0;
    int period = 0;
    int wubie = 0;
    int x = 0;  // button codes: the mouse in the cell's (or the code's) coordinates
    int y = 0;
    int state = 0;          // tag codes: the new tag
    std::string caption{};  // unplaced-lesson buttons only
};
