// The controller's apply through a saved timetable: old duties in the file, a run, a save
// and a second document reading the file back.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "document/course_doc.h"
#include "document/file_signature.h"
#include "exams/core/jiankao_run.h"
#include "support/document_on_disk.h"

namespace {

namespace fs = std::filesystem;

// Each duty is flattened to "changci/xiangmu/kaochang/teacher", so two tables compare as sets
// whatever their row order.
std::set<std::string> DutyTexts(const Kaochang_TeacherIndex& t) {
    std::set<std::string> out;
    for (int i = 0; i < t.GetCount(); ++i) {
        const jgKaochang_Teacher d = t.GetAt(i);
        out.insert(d.changci + "/" + d.xiangmu + "/" + d.kaochang + "/" + d.teacher);
    }
    return out;
}

class JiankaoApplyTest : public DocumentOnDiskTest<> {
protected:
    void SetUp() override {
        DocumentOnDiskTest::SetUp();
        file = dir / "t.qh";
        // Copying the template gives each test a fresh file. OpenCourseFile reports success as 1.
        fs::copy_file(TemplateFile(), file);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    }
    // The file as a second document reads it.
    void Reload(CCourseDoc& into) {
        // The second document gets its own quiet host, so nothing it reports reaches the fixture's
        // host. It is detached again at the end.
        ScriptedHost quiet;
        into.SetHost(&quiet);
        SignedFileConnection c(file, appDir.path(), quiet);
        ASSERT_EQ(into.LoadAllTables(c.Connect()), 1);
        // The connection is closed before the file is signed.
        c.Disconnect();
        c.Sign();
        into.SetHost(nullptr);
    }
    // Two sessions; three items; four rooms; six teachers paired with every item.
    void AddPlan() {
        doc.AddSubjectInfo(jgSubjectInfo{"01", "数学", "数学", 1}, 0);
        for (const char* t : {"001", "002", "003", "004", "005", "006"})
            doc.AddTeacherInfo(jgTeacherInfo{t, std::string("教师") + t, t, "", ""}, 0);
        for (const char* c : {"001", "002"}) {
            jgChangciInfo s;
            s.ID = c;
            s.name = std::string("场次") + c;
            doc.AddChangciInfo(s, 0);
        }
        const std::pair<const char*, const char*> items[] = {{"001", "001"}, {"002", "001"}, {"003", "002"}};
        for (const auto& [id, changci] : items) {
            jgXiangmuInfo x;
            x.ID = id;
            x.name = std::string("项目") + id;
            x.changci = changci;
            x.subject = "01";
            doc.AddXiangmuInfo(x, 0);
            for (const char* t : {"001", "002", "003", "004", "005", "006"}) doc.AddXiangmu_Teacher({id, t}, 0);
        }
        for (const char* k : {"001", "002", "003", "004"}) doc.AddKaochangInfo(jgKaochangInfo{k, k, 30}, 0);
        // Fields are session, item, room and required count. Item 001 needs 1 and 2 invigilators
        // in rooms 001 and 002, and item 002 needs 1 in each of rooms 003 and 004: 5 in all. Item
        // 003 has no room.
        doc.AddXiangmu_Kaochang({"001", "001", "001", 1}, 0);
        doc.AddXiangmu_Kaochang({"001", "002", "002", 2}, 0);
        doc.AddXiangmu_Kaochang({"002", "003", "003", 1}, 0);
        doc.AddXiangmu_Kaochang({"002", "003", "004", 1}, 0);
        // These two duties are the old ones written to the file before the run.
        doc.AddKaochang_Teacher({"001", "001", "001", "006"}, 0);
        doc.AddKaochang_Teacher({"002", "003", "003", "005"}, 0);
    }

    fs::path file;
};

TEST_F(JiankaoApplyTest, SavedTableHoldsExactlyTheRunsDuties) {
    AddPlan();
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    const std::set<std::string> old = DutyTexts(doc.Data().Kaochang_Teacher.working);
    ASSERT_EQ(old.size(), 2u);

    JiankaoRunController ctrl(doc);
    // Declining the confirmation makes Start return false and leaves the old duties in place.
    host.Answer(MsgResult::No);
    EXPECT_FALSE(ctrl.Start(JiankaoOptions{}));
    EXPECT_EQ(DutyTexts(doc.Data().Kaochang_Teacher.working), old);

    host.Answer(MsgResult::Yes);
    // Once the answer is Yes, the run starts. WaitForRunEnd blocks until it ends, and Poll then
    // reports it finished.
    ASSERT_TRUE(ctrl.Start(JiankaoOptions{}));
    ctrl.WaitForRunEnd();
    ASSERT_TRUE(ctrl.Poll().finished);
    std::set<std::string> expected;
    for (const jgKaochang_Teacher& d : ctrl.Engine().Result())
        expected.insert(d.changci + "/" + d.xiangmu + "/" + d.kaochang + "/" + d.teacher);
    EXPECT_EQ(expected.size(), 5u);  // every room gets its invigilators
    // After the run, the working table holds exactly the engine's result, not the earlier duties
    // with new ones added.
    EXPECT_EQ(DutyTexts(doc.Data().Kaochang_Teacher.working), expected);
    ASSERT_EQ(doc.SaveCourseFile(), 1);

    CCourseDoc reopened;
    Reload(reopened);
    // The saved file read back by a fresh document gives the same duty set.
    EXPECT_EQ(DutyTexts(reopened.Data().Kaochang_Teacher.working), expected);
}

}  // namespace
