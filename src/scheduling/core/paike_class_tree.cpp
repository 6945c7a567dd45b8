#include "scheduling/core/paike_class_tree.h"

#include <algorithm>

#include "platform/format.h"
#include "platform/text.h"

// Builds the grade-and-class tree for the scheduling dialog. For each grade in table order, it
// looks up the classes by number 1..banjinum, skips numbers that have no record, and inserts each
// class into the grade's list sorted by short name.
std::vector<PaikeTreeGrade> BuildPaikeClassTree(const GradeInfoIndex& grades, const BanjiInfoIndex& classes) {
    std::vector<PaikeTreeGrade> tree;
    for (int g = 0; g < grades.GetCount(); ++g) {
        const jgGradeInfo& grade = grades.GetAt(g);
        PaikeTreeGrade node{grade.ID, grade.quancheng, {}};
        for (int n = 1; n <= grade.banjinum; ++n) {
            // The class ID is the grade ID followed by FormatSerial(n). A grade with banjinum 0
            // gets an empty class list.
            const int i = classes.FindById(grade.ID + FormatSerial(n));
            if (i < 0) continue;
            const jgBanjiInfo& c = classes.GetAt(i);
            PaikeTreeClass item{c.ID, c.jiancheng};
            // A sorted insert: behind every sibling whose text is not greater.
            auto at = std::upper_bound(node.classes.begin(), node.classes.end(), item,
                                       [](const PaikeTreeClass& a, const PaikeTreeClass& b) {
                                           return utf16_compare(a.text, b.text) < 0;
                                       });
            node.classes.insert(at, item);
        }
        tree.push_back(std::move(node));
    }
    return tree;
}
