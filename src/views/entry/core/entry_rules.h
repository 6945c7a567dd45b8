#pragma once
// Rules shared by every list view that enters records: the name clean-up, the choice of a
// new identifier, the message texts and the item-data convention. The add, modify and
// delete steps built on them are in entry_flow.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/passed_over.h"

// Item data of an entry that stands for all ("全部", "全校", "全周").
inline constexpr int kAllEntriesData = -100;

// One row of a record list: the record's ID (the row's item data) and its column texts.
struct EntryRow {
    std::string id;
    std::vector<std::string> texts;
};

// Rows ID, full name, short name of a name table, in ID order.
template <class Table>
std::vector<EntryRow> IdNameRows(const Table& table) {
    std::vector<EntryRow> rows;
    rows.reserve(static_cast<std::size_t>(table.GetCount()));
    for (int i = 0; i < table.GetCount(); ++i) {
        const auto& r = table.GetAt(i);
        rows.push_back({r.ID, {r.ID, r.quancheng, r.jiancheng}});
    }
    return rows;
}

// The first of from..999, zero-padded to `width` characters, for which `taken` is false.
// An import that takes one ID after another goes on from one past the last it took.
template <class Taken>
std::optional<std::string> FirstFreeIdWhere(int width, Taken taken, int from = 0) {
    for (int n = from; n <= 999; ++n) {
        std::string id = FormatZeroPadded(n, width);
        if (!taken(id)) return id;
    }
    return std::nullopt;
}

// The first of "000".."999" (width 3) or "0000".."0999" (width 4) that none of the tables
// holds (FindById < 0); nothing when all are taken.
template <class... Tables>
std::optional<std::string> FirstFreeId(int width, const Tables&... tables) {
    return FirstFreeIdWhere(width, [&](const std::string& id) { return ((tables.FindById(id) >= 0) || ...); });
}

// Why an import passes over a record to add once every ID of `width` is taken:
// "<noun>编号0000-0999已用完", and when records deleted since the save still hold some,
// ",已删除<noun>的编号在保存课程表后才能再用". Said once, whatever the rows.
template <class Table>
PassCause NoFreeIdCause(std::string_view noun, int width, const Table& working, const Table& stored) {
    std::string text = std::string(noun) + "编号" + FormatZeroPadded(0, width) + "-" + FormatZeroPadded(999, width) +
                       "已用完";
    for (int i = 0; i < stored.GetCount(); ++i) {
        if (working.FindById(stored.GetAt(i).ID) >= 0) continue;
        text += ",已删除" + std::string(noun) + "的编号在保存课程表后才能再用";
        break;
    }
    return WholeTimetableCause(std::move(text));
}

// Where a new entry goes among entries shown in `texts` (utf16_compare order): after
// every entry whose text is not greater, so equal texts keep their insertion order.
int SortedInsertPlace(const std::vector<std::string>& texts, std::string_view text);

// What the messages of one kind of record say: its noun and its deletion warning.
struct EntryNoun {
    std::string_view noun;
    std::string_view deleteWarning;  // empty: deletes without asking
};

namespace entry_nouns {
inline constexpr EntryNoun kJiaoyanzu{"教研组", "删除教研组会删除与之相关的相关的教师!\n是否继续?"};
inline constexpr EntryNoun kGrade{"年级", "删除年级会删除与之相关的班级信息 选课 约束限制 已经排好的课程等!\n是否继续?"};
inline constexpr EntryNoun kBanji{"班级", ""};
inline constexpr EntryNoun kTeacher{"教师", "删除教师会删除与之相关 选课 约束限制 已经排好的课程等!\n是否继续?"};
inline constexpr EntryNoun kSubject{"科目", "删除科目会删除与之相关的选课 约束限制 已经排好的课程等!\n是否继续?"};
inline constexpr EntryNoun kJiaoshi{"教室(类别)",
                                    "删除教室(类别)会删除与之相关的班级信息 选课 约束限制 已经排好的课程等!\n是否继续?"};
inline constexpr EntryNoun kJiaoshiBanji{"教师班级", ""};
inline constexpr EntryNoun kQingjiaXingzhi{"请假性质", "删除请假性质会删除与之相关的相关的代课内容!\n是否继续?"};
}  // namespace entry_nouns

// "此%s名已存在是否继续添加?\n请尽量不要有重复的%s名."
std::string DuplicateOnAddText(std::string_view noun);
// "此%s名已存在是否继续修改?\n请尽量不要有重复的%s名."
std::string DuplicateOnModifyText(std::string_view noun);
// "%s名称为空是否继续添加?" (modify asks the same words)
std::string EmptyNameText(std::string_view noun);
// "请在列表中选中一个%s!"
std::string SelectOneText(std::string_view noun);
// "因为不能同时更改两个以上的%s信息,所以修改信息只能选中一个%s!"
std::string OnlyOneText(std::string_view noun);
// "请在列表中至少选中一个%s!"
std::string SelectAtLeastOneText(std::string_view noun);

// A question: caption "提示", Yes and No; true only for Yes.
bool AskYesNo(std::string_view text);
// A deletion warning: caption "警告", Yes and No, exclamation icon; true only for Yes.
bool WarnYesNo(std::string_view text);
// Any other message: the program's title and OK.
void Tell(std::string_view text);
