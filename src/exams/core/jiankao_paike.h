#pragma once
// The invigilation arrangement engine. It works on a snapshot of the exam plan taken on
// the GUI thread and fills a duty table of its own: one work item per room of an item,
// rooms with the fewest eligible teachers per seat first, up to three passes that widen
// the choice from teachers of the subject in the room's grades to any teacher of the
// item. The result is the ordered list of duties; the run controller applies it to the
// document. Run may be called on a worker thread; while it runs, other threads touch
// only the progress record.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_random.h"
#include "engine/paike_progress.h"
#include "model/exam_tables.h"
#include "model/name_tables.h"
#include "model/xuanke_tables.h"

class CCourseDoc;

// Copies of the working tables the engine reads.
struct JiankaoTables {
    XiangmuInfoIndex XiangmuInfo;
    KaochangInfoIndex KaochangInfo;
    Xiangmu_KaochangIndex Xiangmu_Kaochang;
    Xiangmu_TeacherIndex Xiangmu_Teacher;
    Kaochang_BanjiIndex Kaochang_Banji;
    TeacherXuankeIndex TeacherXuanke;
    TeacherInfoIndex TeacherInfo;
    SubjectInfoIndex SubjectInfo;
    TeacherJiankaoCishuIndex Teacher_JiankaoCishu;

    static JiankaoTables Of(const CCourseDoc& doc);
};

// One room of one item still to be served.
struct jgPaiJiankao_data {
    std::string changci;
    std::string xiangmu;
    std::string kaochang;
    int teacher_num = 0;  // invigilators still to place
    double score = 0;     // eligible teachers per invigilator still to place
};

// A teacher of the item with its random key.
struct TEACHER_INT {
    std::string teacher;
    int number = 0;
};

class JiankaoPaike {
public:
    JiankaoPaike();
    JiankaoPaike(const JiankaoPaike&) = delete;
    JiankaoPaike& operator=(const JiankaoPaike&) = delete;

    // Takes the plan to arrange; the duty table and the result start empty.
    void SetTables(JiankaoTables tables);

    // The whole run; catches every exception (logged, `failed` set). Sets running to 0
    // as its very last action. Returns 1.
    int Run();
    // 1 when every pass ran, 0 when stopped.
    int Arrange();
    int CountCandidates(const jgPaiJiankao_data& item) const;
    // Mode 1: teachers of the subject in a seated class's grade; 2: of the subject, only
    // for a room with seated classes; 3: every teacher of the item. 1 when the room got
    // all its invigilators; otherwise teacher_num is lowered by what was placed.
    int ArrangeKaochang(jgPaiJiankao_data& item, int mode);
    int CheckCandidate(const jgKaochang_Teacher& duty) const;
    int CheckZuiduoCishu(const std::string& teacher) const;
    int CheckBanjiSubject(const std::string& teacher, const std::string& xiangmu, const std::string& kaochang) const;
    int CheckGradeSubject(const std::string& teacher, const std::string& xiangmu, const std::string& kaochang) const;
    int CheckSubject(const std::string& teacher, const std::string& xiangmu) const;
    void AddKaochangTeacher(const jgKaochang_Teacher& duty);

    // ---- options, written only while no run is going ----
    int buneng_banji_kemu = 1;
    int youxian_nianji_kemu = 1;
    int youxian_kemu = 1;
    int buneng_nianji_kemu = 0;
    int buneng_kemu = 0;
    int kuaisu_bianpai = 1;

    PaikeProgress m_Progress;

    // ---- result, read after the run ----
    const Kaochang_TeacherIndex& Duties() const { return m_Duties; }
    // Duties in the order they were placed.
    const std::vector<jgKaochang_Teacher>& Result() const { return m_Result; }
    bool Failed() const { return m_Failed; }
    const JiankaoTables& Tables() const { return m_Tables; }

    // ---- seams ----
    void SetRandom(std::unique_ptr<EngineRandom> r) { m_pRandom = std::move(r); }
    // Called after each duty stored (tests raise stop, throw or hold the run there).
    std::function<void(const jgKaochang_Teacher&)> onStored;

private:
    bool Stopped() const { return m_Progress.stop.load(std::memory_order_relaxed) != 0; }
    // Serves the work list in one pass; failures go to `retry`. 0 when stopped.
    int Serve(std::vector<jgPaiJiankao_data>& work, std::vector<jgPaiJiankao_data>& retry, int mode);
    // Classes seated in the room, in class-ID order.
    std::vector<std::string> SeatedClasses(const std::string& kaochang) const;
    // The item's subject when it and everything the exclusions read exist, else empty.
    std::string ExclusionSubject(const std::string& teacher, const std::string& xiangmu) const;

    JiankaoTables m_Tables;
    Kaochang_TeacherIndex m_Duties;
    std::vector<jgKaochang_Teacher> m_Result;
    bool m_Failed = false;
    std::unique_ptr<EngineRandom> m_pRandom;
};
