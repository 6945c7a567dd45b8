// The program on the real timetable document: started in a program directory of the
// test's own, a timetable made from the template, changed, saved, backed up, closed and
// brought back by the next start.
#include <gtest/gtest.h>

#include <QFileDialog>

#include <deque>
#include <filesystem>

#include "app/command_table.h"
#include "app/course_app.h"
#include "controls/course_file_dlg.h"
#include "app/main_frame.h"
#include "app/mdi_area.h"
#include "app/shell_document.h"
#include "document/course_doc.h"
#include "document/style_settings.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/settings.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Answers questions from its script and hands the window calls on to the program's own
// host, so that hints and view closing reach the main window.
class ForwardingHost : public ScriptedHost {
public:
    explicit ForwardingHost(QtHost& target) : target_(target) {}
    void InvalidateMainWindow() override {
        ScriptedHost::InvalidateMainWindow();
        target_.InvalidateMainWindow();
    }
    void UpdateAllViews(int hint, ViewHandle sender, void* hintObject) override {
        ScriptedHost::UpdateAllViews(hint, sender, hintObject);
        target_.UpdateAllViews(hint, sender, hintObject);
    }
    void CloseDocumentViews() override {
        ScriptedHost::CloseDocumentViews();
        target_.CloseDocumentViews();
    }

private:
    QtHost& target_;
};

class DocumentFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedCwd = fs::current_path();
        savedAppDir = g_strAppDir;
        app = qobject_cast<CCourseApp*>(QCoreApplication::instance());
        ASSERT_NE(app, nullptr);
        const fs::path programDir(QH_PROGRAM_DIR);
        fs::create_directories(dir / "source");
        fs::copy_file(programDir / "User.dat", dir / "User.dat");
        fs::copy_file(programDir / "HanziKu.dat", dir / "HanziKu.dat");
        fs::copy_file(programDir / "source" / "source.qh", dir / "source" / "source.qh");
        fs::current_path(dir.path());
        app->SetInstanceKey({QString::fromStdString((dir / "app.lock").string()),
                             QString::fromStdString((dir / "app.sock").string())});
        app->SetStartHost(&host);
        SettingsStore().SetCourseFilePath("");
        CCourseFileDlg::SetSeam([this](QFileDialog&) -> std::optional<std::string> {
            if (files.empty()) return std::nullopt;
            std::optional<std::string> f = files.front();
            files.pop_front();
            return f;
        });
    }
    void TearDown() override {
        if (g_pCourseDoc && g_pCourseDoc->IsOpen()) {
            host.Answer(MsgResult::No);
            g_pCourseDoc->CloseCourseFile();
        }
        if (app->MainFrame()) app->MainFrame()->hide();
        CCourseFileDlg::SetSeam(nullptr);
        SettingsStore().SetCourseFilePath("");
        app->RestoreHost();
        app->SetStartHost(nullptr);
        fs::current_path(savedCwd);
        g_strAppDir = savedAppDir;
        g_HanziKu.clear();
        g_ZhutiInfo = savedZhuti;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }

    TempDir dir;
    CCourseApp* app = nullptr;
    ForwardingHost host{app_host()};
    std::deque<std::optional<std::string>> files;
    fs::path savedCwd, savedAppDir;
    ZhutiInfo savedZhuti = g_ZhutiInfo;

private:
    static QtHost& app_host() { return qobject_cast<CCourseApp*>(QCoreApplication::instance())->AppHost(); }
};

TEST_F(DocumentFlowTest, NewChangeSaveBackUpCloseAndReopenAtStart) {
    // The colour settings of the program directory are read at start.
    WriteFileBytes(dir / "CourseSys.ini", "[Zhuti]\r\nFormBKColor1=255\r\n");
    ASSERT_TRUE(app->InitInstance());
    EXPECT_EQ(g_ZhutiInfo.FormBKColor1, RGB(255, 0, 0));
    CMainFrame* frame = app->MainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(app->Document(), nullptr);
    EXPECT_EQ(g_pCourseDoc, app->Document());
    EXPECT_TRUE(g_pCourseDoc->HasHost());
    ASSERT_NE(MainDocument(), nullptr);
    EXPECT_FALSE(MainDocument()->IsOpen());

    // New from the template: open and saved at once, named on the background.
    const fs::path course = dir / "初二上.qh";
    files = {course.string()};
    frame->OnCommand(IDM_NEW);
    EXPECT_TRUE(Texts().empty()) << Texts().front();
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_FALSE(g_pCourseDoc->IsChanged());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), course);
    EXPECT_EQ(SettingsStore().CourseFilePath(), course.string());
    frame->MdiArea()->viewport()->grab();
    EXPECT_EQ(frame->MdiArea()->PaintedTexts().location, "存储位置:" + course.string());
    EXPECT_EQ(frame->MdiArea()->PaintedTexts().course, "当前操作的课程表 :" + g_pCourseDoc->CourseName());

    // A view open while the document changes; its window gets the hint.
    frame->OnCommand(IDM_SCHOOLINFO);
    ASSERT_EQ(frame->ChildFrames().size(), 1u);
    g_pCourseDoc->SetSchoolJiancheng("青禾中学");
    EXPECT_TRUE(MainDocument()->IsModified());
    EXPECT_FALSE(host.hints.empty());

    frame->OnCommand(IDM_SAVE);
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(MainDocument()->IsModified());

    // The backup holds the saved state, not a later change.
    g_pCourseDoc->SetSchoolJiancheng("未保存的简称");
    const fs::path backup = dir / "备份.qh";
    files = {backup.string()};
    frame->OnCommand(IDM_SAVEAS);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(ReadFileBytes(backup), ReadFileBytes(course));

    // Closing the program: agreed, then the changes dropped.
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::No);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"您当前正在操作课程表:" + g_pCourseDoc->CourseName() +
                                                     "\r\n是否真的要关闭本软件?",
                                                 "课程表数据有变动,是否保存?"}));
    EXPECT_EQ(host.PendingAnswers(), 0u);

    // The next start opens the timetable again, as last saved.
    host.Clear();
    ASSERT_TRUE(app->InitInstance());
    frame = app->MainFrame();
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), course);
    EXPECT_EQ(g_pCourseDoc->WorkingSchool().info.SchoolJiancheng, "青禾中学");
    EXPECT_FALSE(g_pCourseDoc->IsChanged());
    EXPECT_TRUE(Texts().empty());

    // Opening the backup closes the timetable and its windows first.
    frame->OnCommand(IDM_GRADEINFO);
    frame->OnCommand(IDM_TEACHERINFO);
    EXPECT_EQ(frame->ChildFrames().size(), 2u);
    host.Answer(MsgResult::Yes);
    files = {backup.string()};
    frame->OnCommand(IDM_OPEN);
    EXPECT_TRUE(frame->ChildFrames().empty());
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), backup);
    EXPECT_EQ(g_pCourseDoc->WorkingSchool().info.SchoolJiancheng, "青禾中学");
    EXPECT_EQ(SettingsStore().CourseFilePath(), backup.string());
}

TEST_F(DocumentFlowTest, FailedSaveOnExitKeepsTheProgramAndTheChanges) {
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->MainFrame();
    const fs::path course = dir / "会失败.qh";
    files = {course.string()};
    frame->OnCommand(IDM_NEW);
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    g_pCourseDoc->SetSchoolJiancheng("改动");
    // The file is gone and a directory of its name stands in its way.
    fs::remove(course);
    fs::create_directory(course);

    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_TRUE(g_pCourseDoc->IsChanged());
    EXPECT_EQ(g_pCourseDoc->WorkingSchool().info.SchoolJiancheng, "改动");
    ASSERT_FALSE(Texts().empty());
    EXPECT_EQ(Texts().back(), "保存失败!");
    fs::remove(course);
}

}  // namespace
