#pragma once
#include <string>
#include <string_view>

#include "document/course_save_statements.h"
#include "document/file_signature.h"

// What the shell needs of the main document. The document supplies an implementation
// once it exists; until then no timetable is open.
class ShellDocument {
public:
    virtual ~ShellDocument() = default;
    virtual bool IsOpen() const = 0;
    // Whether it holds changes to write into its file (edits that leave every row as the file
    // holds it are none).
    virtual bool IsModified() const = 0;
    virtual std::string CourseName() const = 0;
    virtual std::string FilePath() const = 0;
    // 1 on success, 0 on failure (the document has told the user what it found).
    virtual int OpenCourseFile(const std::string& path) = 0;
    // Why the last open refused its file; None after a success, or when the document said why.
    virtual CourseFileProblem OpenProblem() const = 0;
    virtual int SaveCourseFile() = 0;
    // Why the open file no longer lies as the document last left it (gone, unreadable,
    // changed by another program, saved by another copy of the program), as the save says it,
    // or that another copy of the program held it past the wait (said already).
    virtual OpenFileProblem JudgeOpenFile() = 0;
    // Says `reason` and offers to save the whole timetable as a new file, which then becomes
    // the open one: 1 when saved, 0 when declined (SaveDeclined) or failed (said why). `others`:
    // what the open file holds that the document did not write; choosing its name warns first.
    virtual int SaveWholeToNewFile(std::string_view reason, OthersWork others) = 0;
    // The last save wrote nothing and said why, or the user declined to save elsewhere: no
    // failure to report.
    virtual bool SaveDeclined() const = 0;
    // Before the timetable is let go: where its file no longer lies as the document last left
    // it, says why and offers the whole save, with unsaved changes or without (Close: saved
    // whole or let go; KeepOpen: cancelled, SaveDeclined, or failed); FileAsLeft without a word.
    virtual CloseOffer OfferWholeSaveBeforeClose() = 0;
    // Closes the view windows and the timetable; asks about unsaved changes and may be
    // cancelled there, leaving the timetable open.
    virtual void CloseCourseFile() = 0;
};

// The main document, or nullptr while there is none.
ShellDocument* MainDocument();
void SetMainDocument(ShellDocument* document);

// The state the shell shows: whether a timetable is open, its course name and file.
struct TimetableStatus {
    bool open = false;
    std::string courseName;
    std::string filePath;
};
TimetableStatus CurrentTimetable();
