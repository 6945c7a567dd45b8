#pragma once
// Adding substitute records: the absent teacher's week as the period picker shows it, the
// records an input describes, the teachers who could take them over, and the checks and
// the add itself. Nothing here touches a widget; messages come back as texts, in the order
// the caller shows them (ShowDaikeMessages).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "controls/core/cell_texts.h"
#include "model/daike_tables.h"
#include "model/school_structure.h"

class CCourseDoc;

namespace daike_text {
inline constexpr const char* kNoAbsentTeacher = "请选择请假(被代课)教师!";
inline constexpr const char* kNoContent = "请设置代课内容";
inline constexpr const char* kNoSubstitute = "请选择代课教师!";
inline constexpr const char* kNoLeaveType = "请设置请假性质.";
inline constexpr const char* kWeekdayMismatch = "对不起,您选择的代课日期与选择的星期不吻合!\r\n请更改星期或日期";
inline constexpr const char* kOutsideTerm = "对不起,您选择的代课日期不在教学周期内!\r\n请更改代课日期";
}  // namespace daike_text

// One slot of the absent teacher's week: what its picker cell shows and keeps.
struct AbsentTeacherCell {
    Timeslice ts;
    CellTexts texts;  // texts.apply false: leave the cell as it is
};
// Every slot of the school's slot list, in list order, for the teacher (by ID).
std::vector<AbsentTeacherCell> AbsentTeacherCells(const CCourseDoc& doc, const std::string& teacherId);

// The add dialog's input as the records are built from it.
struct DaikeInput {
    bool manual = false;
    std::optional<std::string> absentTeacherId;  // nothing: no absent teacher chosen
    // Grid mode: the marked cells, each with the lesson it keeps.
    std::vector<std::pair<Timeslice, jgCourseAll>> marked;
    // Manual mode: the texts as typed and the three boxes (nothing: no selection).
    std::string banjiText;
    std::string subjectText;
    std::optional<int> day;
    std::optional<int> wubie;
    std::optional<int> period;
    DateTime date;  // the chosen day at 00:00:00
};

// The switches of the substitute search and the add.
struct DaikeFlags {
    bool merge = false;          // 合并代课
    bool ignoreLessons = false;  // 忽略有课
    bool sameGroup = false;      // 同教研组
    bool sameClass = true;       // 同班级
    bool schedulable = true;     // 是否可排
};

struct DaikeBuild {
    DaikeIndex records;
    std::string message;  // shown before anything else; empty when none
};
// The records of the input (no absent teacher, or one the table lacks: none). A marked
// lesson whose class or subject is missing from its table raises NamedFaultException, and
// so do the search and the checks below, which build the records first.
DaikeBuild BuildDaikeRecords(const DaikeInput& input, const CCourseDoc& doc);

// Number of classes in a class text: 0 when empty, else 1 + the ASCII commas.
int CountBanji(const std::string& banji);

struct SubstituteSearch {
    std::vector<std::string> messages;
    std::vector<std::string> teacherIds;  // pinyin order
};
// The teachers who could take over the records of the input, or the messages why none
// were searched.
SubstituteSearch FilterSubstitutes(const DaikeInput& input, const DaikeFlags& flags, const CCourseDoc& doc);

struct DaikeCheck {
    std::vector<std::string> messages;  // empty: every check passed
    DaikeIndex records;
    std::string substituteName;
    std::string leaveTypeId;
    bool Passed() const { return messages.empty(); }
};
// The checks of the add, in order; the first failure ends them.
DaikeCheck CheckAddDaike(const DaikeInput& input, const DaikeFlags& flags,
                         const std::optional<std::string>& substituteId,
                         const std::optional<std::string>& leaveTypeId, const CCourseDoc& doc);

// Completes and adds every record without notification, then sends 0x85 once with the
// records added and `source` (the add dialog) as its DaikeChange.
void AddDaikeRecords(CCourseDoc& doc, const DaikeIndex& records, const std::string& leaveTypeId,
                     const std::string& reason, const std::string& remark, const std::string& substituteName,
                     const void* source);

// Each message through the host: the program's title, OK.
void ShowDaikeMessages(const std::vector<std::string>& messages);
