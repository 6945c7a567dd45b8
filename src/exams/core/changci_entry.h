#pragma once
// The exam sessions list: the add check and the rows of the list.
#include <optional>
#include <string>
#include <vector>

#include "model/exam_tables.h"
#include "views/entry/core/entry_rules.h"

class CCourseDoc;

// The first refusal of a new session, or nothing when it may be added (its ID then
// is FirstFreeId over the working sessions).
std::optional<std::string> CheckSessionAdd(const std::string& name, const DateTime& riqi, const DateTime& sdt,
                                           const DateTime& edt, const ChangciInfoIndex& sessions);

// Rows ID, name, date, start, end, minutes in date order (by date, then start).
std::vector<EntryRow> SessionRows(const ChangciInfoIndex& sessions);

// Adds the session after the checks (refusals told); the record added, or nothing.
std::optional<jgChangciInfo> AddSession(CCourseDoc& doc, const std::string& name, const DateTime& riqi,
                                        const DateTime& sdt, const DateTime& edt);

// Deletes the sessions of the IDs (top first) after the warning; 201 once. Returns the
// number deleted.
int DeleteSessions(CCourseDoc& doc, const std::vector<std::string>& ids);
