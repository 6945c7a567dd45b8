#pragma once
// The automatic scheduling engine. It copies the open timetable into a private working
// document without a host, prepares the work lists of the ticked classes and places
// lessons phase by phase, reporting only through its progress record. Run may be called
// on a worker thread; while it runs, other threads touch only the options and the
// progress record.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_random.h"
#include "engine/paike_checks.h"
#include "engine/paike_progress.h"
#include "engine/paike_rule_cache.h"
#include "model/course_all_index.h"
#include "model/hebanke_tables.h"
#include "model/name_tables.h"
#include "model/subject_restriction_tables.h"
#include "model/xuanke_tables.h"

class CCourseDoc;
class CoursePaike;

// One consecutive-lesson rule applied to one class.
struct PAILIANTANGDATA {
    std::string banji;
    std::string subject;
    std::string jiaoshi;  // classroom type; empty: no classroom
    int cishu = 0;        // runs still to place
    int num = 0;          // periods per run
    int score = 0;
    int type = 1;  // lesson type: 4 for a self-study subject, else 1
};

// A combined-class item with its ranking score.
struct STRING_DOUBLE {
    std::string key;
    double score = 0;
};

// A self-study selection with its ranking value.
struct TEACHERXUANKE_INT {
    jgTeacherXuanke sel;
    int value = 0;
};

// Placement with displacement of lessons already placed, and the repair pass.
// A fresh ordinary lesson of a selection at a slot: class, subject and teacher, type 1.
jgCourseAll FreshLesson(const jgTeacherXuanke& sel, const Timeslice& ts);

class Displacement {
public:
    virtual ~Displacement() = default;
    // 1 when the lesson was placed (added, counted and its selection lowered), else 0.
    virtual int PlaceByTiaoke(CoursePaike& engine, const jgCourseAll& lesson) = 0;
    virtual void PlaceRemainingByTiaoke(CoursePaike& engine) = 0;
};

// Places nothing.
class NoDisplacement : public Displacement {
public:
    int PlaceByTiaoke(CoursePaike&, const jgCourseAll&) override { return 0; }
    void PlaceRemainingByTiaoke(CoursePaike&) override {}
};

// Places an ordinary lesson at a free slot of its class, or at a slot whose ordinary or
// self-study lesson can move to a free slot first; the move and place decisions are the
// manual adjustment's validators'. At most one lesson moves per lesson placed.
class TiaokeDisplacement : public Displacement {
public:
    int PlaceByTiaoke(CoursePaike& engine, const jgCourseAll& lesson) override;
    void PlaceRemainingByTiaoke(CoursePaike& engine) override;
    int placedCount = 0;  // lessons this object stored and counted
    int movedCount = 0;   // lessons moved to make room, kept moved
};

class CoursePaike {
public:
    // `mainDoc` is the open timetable every Reset copies.
    explicit CoursePaike(CCourseDoc* mainDoc);
    ~CoursePaike();
    CoursePaike(const CoursePaike&) = delete;
    CoursePaike& operator=(const CoursePaike&) = delete;

    // A fresh empty working document, also the check context's document.
    CCourseDoc* CreateWorkDoc();
    // A new working document holding a copy of the main document; its lessons become
    // the kept lessons.
    void Reset();
    // One run. Sets running to 0 as its very last action, whatever happens.
    void Run();

    void ChushiHuaXuanke();
    // Adds the lesson with a new id; the lesson as stored, or with an empty id when no
    // id was left (logged, stop set).
    jgCourseAll AddCourse(jgCourseAll lesson);
    void AddLog(const std::string& text) { m_Progress.AddLog(text); }
    int PlaceByTiaoke(const jgCourseAll& lesson);
    void PlaceRemainingByTiaoke();

    // ---- phases, in the order of a run ----
    void PlaceKemuGudingke();
    void PlaceBanzhurenZhengke();
    void PlaceBanzhurenZaodu();
    void PlaceBanzhurenWanzixi();
    void PlaceLiantang();
    void PlaceHebankeZhengke();
    void PlaceDanshuangkeZhengke();
    void PlacePutongkeZhengke();
    void PlaceHebankeZaodu();
    void PlaceDanshuangkeZaodu(int nextToFirst);
    void PlacePutongkeZaodu(int nextToFirst);
    void PlaceHebankeWanzixi();
    void PlaceDanshuangkeWanzixi();
    void PlacePutongkeWanzixi();
    void PlaceZixi();

    // ---- fixed lessons ----
    int PlaceGudingkeTeacher(const std::string& subject, const std::string& banji, const Timeslice& ts,
                             const std::string& roomType);
    int PlaceGudingkeZixi(const Timeslice& ts, const std::string& roomType, const jgTeacherXuanke& key);

    // ---- consecutive lessons ----
    void PlaceLiantangPutongke(PAILIANTANGDATA x);
    void PlaceLiantangZixi(PAILIANTANGDATA x);
    int CanPlaceLiantangPutongke(jgCourseAll& lesson, const PAILIANTANGDATA& x);
    int CanPlaceLiantangZixi(jgCourseAll& lesson, const PAILIANTANGDATA& x);

    // ---- ordinary lessons in regular periods ----
    void BuildPutongkeKejie(const jgTeacherXuanke& sel, std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeLianpai(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeNearTeacher(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeAny(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list);
    // Class, teacher and every rule at lesson.ts; chooses lesson.JiaoshiBanji.
    int CanPlacePutongke(jgCourseAll& lesson);
    // The same with the rules of the lesson's grade subject and teacher at school slot `slot`.
    int CanPlacePutongkeWith(jgCourseAll& lesson, int slot, const PaikeRuleCache::SubjectRules& sr,
                             const PaikeRuleCache::TeacherRules& tr);
    // The same reading every rule from the tables (outside a run, or a slot the cache lacks).
    int CanPlacePutongkeByTables(jgCourseAll& lesson);
    // A free room of the type big enough for the class (one draw per room of the type after
    // a reseed); 1 with JiaoshiBanji set, or 1 with it empty when no room is needed.
    int ChoosePutongkeRoom(jgCourseAll& lesson, const std::string& roomType);

    // ---- ordinary evening lessons ----
    void BuildPutongkeWanzixiKejie(const jgTeacherXuanke& sel, std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeWanzixiSameTeacher(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeWanzixiLianpai(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeWanzixiNearTeacher(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeWanzixiAny(jgTeacherXuanke& sel, const std::vector<TIMESLICE_INT>& list);
    int CanPlacePutongkeWanzixi(jgCourseAll& lesson);

    // ---- ordinary morning reading ----
    void BuildPutongkeZaoduKejie(const jgTeacherXuanke& sel, std::vector<TIMESLICE_INT>& list);
    int PlacePutongkeZaoduLinked(const jgTeacherXuanke& sel);
    int PlacePutongkeZaoduAny(const jgTeacherXuanke& sel);

    // ---- odd/even-week lessons ----
    // 1 when every week half may stand at t.ts; `rooms` gets one room per half that needs
    // one, in half order. t keeps the subject, teacher and ds of the last half examined.
    int CanPlaceDanshuangke(jgCourseAll& t, std::vector<std::string>& rooms);
    void BuildDanshuangkeKejie(const std::string& id, std::vector<TIMESLICE_INT>& list);
    int PlaceDanshuangkeLianpai(const std::string& id, const std::vector<TIMESLICE_INT>& list);
    // Removes every entry it tries.
    int PlaceDanshuangkeSingle(const std::string& id, std::vector<TIMESLICE_INT>& list);
    void BuildDanshuangkeWanzixiKejie(const std::string& id, std::vector<TIMESLICE_INT>& list);
    int PlaceDanshuangkeWanzixiSameTeacher(const std::string& id, const std::vector<TIMESLICE_INT>& list);
    int PlaceDanshuangkeWanzixiSingle(const std::string& id, const std::vector<TIMESLICE_INT>& list);
    int PlaceDanshuangkeZaoduAny(const std::string& id);
    int PlaceDanshuangkeZaoduLinked(const std::string& id);

    // ---- combined-class lessons ----
    int PlaceOneHebanke(const std::string& id);
    // 1 when the item of rec.hebanid fits at rec.ts for every member class; leaves banji at
    // the last member examined and JiaoshiBanji at the chosen room (empty when none needed).
    int CanPlaceHebanke(jgCourseAll& rec);
    int PlaceOneHebankeWanzixi(const std::string& id);
    int PlaceOneHebankeWanzixiSameTeacher(const std::string& id);
    int PlaceOneHebankeZaoduLinked(const std::string& id);

    // ---- self-study ----
    int PlaceOneZixi(jgTeacherXuanke sel);
    // 1 when a self-study lesson of rec.banji and rec.subject fits at rec.ts; JiaoshiBanji
    // then holds the room (empty when none needed).
    int CanPlaceZixi(jgCourseAll& rec);

    // ---- helpers shared by the phases ----
    // Reseeds the generator from the time-stamp counter and discards one value.
    void Reseed();
    int Rand() { return m_pRandom->next(); }
    bool Stopped() const { return m_Progress.stop.load(std::memory_order_relaxed) != 0; }
    // Adds the lesson; only when it was stored: placed + 1, logChanged, and the selection
    // lowered by one in the engine's table and in `sel`. 1 when stored.
    int PlaceOne(const jgCourseAll& lesson, jgTeacherXuanke& sel);
    int Opt(const std::atomic<int>& o) const { return o.load(std::memory_order_relaxed); }
    // The work list ranked for one batch of an ordinary phase: each selection scored by its
    // free slots in half-days wLo..wHi minus its num, in descending score by the exchange
    // sort. Polls the stop after each scored row; false when a stop was raised.
    // Candidate slots of one half-day ordered by the subject's tags (evening and reading).
    void BuildKejieOfHalfDay(const jgTeacherXuanke& sel, int wubie, std::vector<TIMESLICE_INT>& list);
    bool RankByFreeSlots(const TeacherXuankeIndex& work, int wLo, int wHi,
                         std::vector<std::pair<jgTeacherXuanke, double>>& ranked);

    // ---- state ----
    CourseAllIndex m_LiantangCourse;  // consecutive lessons placed in this run
    Stopwatch m_SeedClock;
    CCourseDoc* m_pMainDoc = nullptr;
    CCourseDoc* m_pWorkDoc = nullptr;
    BanjiInfoIndex m_Banji;  // the ticked classes
    TeacherXuankeIndex m_Xuanke;
    TeacherXuankeIndex m_ZixiXuanke;
    HebankeIndex m_Hebanke;
    DanshuangkeIndex m_Danshuangke;
    SubjectLiantangIndex m_Liantang;
    PaikeCheckContext m_Context;
    PaikeRuleCache m_Rules;  // active only while Run runs
    CourseAllIndex m_KeptCourse;

    // ---- options (written by the dialog at any time) ----
    std::atomic<int> m_nTeacherDay{1};   // 1 尽量连排, 2 分散, 3 随便
    std::atomic<int> m_nTeacherWeek{3};  // read by no phase
    std::atomic<int> m_nSubjectDay{1};
    std::atomic<int> m_nSubjectWeek{3};  // read by no phase
    std::atomic<int> m_nZaodu{1};        // 1 next to the first lesson, 0 anywhere
    std::atomic<int> m_nWanzixi{1};      // 1 same teacher and subject only
    std::atomic<int> m_bAddZaoduNum{0};
    std::atomic<int> m_bAddWanzixiNum{0};
    std::atomic<int> m_nSpeed{1};  // 0..3
    std::atomic<int> m_bKeepExisting{1};
    std::atomic<int> m_bRaiseSuccessRate{1};

    PaikeProgress m_Progress;

    // ---- seams ----
    void SetRandom(std::unique_ptr<EngineRandom> r) { m_pRandom = std::move(r); }
    EngineRandom& Random() { return *m_pRandom; }
    void SetDisplacement(std::unique_ptr<Displacement> d) { m_pDisplacement = std::move(d); }
    // Called after each lesson stored by AddCourse (tests raise stop or throw from it).
    std::function<void(const jgCourseAll&)> onStored;

private:
    void RunPhases();
    // Lesson texts of the fixed-lesson messages: kind 1 class, subject, slot; 2 adds the
    // teacher before the slot; 3 the teacher and the classroom type.
    std::string GudingkeText(int kind, const std::string& banji, const std::string& subject, const Timeslice& ts,
                             const std::string& teacher = {}, const std::string& roomType = {}) const;
    // The room for a fixed lesson; ok false when the type has no free room big enough.
    std::string ChooseGudingkeRoom(const std::string& roomType, const std::string& banji, const Timeslice& ts,
                                   bool& ok);
    void UnlockLiantang();
    void AssertSilentWorkDoc() const;
    void PlaceLiantangItem(PAILIANTANGDATA& x);
    int CanPlaceLiantangCommon(const jgCourseAll& lesson);
    std::string FindLiantangTeacher(const std::string& banji, const std::string& subject, const Timeslice& ts,
                                    int minNum, bool& found);

    // ---- combined-class and odd/even-week helpers ----
    CCourseDoc& Doc() const { return *m_pWorkDoc; }
    // Head row, week halves and their subjects all present.
    int DanshuangkeUsable(const std::string& id) const;
    jgCourseAll DanshuangkeTemplate(const std::string& id) const;
    // Writes one lesson of the item at t.ts, a row per half, handing out `rooms` in half
    // order; all rows or none (ids exhausted). Stored rows are appended to `group`.
    int PlaceDanshuangkeAt(jgCourseAll& t, const std::vector<std::string>& rooms, std::vector<jgCourseAll>* group);
    void CountDanshuangkePlaced(const std::string& id, int n);
    void BuildDanshuangkeCandidates(const std::string& id, int wLo, int wHi, std::vector<TIMESLICE_INT>& list);
    // Items with a half of the subject type, by feasible slots of half-days wLo..wHi minus
    // count, largest first.
    std::vector<STRING_INT> DanshuangkeWorkList(int subjectType, int wLo, int wHi);
    // Head row, member rows and subject all present.
    int HebankeUsable(const std::string& id) const;
    jgCourseAll HebankeRecord(const jgHebankeT& head) const;
    // Writes one lesson of the item at rec.ts, a row per member class; all rows or none.
    int PlaceHebankeAt(jgCourseAll& rec, std::vector<jgCourseAll>* group);
    void CountHebankePlaced(const std::string& id, int n);
    void BuildHebankeCandidates(const std::string& id, int wLo, int wHi, std::vector<TIMESLICE_INT>& list);
    // PlaceOneHebanke over the slots of half-days wLo..wHi.
    int PlaceOneHebankeIn(const std::string& id, int wLo, int wHi);

    std::unique_ptr<CCourseDoc> m_WorkDocOwner;
    std::unique_ptr<EngineRandom> m_pRandom;
    std::unique_ptr<Displacement> m_pDisplacement;
};

// Head-teacher periods: the school's listed slots of each kind of period go, for every
// ticked class, to its head teacher's own assignments in the class, locked.
void PlaceBanzhurenZhengke(CoursePaike& engine);
void PlaceBanzhurenZaodu(CoursePaike& engine);
void PlaceBanzhurenWanzixi(CoursePaike& engine);
// One class; `slots` is the class's own copy, from which used slots are removed.
void PlaceBanzhurenZhengkeOfBanji(CoursePaike& engine, const std::string& banji, TimesliceList& slots);
void PlaceBanzhurenZaoduOfBanji(CoursePaike& engine, const std::string& banji, TimesliceList& slots);
void PlaceBanzhurenWanzixiOfBanji(CoursePaike& engine, const std::string& banji, TimesliceList& slots);
