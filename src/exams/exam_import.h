#pragma once
// The one runner of every exam import: the open dialog, the whole sheet read before
// anything changes, the import itself, one hint and the count message.
#include <functional>
#include <string>

#include "exams/core/exam_common.h"

class CCourseDoc;
class QWidget;
class WorkbookSheet;

struct ExamImport {
    std::string title;        // the open dialog's caption
    std::string defaultName;  // empty for none
    int hint = 0;             // sent once, without sender, when anything was imported
    std::function<ExamImportCounts(CCourseDoc&, const WorkbookSheet&)> import;
    std::function<std::string(const ExamImportCounts&)> countText;
};

// Cancel does nothing; a missing or unreadable file is told and nothing changes.
void RunExamImport(CCourseDoc& doc, const ExamImport& import, QWidget* parent);
