#pragma once
// The exam items list: the add check, the rows of the list and the subjects offered.
#include <optional>
#include <string>
#include <vector>

#include "model/exam_tables.h"
#include "model/name_tables.h"
#include "views/entry/core/entry_rules.h"

class CCourseDoc;

// An item as read from the form; an empty changci or subject: none chosen.
struct ItemDraft {
    std::string changci;
    std::string name;
    DateTime sdt;
    DateTime edt;
    std::string subject;
};

// The first refusal of a new item, or nothing when it may be added.
std::optional<std::string> CheckItemAdd(const ItemDraft& draft, const ChangciInfoIndex& sessions,
                                        const XiangmuInfoIndex& items);

// Rows ID, name, session, subject, date, start, end, minutes in ID order.
std::vector<EntryRow> ItemRows(const XiangmuInfoIndex& items, const ChangciInfoIndex& sessions,
                               const SubjectInfoIndex& subjects);

// The regular subjects as offered: full name + " (正课)" with the subject ID, in text order.
std::vector<EntryRow> RegularSubjectEntries(const SubjectInfoIndex& subjects);

// Adds the item after the checks (refusals told); the record added, or nothing.
std::optional<jgXiangmuInfo> AddItem(CCourseDoc& doc, const ItemDraft& draft);

// Deletes the items of the IDs after the warning; 204 once. Returns the number deleted.
int DeleteItems(CCourseDoc& doc, const std::vector<std::string>& ids);
