#include "substitute/core/daike_list.h"

#include "document/timeslice_text.h"
#include "platform/format.h"

DaikeKey KeyOf(const jgDaike& rec) { return DaikeKey{rec.qTeacher, rec.riqi, rec.ts}; }

DaikeIndex FilterDaike(const DaikeIndex& all, const std::optional<std::string>& dTeacher,
                       const std::optional<std::string>& qTeacher, const QingjiaXingzhiIndex& chosen,
                       const DateTime& start, const DateTime& end) {
    std::vector<jgDaike> kept;
    for (int i = 0; i < all.GetCount(); ++i) {
        const jgDaike r = all.GetAtByDTeacher(i);
        if (dTeacher && r.DTeacher != *dTeacher) continue;
        if (qTeacher && r.qTeacher != *qTeacher) continue;
        if (chosen.FindById(r.xingzhi) < 0) continue;
        // Written with < only: a comparison with an invalid bound is false both ways.
        if (r.riqi < start || end < r.riqi) continue;
        kept.push_back(r);
    }
    DaikeIndex out;
    out.InsertMany(kept);
    return out;
}

std::vector<std::string> DaikeRowTexts(const jgDaike& rec, const SchoolStructure& school,
                                       const QingjiaXingzhiIndex& leaveTypes) {
    const int t = leaveTypes.FindById(rec.xingzhi);
    return {rec.DTeacher,
            rec.qTeacher,
            GetTimesliceText(rec.ts, school) + " " + rec.banji + " " + rec.subject,
            rec.yuanyin,
            rec.riqi.Format("%Y-%m-%d"),
            t < 0 ? std::string() : leaveTypes.GetAt(t).quancheng,
            "第" + FormatInt(rec.zhouci) + "周",
            rec.beizhu};
}

DaikeIndex SelectedDaike(const DaikeIndex& shown, const std::vector<DaikeKey>& keys) {
    DaikeIndex out;
    for (const DaikeKey& k : keys) {
        const int i = shown.Find(k.qTeacher, k.riqi, k.ts);
        if (i < 0) continue;
        const jgDaike r = shown.GetAt(i);
        if (!out.Contains(r)) out.Insert(r);
    }
    return out;
}

QingjiaXingzhiIndex ApplyTicks(const QingjiaXingzhiIndex& working, const std::vector<std::string>& tickedIds) {
    QingjiaXingzhiIndex out;
    for (const std::string& id : tickedIds) {
        const int i = working.FindById(id);
        if (i >= 0 && out.FindById(id) < 0) out.Insert(working.GetAt(i));
    }
    return out;
}

DateTime DaikeRangeStart(const jgSchoolInfo& school) {
    return school.KaixueRiqi.IsValid() ? school.KaixueRiqi.DatePart() : school.KaixueRiqi;
}
