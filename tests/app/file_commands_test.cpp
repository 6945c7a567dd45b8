#include <gtest/gtest.h>

#include <QFileDialog>

#include <deque>

#include "app/file_commands.h"
#include "fake_document.h"
#include "platform/globals.h"
#include "platform/qt/course_file_dlg.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        saved = g_strAppDir;
        g_strAppDir = dir.path();
        fs::create_directories(dir / "source");
        WriteFileBytes(dir / "source" / "source.qh", "QH template");
        CCourseFileDlg::SetSeam([this](QFileDialog& d) -> std::optional<std::string> {
            captions.push_back(d.windowTitle().toStdString());
            if (answers.empty()) return std::nullopt;
            std::optional<std::string> a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override {
        CCourseFileDlg::SetSeam(nullptr);
        g_strAppDir = saved;
    }
    std::string P(const char* name) const { return (dir / name).string(); }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }

    TempDir dir;
    ScriptedHost host;
    FakeDocument doc;
    SettingsStore settings{dir / "settings.ini"};
    CFileCommands commands{settings};
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> captions;
    fs::path saved;
};

TEST_F(FileCommandsTest, OpenFailuresLeaveEverythingAsItWas) {
    answers = {P("无此文件.qh")};
    commands.OnOpenCourse();
    EXPECT_EQ(captions, std::vector<std::string>{"打开课程"});
    EXPECT_EQ(Texts(), std::vector<std::string>{P("无此文件.qh") + " 不存在!"});

    // A file the document refuses is named, with the reason the document found; one in
    // use was said to be so by the document, and nothing more is said.
    struct Refused {
        const char* name;
        CourseFileProblem problem;
        std::string reason;  // "-": no message at all
    };
    const Refused refused[] = {
        {"note.qh", CourseFileProblem::NotACourseFile, "\r\n该文件不是课程表文件."},
        {"damaged.qh", CourseFileProblem::None, ""},
        {"readonly.qh", CourseFileProblem::ReadOnly, "\r\n该文件是只读的(只读文件或只读磁盘),不能打开."},
        {"busy.qh", CourseFileProblem::Busy, "-"},
    };
    for (const auto& [name, problem, reason] : refused) {
        SCOPED_TRACE(name);
        WriteFileBytes(dir / name, "QH refused");
        doc.refusals[P(name)] = problem;
        host.Clear();
        answers = {P(name)};
        commands.OnOpenCourse();
        EXPECT_FALSE(doc.open);
        if (reason == "-") {
            EXPECT_TRUE(host.messages.empty());
        } else {
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_EQ(host.messages[0].text, "打开课程表没有成功!\r\n" + P(name) + reason);
            EXPECT_EQ(host.messages[0].caption, "错误");
            EXPECT_EQ(host.messages[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(host.messages[0].owner, MsgOwner::None);
        }
        EXPECT_EQ(ReadFileBytes(dir / name), "QH refused");
        EXPECT_EQ(settings.CourseFilePath(), "");
    }

    // Cancelled in the dialog: nothing at all.
    host.Clear();
    commands.OnOpenCourse();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(doc.open);
}

TEST_F(FileCommandsTest, OpenRemembersTheFileAndClosesTheOldOneFirst) {
    WriteFileBytes(dir / "a.qh", "QH a");
    WriteFileBytes(dir / "b.qh", "QH b");
    answers = {P("a.qh")};
    commands.OnOpenCourse();
    EXPECT_TRUE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), P("a.qh"));
    EXPECT_GT(host.invalidations, 0);
    EXPECT_EQ(host.waitDepth, 0);

    // Declining to close the open timetable ends the command before the dialog.
    captions.clear();
    host.Answer(MsgResult::No);
    commands.OnOpenCourse();
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(doc.path, P("a.qh"));
    EXPECT_EQ(host.messages.back().text,
              "当前已经打开了课程表,必须关闭当前操作的课程表才能继续.\r\n是否关闭当前操作的课程表?");
    EXPECT_EQ(host.messages.back().buttons, MsgButtons::YesNo);

    // Cancelled at the document's save question: views closed, old timetable still open.
    doc.modified = true;
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Cancel);
    commands.OnOpenCourse();
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(host.closeViewCalls, 1);
    EXPECT_EQ(doc.path, P("a.qh"));

    // Agreed: the next file opens.
    doc.modified = false;
    host.Answer(MsgResult::Yes);
    answers = {P("b.qh")};
    commands.OnOpenCourse();
    EXPECT_EQ(doc.path, P("b.qh"));
    EXPECT_EQ(settings.CourseFilePath(), P("b.qh"));
}

TEST_F(FileCommandsTest, NewCopiesTheTemplateOpensAndSaves) {
    answers = {P("初二.qh")};
    commands.OnNewCourse();
    EXPECT_EQ(captions, std::vector<std::string>{"新建课程--请给新课程选择一个位置及名字"});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(dir / "初二.qh"), "QH template");
    EXPECT_EQ(doc.calls, (std::vector<std::string>{"open " + P("初二.qh"), "save"}));
    EXPECT_EQ(settings.CourseFilePath(), P("初二.qh"));
    EXPECT_EQ(CurrentTimetable().courseName, "初二");
    EXPECT_EQ(CurrentTimetable().filePath, P("初二.qh"));
}

TEST_F(FileCommandsTest, NewFailuresKeepTheTemplate) {
    const std::string failure = "\r\n新建课程失败!\r\n请打开帮助-关于,查看联系方式,然后联系软件商。\r\n";
    // Onto the template itself.
    const std::string tpl = CFileCommands::TemplatePath().string();
    answers = {tpl};
    commands.OnNewCourse();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, tpl + failure);
    EXPECT_EQ(host.messages[0].caption, "失败");
    EXPECT_EQ(ReadFileBytes(tpl), "QH template");
    EXPECT_FALSE(doc.open);

    // Without a template.
    fs::remove(tpl);
    host.Clear();
    answers = {P("x.qh")};
    commands.OnNewCourse();
    EXPECT_EQ(Texts(), std::vector<std::string>{P("x.qh") + failure});
    EXPECT_FALSE(fs::exists(dir / "x.qh"));
    EXPECT_EQ(settings.CourseFilePath(), "");

    // A template the document cannot open: the path is remembered all the same.
    WriteFileBytes(tpl, "broken");
    host.Clear();
    answers = {P("y.qh")};
    commands.OnNewCourse();
    EXPECT_FALSE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), P("y.qh"));
}

TEST_F(FileCommandsTest, SaveAndBackup) {
    commands.OnSaveCourse();
    commands.OnBackupCourse();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"保存失败!", "请打开一个课程表文件再执行此操作."}));
    EXPECT_TRUE(captions.empty());

    WriteFileBytes(dir / "a.qh", "QH saved state");
    ASSERT_TRUE(doc.OpenCourseFile(P("a.qh")));
    doc.modified = true;  // unsaved changes never reach the backup
    host.Clear();
    answers = {P("copy.qh")};
    commands.OnBackupCourse();
    EXPECT_EQ(captions.back(), "备份课程");
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(ReadFileBytes(dir / "copy.qh"), "QH saved state");

    // Onto an existing file: asked again; No copies nothing.
    WriteFileBytes(dir / "copy.qh", "older");
    host.Answer(MsgResult::No);
    answers = {P("copy.qh")};
    commands.OnBackupCourse();
    EXPECT_EQ(host.messages.back().text, P("copy.qh") + " 已经存在!\r\n\t是否覆盖?");
    EXPECT_EQ(ReadFileBytes(dir / "copy.qh"), "older");
    host.Answer(MsgResult::Yes);
    answers = {P("copy.qh")};
    commands.OnBackupCourse();
    EXPECT_EQ(ReadFileBytes(dir / "copy.qh"), "QH saved state");

    // A copy that fails is reported.
    host.Clear();
    answers = {P("no-such-folder/copy.qh")};
    commands.OnBackupCourse();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, P("no-such-folder/copy.qh") + "\r\n备份课程表失败!");
    EXPECT_EQ(host.messages[0].caption, "失败");
    EXPECT_EQ(settings.CourseFilePath(), "");
}

TEST_F(FileCommandsTest, ClosingAsksAndAFailedSaveKeepsTheProgram) {
    EXPECT_TRUE(commands.CanClose());
    EXPECT_TRUE(host.messages.empty());

    doc.Pretend("高二", P("g.qh"));
    doc.modified = true;
    host.Answer(MsgResult::Cancel);
    EXPECT_FALSE(commands.CanClose());
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Cancel);
    EXPECT_FALSE(commands.CanClose());
    EXPECT_EQ(host.messages.back().text, "课程表数据有变动,是否保存?");
    EXPECT_EQ(host.messages.back().buttons, MsgButtons::YesNoCancel);

    doc.saveFails = true;
    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    EXPECT_FALSE(commands.CanClose());
    EXPECT_EQ(Texts().back(), "保存失败!");
    EXPECT_TRUE(doc.open);
    EXPECT_TRUE(doc.modified);

    doc.saveFails = false;
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    EXPECT_TRUE(commands.CanClose());
    EXPECT_FALSE(doc.modified);
    doc.modified = true;
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::No);
    EXPECT_TRUE(commands.CanClose());
}

TEST_F(FileCommandsTest, ReopenAtStartForgetsAFileThatIsGone) {
    commands.ReopenLastCourse();
    EXPECT_TRUE(doc.calls.empty());

    WriteFileBytes(dir / "last.qh", "QH last");
    settings.SetCourseFilePath(P("last.qh"));
    commands.ReopenLastCourse();
    EXPECT_TRUE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), P("last.qh"));

    // Gone: said once, with its path, and forgotten.
    doc.CloseCourseFile();
    fs::remove(dir / "last.qh");
    commands.ReopenLastCourse();
    EXPECT_FALSE(doc.open);
    EXPECT_EQ(settings.CourseFilePath(), "");
    EXPECT_EQ(Texts(), std::vector<std::string>{"上次打开的课程表文件不存在:\r\n" + P("last.qh")});
    EXPECT_EQ(host.waitDepth, 0);
    host.Clear();
    commands.ReopenLastCourse();
    EXPECT_TRUE(host.messages.empty());
}

// A remembered file that does not open now: one in use or read-only is kept for the next
// start (the one in use without a word of the start's own), any other is forgotten.
TEST_F(FileCommandsTest, ReopenAtStartKeepsAFileInUseOrReadOnly) {
    struct Case {
        CourseFileProblem problem;
        std::vector<std::string> texts;
        bool kept;
    };
    const std::string refused = "打开课程表没有成功!\r\n" + P("last.qh");
    const Case cases[] = {
        {CourseFileProblem::Busy, {}, true},
        {CourseFileProblem::ReadOnly, {refused + "\r\n该文件是只读的(只读文件或只读磁盘),不能打开."}, true},
        {CourseFileProblem::NotACourseFile, {refused + "\r\n该文件不是课程表文件."}, false},
        {CourseFileProblem::None, {refused}, false},
    };
    WriteFileBytes(dir / "last.qh", "QH last");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.problem));
        doc.refusals[P("last.qh")] = c.problem;
        settings.SetCourseFilePath(P("last.qh"));
        host.Clear();
        commands.ReopenLastCourse();
        EXPECT_FALSE(doc.open);
        EXPECT_EQ(Texts(), c.texts);
        EXPECT_EQ(settings.CourseFilePath(), c.kept ? P("last.qh") : "");
    }
}

}  // namespace
