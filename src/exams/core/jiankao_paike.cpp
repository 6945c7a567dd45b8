/*
 * Fills an invigilation duty table from a snapshot of the exam plan. Of gathers the tables and
 * SetTables installs them and empties the duty table. Run wraps Arrange, which makes one work item
 * per room of an item and hands the list to Serve for up to three passes. Serve scores and orders
 * the items and calls ArrangeKaochang, which goes through the item's teachers in random order and
 * places each one that CheckCandidate accepts through AddKaochangTeacher. Every check reads
 * m_Duties, so each placement shapes the ones after it, and m_Result keeps the placements in
 * order.
 */
#include "exams/core/jiankao_paike.h"

#include <exception>
#include <utility>

#include "document/course_doc.h"
#include "model/identifiers.h"
#include "platform/format.h"

// Assigns each working table of the document into the engine's own fields; the run controller's
// Start calls it before the worker exists, so during a run the engine reads only m_Tables.
JiankaoTables JiankaoTables::Of(const CCourseDoc& doc) {
    const CourseDocData& d = doc.Data();
    JiankaoTables t;
    t.XiangmuInfo = d.XiangmuInfo.working;
    t.KaochangInfo = d.KaochangInfo.working;
    t.Xiangmu_Kaochang = d.Xiangmu_Kaochang.working;
    t.Xiangmu_Teacher = d.Xiangmu_Teacher.working;
    t.Kaochang_Banji = d.Kaochang_Banji.working;
    t.TeacherXuanke = d.TeacherXuanke.working;
    t.TeacherInfo = d.TeacherInfo.working;
    t.SubjectInfo = d.SubjectInfo.working;
    t.Teacher_JiankaoCishu = d.Teacher_JiankaoCishu.working;
    return t;
}

// SetRandom can replace this source before a run.
JiankaoPaike::JiankaoPaike() : m_pRandom(std::make_unique<EngineRandom>()) {}

// The failure flag is reset too, so a reused engine starts each run with m_Failed false.
void JiankaoPaike::SetTables(JiankaoTables tables) {
    m_Tables = std::move(tables);
    m_Duties.RemoveAll();
    m_Result.clear();
    m_Failed = false;
}

int JiankaoPaike::Run() {
    m_Progress.running.store(1);
    m_Progress.ClearLog();
    // Any exception from Arrange becomes a log line and sets m_Failed, and the controller's Apply
    // then leaves the document's duties as they were.
    try {
        m_Progress.AddLog("排监考表开始.\r\n");
        m_Progress.AddLog("删除原有的监考表数据.\r\n");
        // The duty table of the snapshot starts empty; the controller deletes the
        // document's duties when it applies the result.
        m_Duties.RemoveAll();
        m_Result.clear();
        Arrange();
    } catch (const std::exception& e) {
        m_Failed = true;
        m_Progress.AddLog(std::string("编排监考表出错,已停止:") + e.what() + "\r\n");
    } catch (...) {
        m_Failed = true;
        m_Progress.AddLog("编排监考表出错,已停止:未知错误\r\n");
    }
    // These closing lines run on every path. Arrange's return value is dropped and stop is raised
    // even after a normal end.
    m_Progress.AddLog("\r\n已经完成编排排监考表..\r\n");
    m_Progress.stop.store(1);
    m_Progress.elapsed.store(m_Progress.clock.GetElapsedNs());
    // This is a release store, paired with the acquire load in JiankaoRunController::Poll: once
    // that load sees 0, the duty table, result, failure flag, log and elapsed time written above
    // are visible to the GUI thread. It must stay the last store.
    m_Progress.running.store(0, std::memory_order_release);
    return 1;
}

int JiankaoPaike::Arrange() {
    m_Progress.AddLog("正在准备数据....\r\n");
    // work holds the items of the current pass; retry collects the items a pass could not fill,
    // each with teacher_num lowered to what is still missing.
    std::vector<jgPaiJiankao_data> work;
    std::vector<jgPaiJiankao_data> retry;
    const Xiangmu_KaochangIndex& rooms = m_Tables.Xiangmu_Kaochang;
    // One item per row of Xiangmu_Kaochang, with that room's session, item and invigilator count.
    for (int i = 0; i < rooms.GetCount(); ++i) {
        const jgXiangmu_Kaochang r = rooms.GetAt(i);
        jgPaiJiankao_data item;
        item.changci = r.changci;
        item.xiangmu = r.xiangmu;
        item.kaochang = r.kaochang;
        item.teacher_num = r.teacher_num;
        work.push_back(std::move(item));
    }
    m_Progress.AddLog("数据准备结束....\r\n");
    m_Progress.total.store(static_cast<int>(work.size()));
    m_Progress.AddLog("总共要安排 " + FormatInt(static_cast<long long>(work.size())) + " 间考场..\r\n");

    if (youxian_nianji_kemu == 1) {
        if (Serve(work, retry, 1) == 0) return 0;
    }
    if (youxian_kemu == 1) {
        // When pass 1 ran, pass 2 serves only its leftovers; otherwise it serves every item.
        // std::exchange leaves retry empty, so it collects only this pass's failures.
        if (youxian_nianji_kemu == 1) work = std::exchange(retry, {});
        if (Serve(work, retry, 2) == 0) return 0;
    }
    // Pass 3 takes what the last pass left, or every item when both options are 0. Example:
    // options 0 and 1 give pass 2 over all rooms, then pass 3 over the rooms pass 2 could not
    // fill. Items still short after pass 3 stay in retry and go no further.
    if (youxian_nianji_kemu == 1 || youxian_kemu == 1) work = std::exchange(retry, {});
    if (Serve(work, retry, 3) == 0) return 0;
    return 1;
}

int JiankaoPaike::Serve(std::vector<jgPaiJiankao_data>& work, std::vector<jgPaiJiankao_data>& retry, int mode) {
    // Each round rescores what is left, because every placement changes which teachers
    // CheckCandidate still accepts.
    while (!work.empty()) {
        for (jgPaiJiankao_data& item : work) {
            const int count = CountCandidates(item);
            // Eligible teachers per invigilator still needed: 6 eligible for 2 seats gives 3.0.
            // With teacher_num 0 the plain count is used, so there is no division by zero.
            item.score = item.teacher_num > 0 ? static_cast<double>(count) / item.teacher_num : count;
            if (Stopped()) return 0;
        }
        std::vector<int> order = IdentityOrder(static_cast<int>(work.size()));
        ExchangeSort(order, [&work](int a, int b) {
            return work[static_cast<std::size_t>(b)].score > work[static_cast<std::size_t>(a)].score;
        });
        std::vector<jgPaiJiankao_data> sorted;
        sorted.reserve(work.size());
        for (int i : order) sorted.push_back(work[static_cast<std::size_t>(i)]);
        work = std::move(sorted);
        if (Stopped()) return 0;

        // Items are taken from the back of the sorted list, and erasing index i leaves the lower
        // indices valid. With kuaisu_bianpai 0 only the last item is served before the rest are
        // rescored; otherwise the whole list is served on this round's scores.
        for (int i = static_cast<int>(work.size()) - 1; i >= 0; --i) {
            // This is a copy: ArrangeKaochang lowers its teacher_num, and that lowered copy is
            // what goes to retry.
            jgPaiJiankao_data item = work[static_cast<std::size_t>(i)];
            if (ArrangeKaochang(item, mode) == 1) {
                m_Progress.placed.fetch_add(1);
                m_Progress.logChanged.store(1);
            } else {
                retry.push_back(item);
            }
            // Every served item leaves work, filled or not, so the while loop ends.
            work.erase(work.begin() + i);
            if (Stopped()) return 0;
            if (kuaisu_bianpai == 0) break;
        }
    }
    return 1;
}

// Counts the item's teachers that CheckCandidate accepts for this room and session, without the
// pass's mode filter. An item's teachers lie in one index range of Xiangmu_Teacher.
int JiankaoPaike::CountCandidates(const jgPaiJiankao_data& item) const {
    const Xiangmu_TeacherIndex& teachers = m_Tables.Xiangmu_Teacher;
    const int first = teachers.FindFirstXiangmu(item.xiangmu);
    if (first < 0) return 0;
    const int last = teachers.FindLastXiangmu(item.xiangmu);
    int count = 0;
    for (int i = first; i <= last; ++i) {
        const jgKaochang_Teacher duty{item.changci, item.kaochang, item.xiangmu, teachers.GetAt(i).teacher};
        if (CheckCandidate(duty) == 1) ++count;
    }
    return count;
}

int JiankaoPaike::ArrangeKaochang(jgPaiJiankao_data& item, int mode) {
    // The source is reseeded from the time-stamp counter on every call, and its first draw is
    // discarded.
    m_pRandom->seed(static_cast<std::uint32_t>(ReadTimeStampCounter() & 0xFFFFFFFFu));
    m_pRandom->next();

    const std::string subject = m_Tables.XiangmuInfo.GetById(item.xiangmu).subject;
    const std::vector<std::string> classes = SeatedClasses(item.kaochang);
    const TeacherXuankeIndex& xuanke = m_Tables.TeacherXuanke;

    std::vector<TEACHER_INT> candidates;
    const Xiangmu_TeacherIndex& teachers = m_Tables.Xiangmu_Teacher;
    const int first = teachers.FindFirstXiangmu(item.xiangmu);
    const int last = first < 0 ? -2 : teachers.FindLastXiangmu(item.xiangmu);
    // A negative first means the item has no teachers, and the first >= 0 test ends the loop at
    // once.
    for (int i = first; first >= 0 && i <= last; ++i) {
        const std::string teacher = teachers.GetAt(i).teacher;
        // A key is drawn for every teacher, kept or not, so the filter does not shift which key
        // the later teachers get.
        const int r = m_pRandom->next();
        bool keep = false;
        if (mode == 1) {
            for (const std::string& banji : classes)
                if (xuanke.ContainsTeacherGradeSubject(teacher, GetParentId(banji), subject)) {
                    keep = true;
                    break;
                }
        } else if (mode == 2) {
            keep = !classes.empty() && xuanke.ContainsTeacherSubject(teacher, subject);
        } else {
            keep = true;
        }
        if (keep) candidates.push_back(TEACHER_INT{teacher, r});
    }

    // Sorting on the random keys puts the candidates in a random order.
    std::vector<int> order = IdentityOrder(static_cast<int>(candidates.size()));
    ExchangeSort(order, [&candidates](int a, int b) {
        return candidates[static_cast<std::size_t>(a)].number < candidates[static_cast<std::size_t>(b)].number;
    });

    int placedHere = 0;
    // Each placement enters m_Duties at once, so the later checks in this loop see it.
    for (int k : order) {
        if (placedHere >= item.teacher_num) break;
        const jgKaochang_Teacher duty{item.changci, item.kaochang, item.xiangmu,
                                      candidates[static_cast<std::size_t>(k)].teacher};
        if (CheckCandidate(duty) == 1) {
            AddKaochangTeacher(duty);
            ++placedHere;
        }
    }
    // This also holds for a teacher_num of 0 or less, with nothing placed.
    if (placedHere >= item.teacher_num) return 1;

    // Only the final pass logs a shortfall, because after passes 1 and 2 the item still goes on to
    // a later pass.
    if (mode != 1 && mode != 2) {
        m_Progress.AddLog(m_Tables.XiangmuInfo.GetById(item.xiangmu).name + "  " +
                          m_Tables.KaochangInfo.GetById(item.kaochang).name + "  没有安排完成:" + "应该有" +
                          FormatInt(item.teacher_num) + "为监考教师,只安排了" + FormatInt(placedHere) +
                          "为教师\r\n");
    }
    // Example: 3 needed and 1 placed leaves teacher_num 2 for the next pass.
    item.teacher_num -= placedHere;
    return 0;
}

// Returns 1 when the teacher may take the duty: not already on duty in the same session, under any
// most count, and clear of each exclusion whose option is 1.
int JiankaoPaike::CheckCandidate(const jgKaochang_Teacher& duty) const {
    if (m_Duties.HasTeacherInChangci(duty.teacher, duty.changci)) return 0;
    if (CheckZuiduoCishu(duty.teacher) != 1) return 0;
    if (buneng_banji_kemu == 1 && CheckBanjiSubject(duty.teacher, duty.xiangmu, duty.kaochang) != 1) return 0;
    if (buneng_nianji_kemu == 1 && CheckGradeSubject(duty.teacher, duty.xiangmu, duty.kaochang) != 1) return 0;
    if (buneng_kemu == 1 && CheckSubject(duty.teacher, duty.xiangmu) != 1) return 0;
    return 1;
}

// A teacher without a row has no limit. Otherwise the duties placed so far are counted: with
// zuiduo_num 3, a teacher with 3 duties is refused and one with 2 is accepted.
int JiankaoPaike::CheckZuiduoCishu(const std::string& teacher) const {
    const int i = m_Tables.Teacher_JiankaoCishu.Find(teacher);
    if (i < 0) return 1;
    return m_Duties.CountTeacher(teacher) >= m_Tables.Teacher_JiankaoCishu.GetAt(i).zuiduo_num ? 0 : 1;
}

// An empty return makes every exclusion check pass, so a missing teacher, item or subject never
// excludes anyone.
std::string JiankaoPaike::ExclusionSubject(const std::string& teacher, const std::string& xiangmu) const {
    if (m_Tables.TeacherInfo.FindById(teacher) < 0) return {};
    if (m_Tables.XiangmuInfo.FindById(xiangmu) < 0) return {};
    std::string subject = m_Tables.XiangmuInfo.GetById(xiangmu).subject;
    if (subject.empty() || m_Tables.SubjectInfo.FindById(subject) < 0) return {};
    return subject;
}

// Refuses a teacher who has a TeacherXuanke row for the subject in any class seated in this room.
int JiankaoPaike::CheckBanjiSubject(const std::string& teacher, const std::string& xiangmu,
                                    const std::string& kaochang) const {
    const std::string subject = ExclusionSubject(teacher, xiangmu);
    if (subject.empty() || m_Tables.KaochangInfo.FindById(kaochang) < 0) return 1;
    for (const std::string& banji : SeatedClasses(kaochang))
        if (!banji.empty() && m_Tables.TeacherXuanke.Find(teacher, banji, subject) >= 0) return 0;
    return 1;
}

// Like CheckBanjiSubject, but it matches against the GetParentId of each seated class instead of
// the class itself.
int JiankaoPaike::CheckGradeSubject(const std::string& teacher, const std::string& xiangmu,
                                    const std::string& kaochang) const {
    const std::string subject = ExclusionSubject(teacher, xiangmu);
    if (subject.empty() || m_Tables.KaochangInfo.FindById(kaochang) < 0) return 1;
    for (const std::string& banji : SeatedClasses(kaochang))
        if (!banji.empty() && m_Tables.TeacherXuanke.ContainsTeacherGradeSubject(teacher, GetParentId(banji), subject))
            return 0;
    return 1;
}

int JiankaoPaike::CheckSubject(const std::string& teacher, const std::string& xiangmu) const {
    const std::string subject = ExclusionSubject(teacher, xiangmu);
    if (subject.empty()) return 1;
    return m_Tables.TeacherXuanke.ContainsTeacherSubject(teacher, subject) ? 0 : 1;
}

// m_Duties feeds the later checks and m_Result keeps the placement order for the controller.
// onStored runs on the worker thread after both are updated.
void JiankaoPaike::AddKaochangTeacher(const jgKaochang_Teacher& duty) {
    m_Duties.Insert(duty);
    m_Result.push_back(duty);
    if (onStored) onStored(duty);
}

std::vector<std::string> JiankaoPaike::SeatedClasses(const std::string& kaochang) const {
    std::vector<std::string> out;
    const Kaochang_BanjiIndex& kb = m_Tables.Kaochang_Banji;
    const int first = kb.FindFirstByKaochang(kaochang);
    if (first < 0) return out;
    const int last = kb.FindLastByKaochang(kaochang);
    for (int i = first; i <= last; ++i) out.push_back(kb.GetAt(i).banji);
    return out;
}
