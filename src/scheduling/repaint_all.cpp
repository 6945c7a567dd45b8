/*
 * Makes the theme's text colour apply everywhere, then asks every widget and the main window to
 * repaint.
 */
#include "scheduling/repaint_all.h"

#include <QApplication>
#include <QWidget>

#include "controls/qor_draw.h"
#include "platform/host.h"

void RepaintAllWidgets() {
    qor::FollowThemeTextEverywhere();
    for (QWidget* w : QApplication::allWidgets()) w->update();
    CurrentHost().InvalidateMainWindow();
}
