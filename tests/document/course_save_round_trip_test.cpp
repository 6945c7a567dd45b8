// The save and a reload: every table and the school row come back as the document holds
// them, a save that fails or cannot write changes nothing, a close asks only about
// changes, and a copy of the document stands on its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_rows.h"
#include "document/course_save_fixtures.h"
#include "document/values.h"
#include "platform/db.h"
#include "platform/format.h"
#include "support/course_doc_rows.h"
#include "support/file_bytes.h"
#include "support/read_only_file.h"
#include "support/school_file.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace course_save_test {
namespace {

// Triggers stored in a file never run, but for the tests that use one to make a save fail.
struct TriggersOnForTesting {
    TriggersOnForTesting() { Db::SetTriggersForTesting(true); }
    ~TriggersOnForTesting() { Db::SetTriggersForTesting(false); }
};

TEST_F(CourseSaveTest, EveryTableRoundTripsThroughSaveAndReload) {
    OpenTemplate();
    // The escaped quotes inside the abbreviation check that quote marks in text are written and
    // read back unchanged.
    doc.SetSchoolJiancheng("青禾\"一中\"");
    doc.SetKaixueRiqi(DateTime::FromFields(2010, 9, 1));
    doc.SetWeekDayNum(5);
    CourseDocData& d = doc.D();
    // The second round deletes Sample 0 and Sample 2 and updates Sample 1 of each tracked table,
    // so those sample rows must be among the rows added here.
    AddSampleRows(3);
    // Texts that must come back exactly, negative numbers, a bell item at 08:00 and an
    // exam item whose start is not set.
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"S9", "语\"文\"", "", -3}, doc.Sink(), 0, 0);
    // The abbreviation is empty and the phone is a plain word; the checks after the save expect
    // the phone back as written and the jiancheng column typed by SQLite's typeof() as text, so an
    // empty string is stored as text and not as NULL.
    TrackAdd(d.TeacherInfo, jgTeacherInfo{"T9", "phone", "", "", "phone"}, doc.Sink(), 0, 0);
    jgZuoxiShijian bell;
    bell.wubie = 1;
    bell.xuhao = 1;
    bell.xiangmu = "第一节";
    // Only the clock part of this start is checked after the reload, by formatting it as hours and
    // minutes.
    bell.dt_start = DateTime::FromFields(2010, 1, 1, 8, 0, 0);
    bell.dt_end = DateTime::FromFields(2010, 1, 1, 8, 45, 0);
    TrackAdd(d.ZuoxiShijian, bell, doc.Sink(), 0, 0);
    jgXiangmuInfo item;
    item.ID = "X9";
    // Only the ID and the name are set, so sdt stays unset: the file must hold NULL for it, and
    // the reloaded row must report it as not valid.
    item.name = "期中语文";
    TrackAdd(d.XiangmuInfo, item, doc.Sink(), 0, 0);

    // An odd/even-week lesson with both its week rows.
    const jgDanshuangKeB dsHead{"D1", "班甲", 2};
    const jgDanshuangKeT dsWeeks[] = {{"D1", "T1", "001", 1, ""}, {"D1", "T2", "002", 2, ""}};
    // The head row and both week rows go into the working copy and into the pending inserts alike,
    // so the file holds them after the first save and the delete in the second round has rows to
    // remove.
    d.Danshuangke.working.InsertB(dsHead);
    d.Danshuangke.inserts.InsertB(dsHead);
    for (const auto& w : dsWeeks) {
        d.Danshuangke.working.InsertT(w);
        d.Danshuangke.inserts.InsertT(w);
    }

    // A return of 1 with no host messages means the save went through without any prompt or error.
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    // The save must leave the first 15 bytes of the file equal to kSignature.
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
    EXPECT_TRUE(Query("SELECT sdt FROM XiangmuInfo WHERE ID='X9'").IsNull());
    EXPECT_EQ(VariantToString(Query("SELECT phone FROM TeacherInfo WHERE ID='T9'")), "phone");
    EXPECT_EQ(Query("SELECT typeof(jiancheng) FROM TeacherInfo WHERE ID='T9'").Get<std::string>(), "text");
    {
        // A separate document reloads from the file, so the values checked here come from disk and
        // not from memory; the block ends its life before the second round.
        CCourseDoc back;
        Reload(back);
        const auto& items = back.Data().XiangmuInfo.stored;
        EXPECT_FALSE(items.GetById("X9").sdt.IsValid());
        const auto& bells = back.Data().ZuoxiShijian.stored;
        EXPECT_EQ(bells.GetAt(bells.Find(bell)).dt_start.Format("%H:%M"), "08:00");
    }

    // Deletes, updates and adds again of every kind, then a second save.
    host.Clear();
    // For each tracked table, the second save receives a plain delete, an update, a delete
    // followed by an add of the same row, and a new row. The re-added row is changed only where
    // the table takes updates; otherwise it is added back exactly as it was.
    ForEachGroupTable([&]<CourseTable T>() {
        if constexpr (kTracked<T>) {
            auto& g = CourseGroup<T>(d);
            TrackDelete(g, Sample<T>(0), doc.Sink(), 0, 0);
            // The requires expression decides at compile time whether TrackUpdate accepts this
            // group; a table without updates skips this step.
            if constexpr (requires { TrackUpdate(g, Sample<T>(1), doc.Sink(), 0, 0); })
                TrackUpdate(g, Changed<T>(Sample<T>(1)), doc.Sink(), 0, 0);
            TrackDelete(g, Sample<T>(2), doc.Sink(), 0, 0);
            if constexpr (requires { TrackUpdate(g, Sample<T>(1), doc.Sink(), 0, 0); })
                TrackAdd(g, Changed<T>(Sample<T>(2)), doc.Sink(), 0, 0);
            else
                TrackAdd(g, Sample<T>(2), doc.Sink(), 0, 0);
            TrackAdd(g, Sample<T>(3), doc.Sink(), 0, 0);
        }
    });
    // A combined-class lesson whose member classes change, and an odd/even-week lesson deleted.
    const jgHebankeT head = d.Hebanke.working.GetTAt(0);
    jgHebankeT newHead = head;
    newHead.num = 7;
    d.Hebanke.working.Delete(head.id);
    d.Hebanke.working.InsertT(newHead);
    d.Hebanke.working.InsertB(jgHebankeB{head.id, "班甲"});
    d.Hebanke.working.InsertB(jgHebankeB{head.id, "班乙"});
    d.Hebanke.updates.InsertT(newHead);
    d.Hebanke.updates.InsertB(jgHebankeB{head.id, "班甲"});
    d.Hebanke.updates.InsertB(jgHebankeB{head.id, "班乙"});
    // Delete returns how many heads it removed from the working copy. The head and both week rows
    // are then queued as deletes, so both tables lose every row for D1.
    ASSERT_EQ(d.Danshuangke.working.Delete(dsHead.id), 1);
    d.Danshuangke.deletes.InsertB(dsHead);
    for (const auto& w : dsWeeks) d.Danshuangke.deletes.InsertT(w);

    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    ExpectFileHoldsWorkingRows();
    EXPECT_EQ(Count("HebankeB WHERE id='" + head.id + "'"), 2);
    EXPECT_EQ(Count("DanshuangkeB WHERE id='D1'"), 0);
    EXPECT_EQ(Count("DanshuangkeT WHERE id='D1'"), 0);
}

TEST_F(CourseSaveTest, TheSchoolRowIsInsertedOnceThenUpdated) {
    OpenTemplate();
    ASSERT_EQ(Count("SchoolInfo"), 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);  // nothing changed: nothing written, the row neither
    EXPECT_EQ(Count("SchoolInfo"), 0);
    // The first save that writes inserts it, with the record as the document holds it.
    AddSubject("001", "语文");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("SchoolInfo"), 1);
    // The school row written by the first real save holds KaixueRiqi as a number, compared exactly
    // with the value the opened template gives the document.
    EXPECT_EQ(Query("SELECT KaixueRiqi FROM SchoolInfo").Get<double>(), 40265.561111);
    doc.SetSchoolJiancheng("一中");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("SchoolInfo"), 1);
    EXPECT_EQ(VariantToString(Query("SELECT SchoolJiancheng FROM SchoolInfo")), "一中");

    // With two rows both take the values (the file read again after the other write).
    ExecOn(file, "INSERT INTO SchoolInfo(SchoolName) VALUES('x')", appDir.path());
    host.Answer(MsgResult::No);  // the close tells the other write and offers the whole save
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    doc.SetWeekDayNum(6);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    // Both rows take the new WeekDayNum, so the update is not limited to one of them.
    EXPECT_EQ(Count("SchoolInfo WHERE WeekDayNum=6"), 2);
    doc.SetKaixueRiqi(DateTime::FromFields(2010, 9, 1));
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    // The date set from year, month and day is compared both with six fixed decimals and as a
    // double, so no fraction of a day may be left over.
    EXPECT_EQ(FormatFixed(Query("SELECT KaixueRiqi FROM SchoolInfo").Get<double>(), 6), "40422.000000");
    EXPECT_EQ(Query("SELECT KaixueRiqi FROM SchoolInfo").Get<double>(), 40422.0);
}

// A morning-reading subject is relinked from one target to another between two saves. After a
// reload exactly one link may remain, and it must be the new one.
TEST_F(CourseSaveTest, ARelinkedMorningReadingSubjectIsWritten) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.ZhengkeZaodu, jgZhengkeZaodu{"001", "101"}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    TrackDelete(d.ZhengkeZaodu, jgZhengkeZaodu{"001", "101"}, doc.Sink(), 0, 0);
    TrackAdd(d.ZhengkeZaodu, jgZhengkeZaodu{"001", "102"}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    CCourseDoc back;
    Reload(back);
    EXPECT_EQ(back.Data().ZhengkeZaodu.stored.GetCount(), 1);
    EXPECT_EQ(back.Data().ZhengkeZaodu.stored.GetAtByZhengke(0).zaodu, "102");
}

TEST_F(CourseSaveTest, AFailedSaveChangesNeitherTheFileNorTheDocument) {
    // The guard keeps triggers switched on for this test only, so the refusing trigger below takes
    // effect.
    const TriggersOnForTesting triggers;
    file = dir / "t.qh";
    fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
    // The trigger refuses only the CourseAll row with id 99999. Lesson 00001 passes, so the save
    // fails partway through its writes.
    ExecOn(file,
           "CREATE TRIGGER refuse BEFORE INSERT ON CourseAll WHEN NEW.id = '99999' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END",
           appDir.path());
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    CourseDocData& d = doc.D();
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    TrackAdd(d.TimesliceInfo, Timeslice{1, 1, 1}, doc.Sink(), 0, 0);
    jgCourseAll lesson;
    lesson.id = "00001";
    lesson.banji = "01001";
    TrackAdd(d.CourseAll, lesson, doc.Sink(), 0, 0);
    lesson.id = "99999";
    TrackAdd(d.CourseAll, lesson, doc.Sink(), 0, 0);
    const std::string before = ReadFileBytes(file);

    // The failed save returns 0 and shows one error. The file stays byte for byte as it was, and
    // no SubjectInfo or SchoolInfo row is left behind. The document keeps every pending insert and
    // its stored rows unchanged, so the next save tries all of it again.
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].caption, "错误提示");
    EXPECT_NE(host.messages[0].text.find("ADO访问出错:"), std::string::npos);
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_EQ(Count("SubjectInfo"), 0);
    EXPECT_EQ(Count("SchoolInfo"), 0);
    EXPECT_EQ(doc.IsChanged(), 1);
    EXPECT_EQ(d.SubjectInfo.inserts.GetCount(), 1);
    EXPECT_EQ(d.SubjectInfo.stored.GetCount(), 0);
    EXPECT_EQ(d.TimesliceInfo.inserts.size(), 1u);
    EXPECT_EQ(d.CourseAll.inserts.GetCount(), 2);

    // Without the refused lesson the rest is written by the next save.
    TrackDelete(d.CourseAll, lesson, doc.Sink(), 0, 0);
    host.Clear();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Count("SubjectInfo"), 1);
    EXPECT_EQ(Count("TimesliceInfo"), 1);
    EXPECT_EQ(Count("CourseAll"), 1);
    EXPECT_EQ(doc.IsChanged(), 0);
    EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);
}

// Nothing open: 0 without a word. A file that can no longer be written is never written:
// declining the whole save into a new file gives 0 and keeps the changes.
TEST_F(CourseSaveTest, SavingWithNothingOpenOrToALockedFileGivesZero) {
    // With nothing open, the save returns 0 and shows no message.
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_TRUE(host.messages.empty());

    OpenTemplate();
    doc.SetSchoolJiancheng("一中");
    const std::string before = ReadFileBytes(file);
    // ReadOnlyInPlace makes the file unwritable for the rest of the scope. Where it cannot, as for
    // root, the test is skipped.
    const ReadOnlyInPlace readOnly(file);
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    host.Clear();
    // The scripted No declines the offer to save into a new file. The message is checked only by
    // its prefix, since rfind with position 0 matches only at the start.
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind("该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.", 0), 0u);
    EXPECT_TRUE(doc.SaveDeclined());
    EXPECT_TRUE(FileHolds(file, before));
    EXPECT_EQ(doc.IsChanged(), 1);
}

// An update of the head-teacher slot that repeats the stored values is still pending after a
// successful save. The table keeps its single row.
TEST_F(CourseSaveTest, TheHeadTeacherSlotUpdatesStayPending) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.Banzhuren_guding_timeslice, Timeslice{1, 1, 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    TrackUpdate(d.Banzhuren_guding_timeslice, Timeslice{1, 1, 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(d.Banzhuren_guding_timeslice.updates.size(), 1u);
    EXPECT_EQ(Count("Banzhuren_guding_timeslice"), 1);
}

// ---- closing ----

enum class Answer { None, Yes, No, Cancel };

TEST_F(CourseSaveTest, ClosingAsksOnlyAboutChanges) {
    const TriggersOnForTesting triggers;
    // change adds a subject before the close; answer is the button the scripted host returns;
    // failingSave installs a trigger that refuses every SubjectInfo insert; result is the expected
    // return of the close; open says whether the timetable must still be open afterwards.
    struct Case {
        const char* name;
        bool change;
        Answer answer;
        bool failingSave;
        int result;
        bool open;
    };
    const Case cases[] = {
        {"unchanged", false, Answer::None, false, 1, false},
        {"no", true, Answer::No, false, 1, false},
        {"cancel", true, Answer::Cancel, false, 0, true},
        {"yes", true, Answer::Yes, false, 1, false},
        {"yes, failing save", true, Answer::Yes, true, 0, true},
    };
    // Each case uses a fresh file in its own directory but the same document. Every case ends with
    // nothing open, so the next open starts clean.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        file = here / "t.qh";
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
        if (c.failingSave)
            ExecOn(file,
                   "CREATE TRIGGER refuse BEFORE INSERT ON SubjectInfo BEGIN SELECT RAISE(ABORT, 'refused'); END",
                   appDir.path());
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        if (c.change) TrackAdd(doc.D().SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
        const std::string before = ReadFileBytes(file);
        host.Clear();
        if (c.answer == Answer::Yes) host.Answer(MsgResult::Yes);
        if (c.answer == Answer::No) host.Answer(MsgResult::No);
        if (c.answer == Answer::Cancel) host.Answer(MsgResult::Cancel);

        EXPECT_EQ(doc.CloseCourseFile(), c.result);
        // The views go with the timetable, and only with it.
        EXPECT_EQ(host.closeViewCalls, c.open ? 0 : 1);
        // Every queued answer must have been used: a close with changes asks exactly once.
        EXPECT_EQ(host.PendingAnswers(), 0u);
        if (c.answer != Answer::None) {
            ASSERT_FALSE(host.messages.empty());
            EXPECT_EQ(host.messages[0].text, "课程表数据有变动,是否保存?");
            EXPECT_EQ(host.messages[0].caption, "提示");
            EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNoCancel);
            EXPECT_EQ(host.messages[0].icon, MsgIcon::None);
            EXPECT_EQ(host.messages[0].owner, MsgOwner::MainWindow);
        } else {
            EXPECT_TRUE(host.messages.empty());
        }
        EXPECT_EQ(doc.IsOpen(), c.open ? 1 : 0);
        if (c.open) {
            EXPECT_EQ(doc.IsChanged(), 1);
            EXPECT_EQ(doc.Data().SubjectInfo.inserts.GetCount(), 1);
            EXPECT_EQ(doc.FilePath(), file.string());
        } else {
            EXPECT_EQ(doc.FilePath(), "");
            EXPECT_EQ(doc.Data().SubjectInfo.working.GetCount(), 0);
        }
        // No, Cancel or a refused save must leave the file bytes as they were before the close.
        if (c.answer == Answer::No || c.answer == Answer::Cancel || c.failingSave) {
            EXPECT_TRUE(FileHolds(file, before));
        }
        if (c.answer == Answer::Yes && !c.failingSave) {
            EXPECT_EQ(Count("SubjectInfo"), 1);
        }
        EXPECT_EQ(ReadFileBytes(file).substr(0, 15), kSignature);

        // Only a case that left the timetable open gets this second close.
        if (c.open) {
            // A second close asks again; No lets the timetable go.
            host.Clear();
            host.Answer(MsgResult::No);
            EXPECT_EQ(doc.CloseCourseFile(), 1);
            EXPECT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.closeViewCalls, 1);
        }
        // Once closed, a further close finds nothing open and returns 0.
        EXPECT_EQ(doc.CloseCourseFile(), 0);  // nothing open
    }
}

// ---- copying ----

TEST_F(CourseSaveTest, ACopyIsCompleteAndIndependent) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    TrackDelete(d.SubjectInfo, jgSubjectInfo{"001", "语文", "语", 1}, doc.Sink(), 0, 0);
    TrackAdd(d.SubjectInfo, jgSubjectInfo{"002", "数学", "数", 1}, doc.Sink(), 0, 0);
    doc.SetSchoolJiancheng("一中");

    host.Clear();
    ScriptedHost engineHost;
    // The copy starts with its own host and with teacher rows, one tracked and one stored
    // directly. CopyFrom must replace all of them, together with every other table, by the
    // source's state.
    TrackedDoc copy;
    copy.SetHost(&engineHost);
    TrackAdd(copy.D().TeacherInfo, jgTeacherInfo{"T1", "张三", "张", "", ""}, copy.Sink(), 0, 0);
    copy.D().TeacherInfo.stored.Insert(jgTeacherInfo{"T2", "李四", "李", "", ""});
    copy.CopyFrom(doc);

    EXPECT_EQ(copy.Data().TeacherInfo.working.GetCount(), 0);
    EXPECT_EQ(copy.Data().TeacherInfo.stored.GetCount(), 0);
    // The source's unsaved delete of 001 and insert of 002 come across as pending changes, while
    // the stored table still holds 001.
    EXPECT_EQ(copy.Data().SubjectInfo.deletes.GetCount(), 1);
    EXPECT_EQ(copy.Data().SubjectInfo.inserts.GetCount(), 1);
    EXPECT_EQ(copy.Data().SubjectInfo.stored.GetById("001").quancheng, "语文");
    EXPECT_EQ(copy.WorkingSchool().info.SchoolJiancheng, "一中");
    // The abbreviation set after the last save is in the working school record only, not in the
    // stored one.
    EXPECT_EQ(copy.StoredSchool().info.SchoolJiancheng, "");
    // Flags, path and host stay the copy's own.
    EXPECT_EQ(copy.IsOpen(), 0);
    EXPECT_EQ(copy.IsChanged(), 1);
    EXPECT_EQ(copy.FilePath(), "");
    EXPECT_EQ(&copy.host(), &engineHost);

    // Changes made after the copy stay on their own side. The copy holds 002 and 003, while the
    // source, after deleting 002, holds no subject.
    TrackAdd(copy.D().SubjectInfo, jgSubjectInfo{"003", "英语", "英", 1}, copy.Sink(), 0, 0);
    TrackDelete(d.SubjectInfo, jgSubjectInfo{"002", "数学", "数", 1}, doc.Sink(), 0, 0);
    EXPECT_EQ(copy.Data().SubjectInfo.working.GetCount(), 2);
    EXPECT_EQ(doc.Data().SubjectInfo.working.GetCount(), 0);
    // Neither CopyFrom nor the tracked changes afterwards left a hint on either host.
    EXPECT_TRUE(host.hints.empty());
    EXPECT_TRUE(engineHost.hints.empty());
    // CanCloseFrame is true for the copy even though it reports changes.
    EXPECT_TRUE(copy.CanCloseFrame());
}

// A trigger stored in the file does not run during a save: the teachers stay.
TEST_F(CourseSaveTest, ATriggerInTheFileNeverRuns) {
    OpenTemplate();
    CourseDocData& d = doc.D();
    TrackAdd(d.TeacherInfo, jgTeacherInfo{"001", "张三", "张", "", ""}, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    // Triggers are not switched on in this test, so this trigger, which would empty TeacherInfo on
    // any CourseAll insert, must not fire during the save.
    ExecOn(file, "CREATE TRIGGER wipe AFTER INSERT ON CourseAll BEGIN DELETE FROM TeacherInfo; END", appDir.path());
    host.Answer(MsgResult::No);  // the close tells the other write and offers the whole save
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    // Reopening picks up the file with the trigger stored in it.
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    jgCourseAll lesson;
    lesson.id = "00001";
    lesson.banji = "01001";
    TrackAdd(d.CourseAll, lesson, doc.Sink(), 0, 0);
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(Count("CourseAll"), 1);
    // The teacher saved earlier is still in the file after the lesson insert, so the stored
    // trigger did not run.
    EXPECT_EQ(Count("TeacherInfo"), 1);
}

}  // namespace
}  // namespace course_save_test
