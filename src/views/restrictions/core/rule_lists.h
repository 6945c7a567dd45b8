#pragma once
// What the rule and pair views of the restrictions share: names that fall back to the
// identifier when the record has gone, the subject list of a grade, the keys
// that rows carry as item data, and the delete of the selected rows.
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "views/assignment/core/grade_xuanke_rules.h"
#include "views/entry/core/entry_rules.h"

inline constexpr const char* kRuleNothingSelected = "请在列表中至少选中一条记录!";

// A grade's, teacher's or subject's full name; the identifier itself when it is missing.
std::string GradeNameOrId(const CourseDocData& data, const std::string& grade);
std::string TeacherNameOrId(const CourseDocData& data, const std::string& teacher);
// The subject's full name followed by its type as "[正课]" (no blank); the identifier
// alone when the subject is missing.
std::string SubjectTaggedName(const CourseDocData& data, const std::string& subject);

// The subjects the grade has course selections of, in subject-ID order, through the type
// filter (nothing: all); texts as ResSubjectItems shows them (full name + " (正课)" and
// the like). A course selection whose subject is missing is skipped; an unknown grade has
// none.
std::vector<BoxEntry> GradeSubjectEntries(const CourseDocData& data, const std::string& grade,
                                          std::optional<int> type);

// The item data of a row: the record's key fields joined by U+001F.
std::string RowKey(std::initializer_list<std::string> fields);

// The records of the selected rows (their keys, top first), found among `rows` (the
// working table in its order); a key that matches no row is passed over.
template <class Rec, class KeyOf>
std::vector<Rec> RecordsOfKeys(const std::vector<Rec>& rows, KeyOf keyOf, const std::vector<std::string>& keys) {
    std::vector<Rec> picked;
    for (const std::string& key : keys)
        for (const Rec& r : rows)
            if (keyOf(r) == key) {
                picked.push_back(r);
                break;
            }
    return picked;
}

// 删除 of a rule list: with no row selected the message; otherwise, without a question,
// the records of the selected rows collected first, each deleted with notify 0, then the
// hint once with no sender and no object. Returns whether a row was selected.
template <class Rec, class KeyOf, class Delete>
bool DeleteRuleRows(CCourseDoc& doc, const std::vector<Rec>& rows, KeyOf keyOf,
                    const std::vector<std::string>& keys, Delete del, int hint) {
    if (keys.empty()) {
        Tell(kRuleNothingSelected);
        return false;
    }
    for (const Rec& r : RecordsOfKeys(rows, keyOf, keys)) del(doc, r);
    doc.UpdateAllViews(hint);
    return true;
}

// The rows of a table in its first order.
template <class Table>
auto TableRows(const Table& table) -> std::vector<std::decay_t<decltype(table.GetAt(0))>> {
    std::vector<std::decay_t<decltype(table.GetAt(0))>> rows;
    rows.reserve(static_cast<std::size_t>(table.GetCount()));
    for (int i = 0; i < table.GetCount(); ++i) rows.push_back(table.GetAt(i));
    return rows;
}
