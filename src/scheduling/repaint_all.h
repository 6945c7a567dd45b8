#pragma once

// Repaints every widget of the program, the floating pools and mini timetables included,
// and the main window's background: after a colour of the theme or of the cells changed.
void RepaintAllWidgets();
