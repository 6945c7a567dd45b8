/*
 * Builds the class-by-subject teacher table of the total-course dialog from the subject, class,
 * assignment and teacher tables.
 */
#include "views/assignment/core/all_kecheng_grid.h"

#include "document/subject_type_text.h"

AllKechengGridData AllKechengGrid(const SubjectInfoIndex& subjects, const BanjiInfoIndex& classes,
                                  const TeacherXuankeIndex& tx, const TeacherInfoIndex& teachers) {
    AllKechengGridData grid;
    // With no subjects the grid stays empty: no corner header and no class rows.
    if (subjects.GetCount() == 0) return grid;
    grid.headers.push_back("  ");
    for (int j = 0; j < subjects.GetCount(); ++j) {
        const jgSubjectInfo& s = subjects.GetAtByPinyin(j);
        grid.subjectIds.push_back(s.ID);
        grid.headers.push_back(s.quancheng + "\r\n" + SubjectTypeText(s.type, SubjectTypeStyle::Bracket));
    }
    for (int k = 0; k < classes.GetCount(); ++k) {
        const jgBanjiInfo& b = classes.GetAt(k);
        grid.banjiIds.push_back(b.ID);
        std::vector<std::string> row{b.quancheng};
        for (const std::string& subject : grid.subjectIds) {
            std::string cell;
            // x is a position in the class-ordered view, so it is read back with GetAtByBanji; a
            // teacher no longer in the teacher table leaves the cell empty.
            const int x = tx.FindFirstByBanjiSubject(b.ID, subject);
            if (x >= 0) {
                const int t = teachers.FindById(tx.GetAtByBanji(x).teacher);
                if (t >= 0) cell = teachers.GetAt(t).quancheng;
            }
            row.push_back(std::move(cell));
        }
        grid.rows.push_back(std::move(row));
    }
    return grid;
}
