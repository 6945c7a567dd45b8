/*
 * Runs the scheduling engine. Reset copies the main timetable into a fresh working document that
 * has no host, and Run drives the phases on that document. Run brackets the phases with the rule
 * cache's start and stop, turns any exception into a logged stop, unlocks the consecutive lessons
 * it placed, and reports through the progress record. AddCourse and PlaceOne are the shared path
 * every placement takes to store a lesson and count it.
 */
#include "engine/course_paike.h"

#include <cassert>
#include <exception>

#include "document/course_doc.h"
#include "platform/format.h"

CoursePaike::CoursePaike(CCourseDoc* mainDoc)
    : m_pMainDoc(mainDoc), m_pRandom(std::make_unique<EngineRandom>()),
      m_pDisplacement(std::make_unique<TiaokeDisplacement>()) {
    m_Context.reasonTexts = 0;
}

CoursePaike::~CoursePaike() = default;

CCourseDoc* CoursePaike::CreateWorkDoc() {
    // Replacing the owner destroys the previous working document; the context is pointed at the
    // new one so that checks read the current document.
    m_WorkDocOwner = std::make_unique<CCourseDoc>();
    m_pWorkDoc = m_WorkDocOwner.get();
    m_Context.doc = m_pWorkDoc;
    return m_pWorkDoc;
}

void CoursePaike::Reset() {
    // Stops the rule cache before its document is replaced.
    m_Rules.Stop();
    CreateWorkDoc();
    if (m_pMainDoc) m_pWorkDoc->CopyFrom(*m_pMainDoc);
    m_KeptCourse = m_pWorkDoc->Data().CourseAll.working;
}

void CoursePaike::AssertSilentWorkDoc() const {
    // The working document must reach no view and show no message: it has no host.
    assert(m_pWorkDoc && !m_pWorkDoc->HasHost());
}

void CoursePaike::Reseed() {
    m_pRandom->seed(static_cast<std::uint32_t>(ReadTimeStampCounter()));
    m_pRandom->next();
}

jgCourseAll CoursePaike::AddCourse(jgCourseAll lesson) {
    AssertSilentWorkDoc();
    const std::string id = m_pWorkDoc->NewCourseAllId();
    if (id.empty()) {
        AddLog("\r\n写入课程失败:ID资源不够,请保存数据后再试试.");
        // Raising stop makes every later stop check end the run, and the cleared id is what
        // PlaceOne tests for.
        m_Progress.stop.store(1);
        lesson.id.clear();
        return lesson;
    }
    lesson.id = id;
    m_pWorkDoc->AddCourseAll(lesson, 1);
    if (onStored) onStored(lesson);
    return lesson;
}

int CoursePaike::PlaceOne(const jgCourseAll& lesson, jgTeacherXuanke& sel) {
    const jgCourseAll stored = AddCourse(lesson);
    if (stored.id.empty()) return 0;
    m_Progress.placed.fetch_add(1);
    m_Progress.logChanged.store(1);
    m_Xuanke.DecreaseNum(sel.teacher, sel.banji, sel.subject, 1);
    --sel.num;
    return 1;
}

int CoursePaike::PlaceByTiaoke(const jgCourseAll& lesson) { return m_pDisplacement->PlaceByTiaoke(*this, lesson); }

void CoursePaike::PlaceRemainingByTiaoke() { m_pDisplacement->PlaceRemainingByTiaoke(*this); }

void CoursePaike::Run() {
    m_Progress.running.store(1);
    m_Progress.ClearLog();
    AddLog("排课开始.\r\n");
    AddLog("正在准备数据..\r\n");
    try {
        if (m_pWorkDoc) {
            m_pWorkDoc->KeepLessonSlotBits();
            m_Rules.Start(m_Context);
        }
        RunPhases();
    } catch (const std::exception& e) {
        AddLog(std::string("\r\n排课过程出错,已停止:") + e.what());
        m_Progress.stop.store(1);
    } catch (...) {
        AddLog("\r\n排课过程出错,已停止:未知错误");
        m_Progress.stop.store(1);
    }
    m_Rules.Stop();
    UnlockLiantang();
    AddLog("\r\n已经完成排课..\r\n");
    // Stop is left raised after every run, including a successful one.
    m_Progress.stop.store(1);
    m_Progress.elapsed.store(m_Progress.clock.GetElapsedNs());
    // This release store comes last, so a thread that reads running with acquire and sees 0 also
    // sees the log and the elapsed time.
    m_Progress.running.store(0, std::memory_order_release);
}

void CoursePaike::RunPhases() {
    ChushiHuaXuanke();
    AddLog("总共要安排 " + FormatInt(m_Progress.total.load()) + "节课..\r\n");
    AddLog("数据准备就绪..\r\n开始排课..\r\n");

    using Phase = void (CoursePaike::*)();
    static constexpr Phase kRegular[] = {
        &CoursePaike::PlaceKemuGudingke,    &CoursePaike::PlaceBanzhurenZhengke, &CoursePaike::PlaceBanzhurenZaodu,
        &CoursePaike::PlaceBanzhurenWanzixi, &CoursePaike::PlaceLiantang,        &CoursePaike::PlaceHebankeZhengke,
        &CoursePaike::PlaceDanshuangkeZhengke, &CoursePaike::PlacePutongkeZhengke,
    };
    for (Phase p : kRegular) {
        if (Stopped()) break;
        (this->*p)();
    }

    // With option 1, the reading passes next to the first lesson run first; the unrestricted
    // passes run in either case. Neither group checks stop here.
    if (Opt(m_nZaodu) == 1) {
        PlaceHebankeZaodu();
        PlaceDanshuangkeZaodu(1);
        PlacePutongkeZaodu(1);
    }
    PlaceHebankeZaodu();
    PlaceDanshuangkeZaodu(0);
    PlacePutongkeZaodu(0);

    if (!Stopped()) PlaceHebankeWanzixi();
    if (!Stopped()) PlaceDanshuangkeWanzixi();
    if (!Stopped()) PlacePutongkeWanzixi();

    // The repair pass depends only on the option, not on stop.
    if (Opt(m_bRaiseSuccessRate) == 1) PlaceRemainingByTiaoke();
    if (!Stopped()) PlaceZixi();
}

void CoursePaike::UnlockLiantang() {
    for (int i = 0; i < m_LiantangCourse.GetCount(); ++i) {
        // Each lesson is written back with lock 0 inside its own try, so one failure is logged and
        // the remaining lessons are still unlocked.
        try {
            jgCourseAll l = m_LiantangCourse.GetAtById(i);
            l.lock = 0;
            m_pWorkDoc->UpdateCourseAll(l, 1);
        } catch (const std::exception& e) {
            AddLog(std::string("\r\n排课过程出错,已停止:") + e.what());
            m_Progress.stop.store(1);
        } catch (...) {
            AddLog("\r\n排课过程出错,已停止:未知错误");
            m_Progress.stop.store(1);
        }
    }
}
