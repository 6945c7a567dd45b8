#include "scheduling/repaint_all.h"

#include <QApplication>
#include <QWidget>

#include "platform/host.h"

void RepaintAllWidgets() {
    for (QWidget* w : QApplication::allWidgets()) w->update();
    CurrentHost().InvalidateMainWindow();
}
