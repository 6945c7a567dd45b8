// The program on the real timetable document: started in a program directory of the
// test's own, a timetable made from the template, changed, saved, backed up, closed and
// brought back by the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <filesystem>

#include "app/child_frame.h"
#include "app/command_table.h"
#include "app/course_app.h"
#include "app/main_frame.h"
#include "app/mdi_area.h"
#include "app/ribbon_bar.h"
#include "app/shell_document.h"
#include "document/course_doc.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "document/style_settings.h"
#include "platform/file_replace.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/settings.h"
#include "support/course_file_builder.h"
#include "support/file_bytes.h"
#include "support/held_connection.h"
#include "support/read_only_file.h"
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
    std::string ChooseNewCourseFile() override { return target_.ChooseNewCourseFile(); }
    void CourseFileMoved(const std::string& path) override {
        movedTo.push_back(path);
        target_.CourseFileMoved(path);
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
    // The program started, and a new timetable made at `course` with 新建: the main window,
    // or nullptr where either failed.
    CMainFrame* StartWithNewTimetable(const fs::path& course) {
        if (!app->InitInstance()) return nullptr;
        files = {course.string()};
        app->MainFrame()->OnCommand(IDM_NEW);
        return g_pCourseDoc->IsOpen() ? app->MainFrame() : nullptr;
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
    EXPECT_TRUE(IsCopyWithItsOwnIdentity(ReadFileBytes(backup), ReadFileBytes(course)));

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
    const fs::path course = dir / "会失败.qh";
    CMainFrame* frame = StartWithNewTimetable(course);
    ASSERT_NE(frame, nullptr);
    g_pCourseDoc->SetSchoolJiancheng("改动");
    // The file is gone and a directory of its name stands in its way.
    fs::remove(course);
    fs::create_directory(course);

    // A folder in the file's place is told at once, with the offer of the whole save: 取消.
    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_TRUE(g_pCourseDoc->IsChanged());
    EXPECT_EQ(g_pCourseDoc->WorkingSchool().info.SchoolJiancheng, "改动");
    // The user chose not to save: nothing more is said.
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts().back().rfind("课程表文件在打开后被其他程序修改或替换", 0), 0u);
    fs::remove(course);
}

// A damaged timetable remembered from the last run: the start tells why and which file,
// and forgets it, so the start after is clean; opening it by hand tells the same.
TEST_F(DocumentFlowTest, ADamagedTimetableNeitherStopsTheStartNorOpens) {
    const fs::path atStart = dir / "坏的课节.qh";
    CourseFileBuilder(atStart).SampleRows(1).Exec("INSERT INTO TimesliceInfo (ts) VALUES (-32)").Finish();
    const fs::path byHand = dir / "坏的课程.qh";
    CourseFileBuilder(byHand).SampleRows(1).Exec("UPDATE CourseAll SET Timeslice = 1234").Finish();
    const std::string startBytes = ReadFileBytes(atStart), handBytes = ReadFileBytes(byHand);

    SettingsStore().SetCourseFilePath(atStart.string());
    ASSERT_TRUE(app->InitInstance());
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_TRUE(app->MainFrame()->isVisible());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"课程表文件数据有误,无法打开.",
                                                 "打开课程表没有成功!\r\n" + atStart.string()}));
    EXPECT_EQ(SettingsStore().CourseFilePath(), "");
    EXPECT_FALSE(g_pCourseDoc->IsOpen());
    EXPECT_TRUE(FileHolds(atStart, startBytes));

    host.Clear();
    files = {byHand.string()};
    app->MainFrame()->OnCommand(IDM_OPEN);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"课程表文件数据有误,无法打开.",
                                                 "打开课程表没有成功!\r\n" + byHand.string()}));
    EXPECT_FALSE(g_pCourseDoc->IsOpen());
    EXPECT_TRUE(FileHolds(byHand, handBytes));
}

// The school's short name as the file holds it, read from a copy (a connection to the
// file itself would swap its header, a write the document did not make).
std::string StoredJiancheng(const fs::path& file, const fs::path& appDir) {
    ScriptedHost quiet;
    TempDir copyDir;
    const fs::path copy = copyDir / "copy.qh";
    fs::copy_file(file, copy);
    SignedFileConnection c(copy, appDir, quiet);
    if (!c.HeaderRestored()) return "<not connected>";
    std::string value;
    {
        DbStatement s = c.Connect().Prepare("SELECT SchoolJiancheng FROM SchoolInfo");
        if (s.Step()) value = VariantToString(s.Column(0));
    }
    c.Disconnect();
    c.Sign();
    return value;
}

// Another timetable copied over the open one: the save asks, writes the whole timetable
// into the file the user names, and that file is the one the background names and the
// next start reopens.
TEST_F(DocumentFlowTest, ASaveIntoAReplacedFileGoesToANewFile) {
    const fs::path course = dir / "甲.qh";
    CMainFrame* frame = StartWithNewTimetable(course);
    ASSERT_NE(frame, nullptr);
    const fs::path other = dir / "乙.qh";
    CourseFileBuilder(other).SampleRows(2).Finish();
    fs::copy_file(other, course, fs::copy_options::overwrite_existing);
    const std::string replacement = ReadFileBytes(course);
    g_pCourseDoc->SetSchoolJiancheng("甲中");

    const std::string question =
        "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n是否把当前课程表完整保存为一个新的课程表文件?";
    std::vector<std::string> captions;
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        captions.push_back(d.windowTitle().toStdString());
        if (files.empty()) return std::nullopt;
        std::optional<std::string> f = files.front();
        files.pop_front();
        return f;
    });
    // No: the user chose, so no failure follows the question.
    host.Clear();
    host.Answer(MsgResult::No);
    frame->OnCommand(IDM_SAVE);
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_TRUE(captions.empty());
    EXPECT_TRUE(g_pCourseDoc->IsChanged());

    const fs::path renamed = dir / "甲-新.qh";
    host.Clear();
    host.Answer(MsgResult::Yes);
    files = {renamed.string()};
    frame->OnCommand(IDM_SAVE);
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_EQ(captions, std::vector<std::string>{"另存为"});
    EXPECT_FALSE(g_pCourseDoc->IsChanged());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), renamed);
    EXPECT_EQ(SettingsStore().CourseFilePath(), renamed.string());
    EXPECT_TRUE(FileHolds(course, replacement));
    frame->MdiArea()->viewport()->grab();
    EXPECT_EQ(frame->MdiArea()->PaintedTexts().location, "存储位置:" + renamed.string());

    host.Clear();
    host.Answer(MsgResult::Ok);
    EXPECT_TRUE(frame->close());
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), renamed);
    EXPECT_EQ(g_pCourseDoc->WorkingSchool().info.SchoolJiancheng, "甲中");
    EXPECT_EQ(Texts().size(), 1u);  // the question on leaving
}

// Two users on one shared folder: this one has 甲.qh open and saved, and a colleague's 另存为
// puts another timetable in its place. Closing the program says so and offers the whole save,
// though nothing is unsaved: 取消 keeps the program, 是 writes the work into a new file, which
// the next start reopens; the colleague's file stays as it is.
TEST_F(DocumentFlowTest, AFileAColleagueReplacedIsOfferedTheWholeSaveWhenTheProgramCloses) {
    const fs::path course = dir / "甲.qh";
    CMainFrame* frame = StartWithNewTimetable(course);
    ASSERT_NE(frame, nullptr);
    g_pCourseDoc->SetSchoolJiancheng("甲中");
    frame->OnCommand(IDM_SAVE);
    ASSERT_FALSE(g_pCourseDoc->IsChanged());
    const fs::path other = dir / "乙.qh";
    CourseFileBuilder(other).SampleRows(2).Finish();
    ASSERT_EQ(ReplaceFileWithCopy(course, other, host), 0);
    const std::string replacement = ReadFileBytes(course);

    const std::string leaving = "您当前正在操作课程表:" + g_pCourseDoc->CourseName() + "\r\n是否真的要关闭本软件?";
    const std::string offer =
        "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n"
        "现在关闭的话,当前课程表的内容可能不在任何文件中.\r\n是否把当前课程表完整保存为一个新的课程表文件?";
    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Cancel);
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(Texts(), (std::vector<std::string>{leaving, offer}));

    const fs::path saved = dir / "甲-新.qh";
    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    files = {saved.string()};
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(Texts(), (std::vector<std::string>{leaving, offer}));
    EXPECT_EQ(host.PendingAnswers(), 0u);
    EXPECT_EQ(StoredJiancheng(saved, dir.path()), "甲中");
    EXPECT_TRUE(FileHolds(course, replacement));
    EXPECT_EQ(SettingsStore().CourseFilePath(), saved.string());

    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), saved);
    EXPECT_EQ(g_pCourseDoc->WorkingSchool().info.SchoolJiancheng, "甲中");
}

// Another tool's timetable whose substitute table names its rows by nothing and holds a key
// twice: once one of the two records is deleted, 保存 says why in Chinese and offers the
// whole save; closing the program with 是 saves the whole timetable into a new file and
// closes, and the next start reopens that file.
TEST_F(DocumentFlowTest, ARecordTheFileCannotNameIsSavedWholeWhenTheProgramCloses) {
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->MainFrame();
    const fs::path course = dir / "别的.qh";
    {
        CourseFileBuilder b(course);
        b.TakeRowIdNames(kDaike);
        for (const char* substitute : {"丁", "戊"})
            b.RowByName(kDaike, {{"qteacher", "甲"}, {"dteacher", substitute}, {"ts", 111}, {"riqi", 45355.0}});
    }
    files = {course.string()};
    frame->OnCommand(IDM_OPEN);
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    g_pCourseDoc->DeleteDaike(g_pCourseDoc->Data().Daike.working.GetAt(1), 1);

    const std::string question =
        "课程表文件中的代课记录不能逐条区分(例如重复的记录),删除或修改的代课记录不能保存到这个文件.\r\n"
        "是否把当前课程表完整保存为一个新的课程表文件?";
    host.Clear();
    host.Answer(MsgResult::No);
    frame->OnCommand(IDM_SAVE);
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_TRUE(g_pCourseDoc->IsChanged());

    const fs::path saved = dir / "别的-新.qh";
    host.Clear();
    host.Answer(MsgResult::Ok);
    host.Answer(MsgResult::Yes);
    host.Answer(MsgResult::Yes);
    files = {saved.string()};
    EXPECT_TRUE(frame->close());
    ASSERT_EQ(Texts().size(), 3u);
    EXPECT_EQ(Texts().back(), question);
    EXPECT_EQ(SettingsStore().CourseFilePath(), saved.string());

    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), saved);
    EXPECT_EQ(g_pCourseDoc->Data().Daike.working.GetCount(), 1);
}

// A timetable made read-only while open (its folder remounted read-only, or its mode
// changed): 保存 says so and offers the new file; the next start reopens that file.
TEST_F(DocumentFlowTest, AFileMadeReadOnlyWhileOpenIsSavedToANewFile) {
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->MainFrame();
    fs::create_directories(dir / "共享");
    const fs::path course = dir / "共享" / "甲.qh";
    files = {course.string()};
    frame->OnCommand(IDM_NEW);
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    g_pCourseDoc->SetSchoolJiancheng("甲中");
    const std::string before = ReadFileBytes(course);
    const ReadOnlyInPlace readOnly(course);
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";

    const std::string question =
        "该文件是只读的(只读文件或只读磁盘),不能保存到这个文件.\r\n是否把当前课程表完整保存为一个新的课程表文件?";
    for (int attempt = 0; attempt < 2; ++attempt) {
        host.Clear();
        host.Answer(MsgResult::No);
        frame->OnCommand(IDM_SAVE);
        EXPECT_EQ(Texts(), std::vector<std::string>{question});
        EXPECT_TRUE(g_pCourseDoc->IsChanged());
    }

    const fs::path saved = dir / "甲-新.qh";
    host.Clear();
    host.Answer(MsgResult::Yes);
    files = {saved.string()};
    frame->OnCommand(IDM_SAVE);
    EXPECT_EQ(Texts(), std::vector<std::string>{question});
    EXPECT_FALSE(g_pCourseDoc->IsChanged());
    EXPECT_EQ(fs::path(g_pCourseDoc->FilePath()), saved);
    EXPECT_EQ(SettingsStore().CourseFilePath(), saved.string());
    EXPECT_TRUE(FileHolds(course, before));
    EXPECT_EQ(StoredJiancheng(saved, dir.path()), "甲中");
}

// Fails the test on Qt's warning about a key claimed twice.
std::vector<std::string>* g_ambiguous = nullptr;
void RecordAmbiguous(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (g_ambiguous && text.contains(QLatin1String("Ambiguous shortcut"))) g_ambiguous->push_back(text.toStdString());
}

// Ctrl+N, Ctrl+O and Ctrl+S work whatever has focus: the 文件 button, a ribbon tab, a view.
TEST_F(DocumentFlowTest, FileKeysWorkWhateverHasFocus) {
    std::vector<std::string> ambiguous;
    g_ambiguous = &ambiguous;
    const QtMessageHandler previous = qInstallMessageHandler(RecordAmbiguous);
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->MainFrame();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    const fs::path course = dir / "快捷键.qh";
    files = {course.string()};
    frame->OnCommand(IDM_NEW);
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    frame->OnCommand(IDM_SCHOOLINFO);
    ASSERT_EQ(frame->ChildFrames().size(), 1u);

    int dialogs = 0;
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        ++dialogs;
        // The open and the new-timetable dialogs, told apart by their captions.
        files.push_back(d.windowTitle().toStdString());
        return std::nullopt;
    });
    struct Focus {
        const char* name;
        QWidget* widget;
    };
    const Focus focuses[] = {{"文件 button", frame->Ribbon()->ApplicationButton()},
                             {"ribbon tab", frame->Ribbon()->CategoryBar()},
                             {"view", frame->ChildFrames().front()}};
    int n = 0;
    for (const Focus& f : focuses) {
        SCOPED_TRACE(f.name);
        const std::string name = "简称" + std::to_string(++n);
        g_pCourseDoc->SetSchoolJiancheng(name);
        f.widget->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClick(f.widget, Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(MainDocument()->IsModified());
        EXPECT_EQ(StoredJiancheng(course, dir.path()), name);
    }
    EXPECT_TRUE(Texts().empty());

    // Ctrl+O asks to close the timetable, then shows the open dialog; Ctrl+N the new one.
    files.clear();
    host.Answer(MsgResult::Yes);
    QTest::keyClick(frame->Ribbon()->ApplicationButton(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(frame->Ribbon()->CategoryBar(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(std::vector<std::optional<std::string>>(files.begin(), files.end()),
              (std::vector<std::optional<std::string>>{"打开课程", "新建课程--请给新课程选择一个位置及名字"}));
    files.clear();

    qInstallMessageHandler(previous);
    g_ambiguous = nullptr;
    EXPECT_TRUE(ambiguous.empty()) << ambiguous.front();
}

// After a close the background names no timetable: cancelled open, failed open, failed new.
TEST_F(DocumentFlowTest, TheBackgroundForgetsAClosedTimetable) {
    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->MainFrame();
    const fs::path course = dir / "背景.qh";
    const fs::path damaged = dir / "坏.qh";
    WriteFileBytes(damaged, std::string(kCourseFileSignature.begin(), kCourseFileSignature.end()) +
                                std::string(1000, 'x'));
    struct Case {
        const char* name;
        std::optional<std::string> file;
        int command;
    };
    const Case cases[] = {
        {"cancelled open", std::nullopt, IDM_OPEN},
        {"failed open", damaged.string(), IDM_OPEN},
        {"failed new", (dir / "没有这个文件夹" / "新.qh").string(), IDM_NEW},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!g_pCourseDoc->IsOpen()) {
            files = {course.string()};
            if (fs::exists(course)) frame->OnCommand(IDM_OPEN); else frame->OnCommand(IDM_NEW);
        }
        ASSERT_TRUE(g_pCourseDoc->IsOpen());
        frame->MdiArea()->viewport()->grab();
        ASSERT_EQ(frame->MdiArea()->PaintedTexts().location, "存储位置:" + course.string());

        host.Clear();
        host.Answer(MsgResult::Yes);
        files = {c.file};
        frame->OnCommand(c.command);
        EXPECT_FALSE(g_pCourseDoc->IsOpen());
        EXPECT_EQ(host.invalidations, 1);
        frame->MdiArea()->viewport()->grab();
        EXPECT_EQ(frame->MdiArea()->PaintedTexts().course, "当前操作的课程表 :");
        EXPECT_EQ(frame->MdiArea()->PaintedTexts().location, "存储位置:");
    }
}

// The file dialogs start in the open timetable's folder, else the last one's, else home.
TEST_F(DocumentFlowTest, FileDialogsStartBesideTheTimetable) {
    EXPECT_EQ(FileDialogFolder("/a/b/open.qh", "/c/last.qh", "/home/u"), "/home/u");  // folders missing
    const fs::path here = dir / "课程表";
    const fs::path there = dir / "旧课程表";
    fs::create_directories(here);
    fs::create_directories(there);
    EXPECT_EQ(FileDialogFolder((here / "a.qh").string(), (there / "b.qh").string(), "/home/u"), here.string());
    EXPECT_EQ(FileDialogFolder("", (there / "b.qh").string(), "/home/u"), there.string());
    EXPECT_EQ(FileDialogFolder("", "", "/home/u"), "/home/u");

    ASSERT_TRUE(app->InitInstance());
    CMainFrame* frame = app->MainFrame();
    std::vector<std::string> starts;
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        starts.push_back(d.directory().absolutePath().toStdString());
        if (files.empty()) return std::nullopt;
        std::optional<std::string> f = files.front();
        files.pop_front();
        return f;
    });
    const std::string home = QDir::homePath().toStdString();
    files = {std::nullopt};
    frame->OnCommand(IDM_OPEN);  // nothing open, nothing remembered
    files = {(here / "新.qh").string()};
    frame->OnCommand(IDM_NEW);
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    files = {std::nullopt};
    frame->OnCommand(IDM_SAVEAS);  // the open timetable's folder
    host.Answer(MsgResult::Yes);
    files = {std::nullopt};
    frame->OnCommand(IDM_OPEN);  // closed first: the last one's folder
    EXPECT_EQ(starts, (std::vector<std::string>{home, home, here.string(), here.string()}));
}

// The whole save's dialog starts in the open timetable's folder, but in the user's home
// folder where that folder is gone (the stick pulled), no file can be made in it or its
// disk is full.
TEST_F(DocumentFlowTest, TheWholeSaveDialogStartsWhereAFileCanBeMade) {
    const std::string home = "/home/u";
    const fs::path here = dir / "课程表";
    fs::create_directories(here);
    EXPECT_EQ(NewFileDialogFolder((here / "a.qh").string(), home), here.string());
    EXPECT_EQ(NewFileDialogFolder((dir / "拔出的U盘" / "a.qh").string(), home), home);
    {
        const ReadOnlyFolder locked(dir / "只读");
        if (locked.ok()) {
            EXPECT_EQ(NewFileDialogFolder((dir / "只读" / "a.qh").string(), home), home);
        }
        const SmallDiskFolder full(dir / "满", 256 * 1024);
        if (full.ok()) {
            WriteFileBytes(dir / "满" / "a.qh", std::string(64 * 1024, 'x'));
            EXPECT_EQ(NewFileDialogFolder((dir / "满" / "a.qh").string(), home), (dir / "满").string());
            full.FillUp();
            EXPECT_EQ(NewFileDialogFolder((dir / "满" / "a.qh").string(), home), home);
        }
    }

    // 保存 of a timetable whose stick was pulled: the offer, then the dialog at home.
    ASSERT_TRUE(app->InitInstance());
    const fs::path stick = dir / "U盘";
    fs::create_directories(stick);
    files = {(stick / "课程.qh").string()};
    app->MainFrame()->OnCommand(IDM_NEW);
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    g_pCourseDoc->SetSchoolJiancheng("一中");
    fs::remove_all(stick);
    std::vector<std::string> starts;
    CCourseFileDlg::SetSeam([&](QFileDialog& d) -> std::optional<std::string> {
        starts.push_back(d.directory().absolutePath().toStdString());
        return std::nullopt;
    });
    host.Clear();
    host.Answer(MsgResult::Yes);
    app->MainFrame()->OnCommand(IDM_SAVE);
    EXPECT_EQ(starts, std::vector<std::string>{QDir::homePath().toStdString()});
    EXPECT_EQ(Texts(), std::vector<std::string>{"课程表文件已经不在原来的位置(被删除、移走,或U盘被拔出),不能再保存到这个文件."
                                                "\r\n是否把当前课程表完整保存为一个新的课程表文件?"});
}

// The real dialog, driven as a user would: a name that no longer exists is answered by
// the program's own message, and by nothing else.
TEST_F(DocumentFlowTest, TheRealOpenDialogLeavesAMissingFileToTheProgram) {
    ASSERT_TRUE(app->InitInstance());
    CCourseFileDlg::SetSeam(nullptr);
    const fs::path gone = dir / "删除了.qh";
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name) name->setText(QString::fromStdString(gone.string()));
        static_cast<QDialog*>(dialog)->accept();  // through the dialog's own checks
    });
    app->MainFrame()->OnCommand(IDM_OPEN);
    EXPECT_EQ(Texts(), std::vector<std::string>{gone.string() + " 不存在!"});
}

// Opening a file that is damaged, not a timetable, or read-only: the box says which.
TEST_F(DocumentFlowTest, OpenSaysWhyAFileIsRefused) {
    ASSERT_TRUE(app->InitInstance());
    const fs::path good = dir / "好.qh";
    files = {good.string()};
    app->MainFrame()->OnCommand(IDM_NEW);
    ASSERT_TRUE(g_pCourseDoc->IsOpen());
    host.Answer(MsgResult::No);
    g_pCourseDoc->CloseCourseFile();
    const std::string whole = ReadFileBytes(good);

    // The last message names the file, then the reason found.
    const auto refused = [](const fs::path& file) { return "打开课程表没有成功!\r\n" + file.string(); };
    const std::string notOurs = "\r\n该文件不是课程表文件.";
    std::string noise(3000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919 + 13) % 251);
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> before;  // the document's own messages
        std::string reason;
    };
    const Case cases[] = {
        {"truncated", whole.substr(0, 1024),
         {"文件已损坏,其中的数据无法读取.\nADO访问出错:SQLite database disk image is malformed"}, ""},
        {"random bytes", noise, {}, notOurs},
        {"empty", "", {}, notOurs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".qh");
        WriteFileBytes(file, c.bytes);
        host.Clear();
        files = {file.string()};
        app->MainFrame()->OnCommand(IDM_OPEN);
        EXPECT_FALSE(g_pCourseDoc->IsOpen());
        std::vector<std::string> texts = c.before;
        texts.push_back(refused(file) + c.reason);
        EXPECT_EQ(Texts(), texts);
        EXPECT_TRUE(FileHolds(file, c.bytes));
    }

    // A file this user cannot write (a read-only file, or for root a read-only mount) is
    // refused with the reason, and left alone.
    const ReadOnlyCopy readOnly(good, dir / "ro", "只读.qh");
    if (!readOnly.ok()) GTEST_SKIP() << "root writes any file, and no read-only mount can be made";
    host.Clear();
    files = {readOnly.path().string()};
    app->MainFrame()->OnCommand(IDM_OPEN);
    EXPECT_FALSE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(Texts(),
              std::vector<std::string>{refused(readOnly.path()) + "\r\n该文件是只读的(只读文件或只读磁盘),不能打开."});
    EXPECT_TRUE(FileHolds(readOnly.path(), whole));
}

// A timetable that another program holds past the wait (a large file opened or saved on a
// slow shared folder): the start and 打开 say that it is in use, once, and nothing else, and
// the file is still remembered; once the other program is done, the next start opens it.
TEST_F(DocumentFlowTest, AFileAnotherProgramHoldsIsSaidToBeInUseAndKept) {
    const ShortConnectionWait shortWait;
    const fs::path course = dir / "共享.qh";
    CourseFileBuilder(course).SampleRows(1).Finish();
    const std::string before = ReadFileBytes(course);
    SettingsStore().SetCourseFilePath(course.string());
    {
        HeldConnection held(course);
        ASSERT_TRUE(held.ok());
        const std::string whileHeld = ReadFileBytes(course);
        // The start tries it first.
        ASSERT_TRUE(app->InitInstance());
        EXPECT_EQ(Texts(), std::vector<std::string>{"文件正被其他程序使用,请稍后再试."});
        host.Clear();
        files = {course.string()};
        app->MainFrame()->OnCommand(IDM_OPEN);
        EXPECT_EQ(Texts(), std::vector<std::string>{"文件正被其他程序使用,请稍后再试."});
        EXPECT_FALSE(g_pCourseDoc->IsOpen());
        EXPECT_EQ(SettingsStore().CourseFilePath(), course.string());
        EXPECT_TRUE(FileHolds(course, whileHeld));
        app->MainFrame()->close();
    }
    EXPECT_TRUE(FileHolds(course, before));

    host.Clear();
    ASSERT_TRUE(app->InitInstance());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(g_pCourseDoc->IsOpen());
    EXPECT_EQ(g_pCourseDoc->FilePath(), course.string());
}

}  // namespace
