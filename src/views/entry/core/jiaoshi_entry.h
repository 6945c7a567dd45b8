#pragma once
// The classroom-type and classroom lists. A type's room count makes the document create
// and delete its rooms (see counted_entry.h); a room is only renamed and its capacity set.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "views/entry/core/counted_entry.h"

class CCourseDoc;

// Classroom types: IDs "000".."999" free in the working and the stored table, both name
// tests asked, each delete announced by the document and HINT_JIAOSHIINFO_DELETE once more.
EntryOps<JiaoshiInfoIndex> JiaoshiOps(CCourseDoc& doc);
// ID, 全称, 简称, 班级数 (the room count).
std::vector<EntryRow> JiaoshiRows(const JiaoshiInfoIndex& types);

// Classrooms (nouns 教师班级): both name tests asked, updates only.
EntryOps<JiaoshiBanjiInfoIndex> JiaoshiBanjiOps(CCourseDoc& doc);
// ID, 全称, 简称, 人数 (empty for a capacity of 0 or less), in ascending ID order.
std::vector<EntryRow> JiaoshiBanjiRows(const JiaoshiBanjiInfoIndex& rooms);
// Modify: selection, the capacity (read once a row is selected; nothing stops; no bound),
// the empty-name test, clean-up, duplicate test.
std::optional<jgJiaoshiBanjiInfo> ModifyJiaoshiBanji(CCourseDoc& doc, const std::vector<std::string>& selected,
                                                     const jgJiaoshiBanjiInfo& draft,
                                                     const std::function<std::optional<int>()>& readCapacity);
