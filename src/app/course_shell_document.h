/*
 * Adapts the program's CCourseDoc to the ShellDocument interface that the shell works through,
 * holding only a reference to it.
 */
#pragma once
#include "app/shell_document.h"

class CCourseDoc;

// The shell's view of the program's main document.
class CourseShellDocument : public ShellDocument {
public:
    explicit CourseShellDocument(CCourseDoc& doc) : doc_(doc) {}

    bool IsOpen() const override;
    bool IsModified() const override;
    std::string CourseName() const override;
    std::string FilePath() const override;
    int OpenCourseFile(const std::string& path) override;
    CourseFileProblem OpenProblem() const override;
    int SaveCourseFile() override;
    OpenFileProblem JudgeOpenFile() override;
    int SaveWholeToNewFile(std::string_view reason, OthersWork others) override;
    bool SaveDeclined() const override;
    CloseOffer OfferWholeSaveBeforeClose() override;
    void CloseCourseFile() override;

    CCourseDoc& Document() const { return doc_; }

private:
    // Not owned: the CCourseDoc must outlive this object; CCourseApp resets its shell document
    // before the document it wraps.
    CCourseDoc& doc_;
};
