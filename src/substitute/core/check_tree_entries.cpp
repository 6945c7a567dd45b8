/*
 * Turns the group, teacher, grade and class tables into roots and children for CCheckTree. Each
 * root is one table row taken in index order. Its children are placed one by one with
 * InsertChildSorted, so the walk order only decides the order among equal texts.
 */
#include "substitute/core/check_tree_entries.h"

#include <algorithm>

#include "platform/text.h"
#include "substitute/core/fangjia_plan.h"

void InsertChildSorted(std::vector<CheckTreeChild>& siblings, CheckTreeChild child) {
    // upper_bound with a strict less-than puts the child after every equal text; for example, two
    // teachers with the same full name keep their pinyin walk order.
    const auto place = std::upper_bound(siblings.begin(), siblings.end(), child,
                                        [](const CheckTreeChild& a, const CheckTreeChild& b) {
                                            return utf16_compare(a.text, b.text) < 0;
                                        });
    siblings.insert(place, std::move(child));
}

std::vector<CheckTreeRoot> TeacherTreeEntries(const JiaoyanInfoIndex& groups, const TeacherInfoIndex& teachers,
                                              const TeacherInfoIndex& chosen) {
    std::vector<CheckTreeRoot> roots;
    for (int g = 0; g < groups.GetCount(); ++g) {
        const jgJiaoyanInfo& group = groups.GetAt(g);
        // A group with no teachers still yields a root, with no children.
        CheckTreeRoot root{group.quancheng, group.ID, {}};
        for (int t = 0; t < teachers.GetCount(); ++t) {
            const jgTeacherInfo& teacher = teachers.GetAtByPinyin(t);
            if (teacher.jiaoyanzu != group.ID) continue;
            InsertChildSorted(root.children, {teacher.quancheng, teacher.ID, chosen.FindById(teacher.ID) >= 0});
        }
        roots.push_back(std::move(root));
    }
    return roots;
}

std::vector<CheckTreeRoot> ClassTreeEntries(const GradeInfoIndex& grades, const BanjiInfoIndex& classes) {
    std::vector<CheckTreeRoot> roots;
    for (int g = 0; g < grades.GetCount(); ++g) {
        const jgGradeInfo& grade = grades.GetAt(g);
        CheckTreeRoot root{grade.quancheng, grade.ID, {}};
        // Class numbers run 1..banjinum; a banjinum of 0 or less gives a root without children.
        for (int m = 1; m <= grade.banjinum; ++m) {
            const int i = classes.FindById(FangjiaClassId(grade.ID, m));
            if (i < 0) continue;
            const jgBanjiInfo& banji = classes.GetAt(i);
            InsertChildSorted(root.children, {banji.jiancheng, banji.ID, false});
        }
        roots.push_back(std::move(root));
    }
    return roots;
}
