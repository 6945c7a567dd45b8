#include "app/main_frame.h"

#include "platform/globals.h"
#include "platform/qt/qt_text.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(ToQString(kMainFrameTitle));
    setCentralWidget(new QWidget(this));
    resize(1024, 720);
}
