/*
 * Finds the rows of a name table whose IDs share a parent part. A bisection over the ID order,
 * with a comparator on the parent ID, finds one such row, and RunFirst / RunLast widen it to the
 * ends of that run.
 */
#include "model/name_tables.h"

#include "model/identifiers.h"
#include "model/table_common.h"
#include "platform/text.h"

namespace {
// Three-way comparison of a row's parent ID with a parent ID.
template <class Table>
auto ParentCmp(const Table& table, std::string_view parentId) {
    // The lambda holds the table by reference, so it must not outlive it. BisectFind needs the ID
    // order to keep parent parts ascending under this same utf16_compare.
    return [&table, parentId](int i) { return utf16_compare(GetParentId(table.GetAt(i).ID), parentId); };
}
}  // namespace

int BanjiInfoIndex::FindAnyOfGrade(std::string_view gradeId) const {
    return BisectFind(GetCount(), ParentCmp(*this, gradeId));
}

int BanjiInfoIndex::FindFirstOfGrade(std::string_view gradeId) const {
    // Each First / Last call runs the bisection again and then walks back, or forward up to
    // GetCount(), while the comparator stays 0.
    return RunFirst(FindAnyOfGrade(gradeId), ParentCmp(*this, gradeId));
}

int BanjiInfoIndex::FindLastOfGrade(std::string_view gradeId) const {
    return RunLast(GetCount(), FindAnyOfGrade(gradeId), ParentCmp(*this, gradeId));
}

int JiaoshiBanjiInfoIndex::FindAnyOfJiaoshi(std::string_view jiaoshiId) const {
    return BisectFind(GetCount(), ParentCmp(*this, jiaoshiId));
}

int JiaoshiBanjiInfoIndex::FindFirstOfJiaoshi(std::string_view jiaoshiId) const {
    return RunFirst(FindAnyOfJiaoshi(jiaoshiId), ParentCmp(*this, jiaoshiId));
}

int JiaoshiBanjiInfoIndex::FindLastOfJiaoshi(std::string_view jiaoshiId) const {
    return RunLast(GetCount(), FindAnyOfJiaoshi(jiaoshiId), ParentCmp(*this, jiaoshiId));
}
