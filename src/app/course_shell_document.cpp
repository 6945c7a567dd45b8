/*
 * Forwards each ShellDocument query and command unchanged to the wrapped CCourseDoc, turning its
 * integer flags into bool where the interface asks for one.
 */
#include "app/course_shell_document.h"

#include "document/course_doc.h"

bool CourseShellDocument::IsOpen() const { return doc_.IsOpen() != 0; }

// Both must hold: a changed flag with nothing left to write reports the document as unmodified, so
// CanClose asks no save question.
bool CourseShellDocument::IsModified() const { return doc_.IsChanged() != 0 && doc_.HasChangesToWrite(); }

std::string CourseShellDocument::CourseName() const { return doc_.CourseName(); }

std::string CourseShellDocument::FilePath() const { return doc_.FilePath(); }

int CourseShellDocument::OpenCourseFile(const std::string& path) { return doc_.OpenCourseFile(path); }

CourseFileProblem CourseShellDocument::OpenProblem() const { return doc_.OpenProblem(); }

int CourseShellDocument::SaveCourseFile() { return doc_.SaveCourseFile(); }

OpenFileProblem CourseShellDocument::JudgeOpenFile() { return doc_.JudgeOpenFile(); }

int CourseShellDocument::SaveWholeToNewFile(std::string_view reason, OthersWork others) {
    return doc_.SaveWholeToNewFile(reason, others);
}

bool CourseShellDocument::SaveDeclined() const { return doc_.SaveDeclined(); }

CloseOffer CourseShellDocument::OfferWholeSaveBeforeClose() { return doc_.OfferWholeSaveBeforeClose(); }

void CourseShellDocument::CloseCourseFile() { doc_.CloseCourseFile(); }
