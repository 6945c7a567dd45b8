/*
 * Builds the pair list rows, checks and performs adds and deletes of head-teacher pairs, and maps
 * document hints to the parts of the view to refill. Adds and deletes report through HostMessage
 * and change the document only when their checks pass.
 */
#include "views/assignment/core/banzhuren_rules.h"

#include "document/course_doc_hint.h"
#include "platform/host.h"
#include "views/assignment/core/teacher_xuanke_rules.h"

std::vector<BanzhurenListRow> BanzhurenRows(const CourseDocData& d) {
    const BanzhurenIndex& table = d.Banzhuren.working;
    std::vector<BanzhurenListRow> rows;
    // The table is read from its last entry to its first, so rows come out in descending class
    // order.
    for (int i = table.GetCount() - 1; i >= 0; --i) {
        const jgBanzhuren p = table.GetAt(i);
        rows.push_back({p, BanjiFullName(d, p.banji), TeacherFullName(d, p.teacher)});
    }
    return rows;
}

std::string BanzhurenAddRefusal(const CourseDocData& d, const std::string& banji, const std::string& teacher) {
    // The checks run in order and the first failure wins: an empty class together with a taken
    // teacher reports no class.
    if (banji.empty() || d.BanjiInfo.working.FindById(banji) < 0) return kBanzhurenNoClass;
    if (teacher.empty() || d.TeacherInfo.working.FindById(teacher) < 0) return kBanzhurenNoTeacher;
    // A class or teacher already in a pair refuses the add, so each class and each teacher appear
    // in at most one pair.
    if (d.Banzhuren.working.FindByBanji(banji) >= 0) return kBanzhurenClassTaken;
    if (d.Banzhuren.working.FindByTeacher(teacher) >= 0) return kBanzhurenTeacherTaken;
    return {};
}

bool AddBanzhurenChecked(CCourseDoc& doc, const std::string& banji, const std::string& teacher) {
    const std::string refusal = BanzhurenAddRefusal(doc.Data(), banji, teacher);
    if (!refusal.empty()) {
        HostMessage(refusal);
        return false;
    }
    doc.AddBanzhuren(jgBanzhuren{banji, teacher}, 1);
    return true;
}

bool DeleteBanzhurenPairs(CCourseDoc& doc, const std::vector<std::string>& classes) {
    if (classes.empty()) {
        HostMessage(kBanzhurenNothingSelected);
        return false;
    }
    // A class selected twice counts once.
    std::vector<jgBanzhuren> pairs;
    // chosen is a scratch index, used only to spot classes already seen in this call.
    BanzhurenIndex chosen;
    const BanzhurenIndex& table = doc.Data().Banzhuren.working;
    for (const std::string& banji : classes) {
        const int i = table.FindByBanji(banji);
        // Classes that no longer have a pair are skipped.
        if (i < 0 || chosen.FindByBanji(banji) >= 0) continue;
        chosen.Insert(table.GetAt(i));
        pairs.push_back(table.GetAt(i));
    }
    // The deletes and the extra HINT_BANZHUREN_DELETE run inside one hint batch.
    doc.InHintBatch([&] {
        doc.DeleteMany(pairs);
        doc.UpdateAllViews(HINT_BANZHUREN_DELETE);
    });
    return true;
}

BanzhurenRefresh BanzhurenRefreshFor(int hint) {
    switch (hint) {
        case HINT_BANJIINFO_UPDATE: return {true, true, false};
        case HINT_TEACHERINFO_UPDATE: return {true, false, true};
        case HINT_BANZHUREN_ADD:
        case HINT_BANZHUREN_DELETE:
        case HINT_BANZHUREN_UPDATE: return {true, false, false};
        case HINT_BANJIINFO_ADD:
        case HINT_BANJIINFO_DELETE: return {false, true, false};
        case HINT_TEACHERINFO_ADD:
        case HINT_TEACHERINFO_DELETE: return {false, false, true};
        // Any other hint refills nothing.
        default: return {};
    }
}
