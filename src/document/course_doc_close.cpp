// Closing the open timetable.
#include "document/course_doc.h"

int CCourseDoc::CloseCourseFile() {
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    if (doc.open_ == 0) return 0;
    Host& host = doc.host();
    if (doc.changed_ == 1) {
        switch (host.MessageBox("课程表数据有变动,是否保存?", "提示", MsgButtons::YesNoCancel, MsgIcon::None,
                                MsgOwner::MainWindow)) {
        case MsgResult::Yes:
            // A failed save keeps the timetable open with its changes.
            if (doc.SaveCourseFile() == 0) return 0;
            break;
        case MsgResult::No: break;
        default: return 0;
        }
    }
    // Only a timetable that really closes takes its views along: a close declined, or a
    // save that wrote nothing, leaves the window as it was.
    host.CloseDocumentViews();
    doc.ClearAllTables();
    doc.open_ = 0;
    doc.changed_ = 0;
    doc.filePath_.clear();
    doc.fileFingerprint_.reset();
    doc.courseName_.clear();
    return 1;
}
