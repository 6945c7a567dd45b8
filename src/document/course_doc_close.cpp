// Letting the open timetable go: closing it, and the offer of the whole save where its file
// may no longer hold it.
#include "document/course_doc.h"

namespace {

// Why the offer matters at a close: the timetable, or (where the file holds another copy's later
// save) the changes made here.
constexpr std::string_view kClosingLosesWorkText = "现在关闭的话,当前课程表的内容可能不在任何文件中.";
constexpr std::string_view kClosingLosesChangesText = "现在关闭的话,这里没有保存的改动将不在任何文件中.";

}  // namespace

CloseOffer CCourseDoc::OfferWholeSaveBeforeClose() {
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    doc.saveDeclined_ = false;
    if (doc.open_ == 0) return CloseOffer::FileAsLeft;
    const OpenFileProblem problem = doc.JudgeOpenFile();
    // Another copy of the program is done with the file soon: the close is tried again then.
    if (problem.busy) {
        doc.saveDeclined_ = true;
        return CloseOffer::KeepOpen;
    }
    if (problem.text.empty()) return CloseOffer::FileAsLeft;
    // Another copy of the program saved the timetable since, and nothing here is unsaved: the
    // file holds it.
    if (problem.SavedElsewhere() && !doc.HasChangesToWrite()) return CloseOffer::FileAsLeft;
    const std::string_view atRisk = problem.SavedElsewhere() ? kClosingLosesChangesText : kClosingLosesWorkText;
    const std::string question =
        problem.text + "\r\n" + std::string(atRisk) + "\r\n" + std::string(kWholeSaveQuestion);
    switch (doc.host().MessageBox(question, "提示", MsgButtons::YesNoCancel, MsgIcon::Exclamation,
                                  MsgOwner::MainWindow)) {
    case MsgResult::Yes:
        return doc.SaveWholeToChosenFile(problem.others) ? CloseOffer::Close : CloseOffer::KeepOpen;
    case MsgResult::No: return CloseOffer::Close;
    default: doc.saveDeclined_ = true; return CloseOffer::KeepOpen;
    }
}

int CCourseDoc::CloseCourseFile() {
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    if (doc.open_ == 0) return 0;
    Host& host = doc.host();
    const CloseOffer offer = doc.OfferWholeSaveBeforeClose();
    if (offer == CloseOffer::KeepOpen) return 0;
    // Saved whole, or let go unsaved (Close): nothing more to ask. Edits that leave every row as
    // the file holds it put nothing at risk.
    if (offer == CloseOffer::FileAsLeft && doc.changed_ == 1 && doc.HasChangesToWrite()) {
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
    doc.knownSaveMark_.reset();
    doc.courseName_.clear();
    return 1;
}
