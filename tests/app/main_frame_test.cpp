/*
 * Drives CMainFrame and its ribbon, MDI area and child frames through the command table, checking
 * which commands open views, are refused or run dialogs, how update hints spread, and how looks
 * are stored and restored. The fixture points the program's directory at a temporary folder, so
 * settings and background bitmaps are read from there. Dialogs are recorded by title and class and
 * accepted at once, without being shown, and the scripted host records each message and gives back
 * the answer a test sets. A second group grabs the MDI viewport and checks the painted gradient,
 * pictures, texts and contact block.
 */
#include <gtest/gtest.h>

#include <map>

#include <QAction>
#include <QContextMenuEvent>
#include <QDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <fstream>

#include "app/about_dlg.h"
#include "app/child_frame.h"
#include "app/command_table.h"
#include "app/looks.h"
#include "app/main_frame.h"
#include "app/mdi_area.h"
#include "controls/modal.h"
#include "app/ribbon_bar.h"
#include "app/shell_document.h"
#include "app/window_list_dlg.h"
#include "controls/qor_button.h"
#include "controls/qor_form_view.h"
#include "controls/qor_small_controls.h"
#include "controls/target_opener.h"
#include "document/course_doc.h"
#include "document/style_settings.h"
#include "platform/qt/qt_host.h"
#include "platform/exception.h"
#include "platform/globals.h"
#include "platform/settings.h"
#include "fake_document.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

// A main window on its own settings file, with dialogs recorded instead of run.
class MainFrameTest : public ::testing::Test {
protected:
    // The modal runner returns Accepted, so code that waits on a dialog goes on as if OK was
    // pressed. onDialog lets a test act inside the dialog, or throw from it.
    void SetUp() override {
        host.Install();
        SetModalRunner([this](QDialog& d) {
            dialogs.push_back(d.windowTitle());
            dialogClasses.push_back(QString::fromLatin1(d.metaObject()->className()));
            if (onDialog) onDialog(d);
            return int(QDialog::Accepted);
        });
        savedAppDir = g_strAppDir;
        g_strAppDir = dir.path();
    }
    // Restores the runner and the program directory so the next test starts from the same globals.
    void TearDown() override {
        SetModalRunner(nullptr);
        g_strAppDir = savedAppDir;
    }
    // Each call makes a new store on the same file, so a later call reads back what a frame has
    // written.
    SettingsStore Settings() const { return SettingsStore(dir / "settings.ini"); }
    // Makes the document report an open timetable with this name and path, which enables the
    // commands that need one.
    void OpenTimetable(std::string name = "初三", std::string path = "/data/初三.qh") {
        doc.Pretend(std::move(name), std::move(path));
    }
    // Closed child frames are deleted later; sending the DeferredDelete events runs those
    // deletions now, and processEvents handles what they post.
    static void Flush() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    TempDir dir;
    ScriptedHost host;
    FakeDocument doc;
    std::vector<QString> dialogs;
    std::vector<QString> dialogClasses;
    std::function<void(QDialog&)> onDialog;
    std::filesystem::path savedAppDir;
};

QColor PixelAt(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// Compares each channel within the tolerance, e.g. (2, 221, 218) is near (0, 220, 220) with the
// default 4.
bool Near(const QColor& c, int r, int g, int b, int tolerance = 4) {
    return std::abs(c.red() - r) <= tolerance && std::abs(c.green() - g) <= tolerance &&
           std::abs(c.blue() - b) <= tolerance;
}

// File and Exit commands live in the application menu; every other command must have a ribbon
// button whose label and tooltip match the table.
TEST_F(MainFrameTest, RibbonContent) {
    CMainFrame frame(Settings());
    CQorRibbonBar* ribbon = frame.Ribbon();
    EXPECT_EQ(ribbon->CategoryTitles(), (QStringList{"信息录入", "选课", "限制设置", "排课调课", "打印",
                                                     "代课/放假/课时统计", "监考表", "系统"}));
    for (const CommandInfo& c : CommandTable()) {
        if (c.kind == CommandKind::File || c.kind == CommandKind::Exit) {
            ASSERT_NE(ribbon->ApplicationMenuAction(c.id), nullptr) << c.name;
            // The text before a tab; after it the menu shows the window's key for the command.
            EXPECT_EQ(ribbon->ApplicationMenuAction(c.id)->text().section(QLatin1Char('\t'), 0, 0),
                      QString::fromUtf8(c.label.data(), c.label.size()));
            // Keys are handled by the frame's own shortcuts, so a shortcut on the action would
            // also fire and run the command twice.
            EXPECT_TRUE(ribbon->ApplicationMenuAction(c.id)->shortcut().isEmpty());
            continue;
        }
        QToolButton* b = ribbon->ButtonFor(c.id);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->toolTip(), b->text());
        EXPECT_EQ(b->text(), QString::fromUtf8(c.label.data(), c.label.size()));
    }
    EXPECT_EQ(ribbon->ApplicationButton()->text(), QStringLiteral("文件"));
    EXPECT_EQ(ribbon->ApplicationMenu()->title(), QStringLiteral("文件"));
    const QList<QAction*> menu = ribbon->ApplicationMenu()->actions();
    // Six entries: the file commands, then a separator at index 4 and 退出 last.
    ASSERT_EQ(menu.size(), 6);
    EXPECT_TRUE(menu[4]->isSeparator());
    EXPECT_EQ(menu[5]->text(), QStringLiteral("退出(&X)"));
    EXPECT_EQ(ribbon->LookButton()->text(), QStringLiteral("设置主题"));
    EXPECT_EQ(ribbon->LookMenu()->actions().size(), 5);
    for (QAction* a : ribbon->LookMenu()->actions()) EXPECT_TRUE(a->isCheckable());
}

// Each command that needs a timetable gets exactly one refusal, owned by the main window, and
// opens neither a view nor a dialog.
TEST_F(MainFrameTest, WithoutTimetableViewsAndSchedulingAreRefused) {
    CMainFrame frame(Settings());
    int refused = 0;
    for (const CommandInfo& c : CommandTable()) {
        if (!c.needsTimetable) continue;
        // Cleared for each command so the count of one shows that that command alone gave exactly
        // one message.
        host.Clear();
        frame.Ribbon()->ButtonFor(c.id)->click();
        ASSERT_EQ(host.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.messages[0].text, "请打开一个课程再执行此操作!");
        EXPECT_EQ(host.messages[0].caption, "");
        EXPECT_EQ(host.messages[0].owner, MsgOwner::MainWindow);
        ++refused;
    }
    // The number of commands marked needsTimetable in the table, so a command that skips the check
    // changes this count.
    EXPECT_EQ(refused, 39);
    EXPECT_TRUE(frame.ChildFrames().empty());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(MainFrameTest, DialogCommandsRunWithoutTimetable) {
    // The user management dialog reads User.dat from the program directory, which here is the
    // temporary folder.
    std::filesystem::copy_file(std::filesystem::path(QH_PROGRAM_DIR) / "User.dat", dir / "User.dat");
    CMainFrame frame(Settings());
    for (int id : {IDM_SETZHUTI, IDM_SET_COURSECTRL_COLOR, IDM_USERINFO, ID_APP_ABOUT})
        frame.Ribbon()->ButtonFor(id)->click();
    EXPECT_TRUE(host.messages.empty());
    // Order matches the clicks, and the class names confirm that the real dialogs were built, not
    // just their titles.
    EXPECT_EQ(dialogs, (std::vector<QString>{"设置系统颜色", "设置控件颜色", "用户管理", "关于 青禾智编2.0"}));
    EXPECT_EQ(dialogClasses[2], QStringLiteral("CUserInfoDlg"));
    EXPECT_EQ(dialogClasses.back(), QStringLiteral("CAboutDlg"));

    OpenTimetable();
    SchoolDoc school;  // the scheduling dialog works on the main document
    CCourseDoc* const saved = g_pCourseDoc;
    // The scheduling dialog reads the global document, so a school is swapped in just for the
    // click and then put back.
    g_pCourseDoc = &school;
    frame.Ribbon()->ButtonFor(IDM_PAIKE)->click();
    g_pCourseDoc = saved;
    EXPECT_EQ(dialogs.back(), QStringLiteral("电脑自动排课"));
}

TEST_F(MainFrameTest, EveryViewOpensOnceByTitle) {
    // The built views open on a real, empty main document.
    CCourseDoc mainDoc;
    CCourseDoc* const savedMain = g_pCourseDoc;
    g_pCourseDoc = &mainDoc;
    // Puts the global document back when the test ends, even if an ASSERT returns early.
    struct Restore {
        CCourseDoc* doc;
        ~Restore() { g_pCourseDoc = doc; }
    } restore{savedMain};
    // Commands with a built view and the widget class each must show; every other view command
    // opens a placeholder.
    const std::map<int, QString> built = {{IDM_SCHOOLINFO, QStringLiteral("CSchoolInfoView")},
                                          {IDM_SUBJECTINFO, QStringLiteral("CSubjectInfoView")},
                                          {IDM_GRADEINFO, QStringLiteral("CGradeInfoView")},
                                          {IDM_BANJIINFO, QStringLiteral("CBanjiInfoView")},
                                          {IDM_JIAOYANZUINFO, QStringLiteral("CJiaoyanInfoView")},
                                          {IDM_TEACHERINFO, QStringLiteral("CTeacherInfoView")},
                                          {IDM_JIAOSHIINFO, QStringLiteral("CJiaoshiInfoView")},
                                          {IDM_JIAOSHIBANJIINFO, QStringLiteral("CJiaoshiBanjiInfoView")},
                                          {IDM_GRADEXUANKE, QStringLiteral("CGradeXuankeView")},
                                          {IDM_TEACHERXUANKE, QStringLiteral("CTeacherXuankeView")},
                                          {IDM_HEBANKE, QStringLiteral("CHebankeView")},
                                          {IDM_DANSHUANGKE, QStringLiteral("CDanshuangkeView")},
                                          {IDM_BANZHUREN, QStringLiteral("CBanzhurenView")},
                                          {IDM_SUBJECTRES, QStringLiteral("CSubjectResView")},
                                          {IDM_SUBJECTRESQUANXIAO, QStringLiteral("CSubjectResQuanxiaoView")},
                                          {IDM_SUBJECTRESDAYHUCHI, QStringLiteral("CSubjectResDayHuchiView")},
                                          {IDM_SUBJECTLIANTANG, QStringLiteral("CSubjectLiantangView")},
                                          {IDM_ZHENGKEZAODU, QStringLiteral("CZhengkeZaoduView")},
                                          {IDM_TEACHERRES, QStringLiteral("CTeacherResView")},
                                          {IDM_TEACHERRESKEJIEHUCHI, QStringLiteral("CTeacherKejieHuchiView")},
                                          {IDM_BANZHUREN_GUDING_TIMESLICE, QStringLiteral("CBanzhuren_guding_timeslice_View")},
                                          {IDM_TIAOKE, QStringLiteral("CTiaokeView")},
                                          {IDM_PRINTCOURSE, QStringLiteral("CPrintCourseView")},
                                          {IDM_ZUOXISHIJIAN, QStringLiteral("CZuoxiShijianView")},
                                          {IDM_DAIKE, QStringLiteral("CDaikeView")},
                                          {IDM_QINGJIAXINGZHIINFO, QStringLiteral("CQingjiaXingzhiInfoView")},
                                          {IDM_FANGJIA, QStringLiteral("CFangjiaView")},
                                          {IDM_KESHITONGJI, QStringLiteral("CKeshiTongjiView")},
                                          {IDM_CHECKTEACHER, QStringLiteral("CCheckTeacherView")},
                                          {IDM_SUBJECTFENBU, QStringLiteral("CSubjectFenbuView")},
                                          {IDM_CHANGCIINFO, QStringLiteral("CChangciInfoView")},
                                          {IDM_XIANGMUINFO, QStringLiteral("CXiangmuInfoView")},
                                          {IDM_KAOCHANGINFO, QStringLiteral("CKaochangInfoView")},
                                          {IDM_XIANGMUKAOCHANG, QStringLiteral("CXiangmuKaochangView")},
                                          {IDM_XIANGMUTEACHER, QStringLiteral("CXiangmuTeacherView")},
                                          {IDM_KAOCHANGBANJI, QStringLiteral("CKaochangBanjiView")},
                                          {IDM_TEACHERJIANKAOCISHU, QStringLiteral("CTeacherJiankaoCishuView")},
                                          {IDM_KAOCHANGTEACHER, QStringLiteral("CKaochangTeacherView")}};
    CMainFrame frame(Settings());
    frame.show();
    OpenTimetable();
    std::size_t views = 0;
    for (const CommandInfo& c : CommandTable()) {
        if (c.kind != CommandKind::View) continue;
        frame.Ribbon()->ButtonFor(c.id)->click();
        ++views;
        // Each click adds exactly one child frame, named by the table's window title and active
        // once opened.
        ASSERT_EQ(frame.ChildFrames().size(), views) << c.name;
        CChildFrame* child = frame.ChildFrames().back();
        EXPECT_EQ(child->windowTitle(), QString::fromUtf8(c.windowTitle.data(), c.windowTitle.size()));
        EXPECT_TRUE(child->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(frame.MdiArea()->activeSubWindow(), child);
        if (const auto b = built.find(c.id); b != built.end()) {
            ASSERT_NE(child->widget(), nullptr);
            EXPECT_EQ(QString::fromLatin1(child->widget()->metaObject()->className()), b->second) << c.name;
            continue;
        }
        auto* label = child->findChild<QLabel*>(QStringLiteral("PlaceholderText"));
        ASSERT_NE(label, nullptr);
        // A placeholder names its command by number in its label.
        EXPECT_TRUE(label->text().contains(QString::number(c.id)));
    }
    // Every view command in the table was opened, and none of them gave a message.
    EXPECT_EQ(views, 38u);
    EXPECT_TRUE(host.messages.empty());

    // A second click brings the open window forward.
    frame.Ribbon()->ButtonFor(IDM_SUBJECTINFO)->click();
    EXPECT_EQ(frame.ChildFrames().size(), 38u);
    EXPECT_EQ(frame.MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("科目信息"));

    // Closed, it is made anew by the next click.
    frame.FindChildFrame(QStringLiteral("科目信息"))->close();
    // The list drops the closed frame at once, although its deletion is deferred until Flush.
    EXPECT_EQ(frame.ChildFrames().size(), 37u);
    Flush();
    frame.Ribbon()->ButtonFor(IDM_SUBJECTINFO)->click();
    ASSERT_EQ(frame.ChildFrames().size(), 38u);
    EXPECT_EQ(frame.ChildFrames().back()->windowTitle(), QStringLiteral("科目信息"));

    // Closing the timetable closes every child window.
    frame.CloseDocumentViews();
    EXPECT_TRUE(frame.ChildFrames().empty());
    Flush();
    // The sub-windows leave the MDI area only once their deferred deletion has run.
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
}

// Records the hints it gets.
class HintView : public QWidget, public DocumentView {
public:
    std::vector<int> hints;
    int initialUpdates = 0;
    void OnInitialUpdate() override { ++initialUpdates; }
    void OnUpdate(ViewHandle, int hint, void*) override { hints.push_back(hint); }
};

// A data-entry view on the form base, recording the same.
class HintFormView : public CQorFormView {
public:
    std::vector<int> hints;
    int initialUpdates = 0;
    void OnInitialUpdate() override { ++initialUpdates; }
    void OnUpdate(ViewHandle, int hint, void*) override { hints.push_back(hint); }
};

// The sender of a hint does not get it back; every other open view does, the form view included.
TEST_F(MainFrameTest, HintsReachEveryViewButTheSender) {
    CMainFrame frame(Settings());
    frame.show();
    std::vector<HintView*> views;
    for (int i = 0; i < 3; ++i) {
        auto* f = new CChildFrame;
        views.push_back(new HintView);
        f->setWidget(views.back());
        f->setWindowTitle(QStringLiteral("v%1").arg(i));
        frame.AddChildFrame(f);
        EXPECT_TRUE(f->updatesEnabled());
    }
    auto* formFrame = new CChildFrame;
    auto* form = new HintFormView;
    formFrame->setWidget(form);
    formFrame->setWindowTitle(QStringLiteral("form"));
    frame.AddChildFrame(formFrame);
    OpenTimetable();
    // Opening a timetable and one more view gives each added view exactly one initial update, so
    // the hint lists start empty.
    frame.Ribbon()->ButtonFor(IDM_GRADEINFO)->click();  // a placeholder ignores hints
    for (HintView* v : views) EXPECT_EQ(v->initialUpdates, 1);
    EXPECT_EQ(form->initialUpdates, 1);

    // Sent by views[1], hint 7 reaches views 0 and 2 and the form; hint 9 from the form reaches
    // views 0, 1 and 2. Popping the 9 from views 0 and 2 leaves {7}.
    frame.UpdateAllViews(7, views[1], nullptr);
    EXPECT_EQ(form->hints, std::vector<int>{7});
    frame.UpdateAllViews(9, form, nullptr);
    EXPECT_EQ(form->hints, std::vector<int>{7});
    EXPECT_EQ(views[1]->hints, std::vector<int>{9});
    views[1]->hints.clear();
    views[0]->hints.pop_back();
    views[2]->hints.pop_back();
    EXPECT_EQ(views[0]->hints, std::vector<int>{7});
    EXPECT_TRUE(views[1]->hints.empty());
    EXPECT_EQ(views[2]->hints, std::vector<int>{7});

    // The closed view is no longer sent hints; with no sender, hint 8 reaches views[2], giving {7,
    // 8}.
    frame.FindChildFrame(QStringLiteral("v0"))->close();
    frame.UpdateAllViews(8, nullptr, nullptr);
    EXPECT_EQ(views[2]->hints, (std::vector<int>{7, 8}));
}

// Choosing a look applies it, checks it in the menu and writes it to settings straight away, not
// only on exit.
TEST_F(MainFrameTest, LooksApplyMarkAndPersist) {
    {
        CMainFrame frame(Settings());
        EXPECT_EQ(frame.ThemeId(), 215);
        EXPECT_EQ(frame.Ribbon()->CheckedLook(), 215);
        EXPECT_FALSE(frame.Ribbon()->IsWindows7Look());
        frame.Ribbon()->LookAction(219)->trigger();
        EXPECT_EQ(frame.ThemeId(), 219);
        EXPECT_EQ(frame.Ribbon()->CheckedLook(), 219);
        EXPECT_TRUE(frame.Ribbon()->IsWindows7Look());
        EXPECT_EQ(Settings().ApplicationLook(), 219);
        frame.Ribbon()->LookAction(216)->trigger();
        EXPECT_FALSE(frame.Ribbon()->IsWindows7Look());
        EXPECT_EQ(frame.CurrentLook().style, LookStyle::Office2007Black);
        EXPECT_EQ(Settings().ApplicationLook(), 216);
        // Every wait begun while switching looks has been ended.
        EXPECT_EQ(host.waitDepth, 0);
    }
    // The next start comes up with the stored look.
    CMainFrame next(Settings());
    EXPECT_EQ(next.ThemeId(), 216);
    EXPECT_EQ(next.Ribbon()->CheckedLook(), 216);

    // A stored value, the look id the frame then reports, its style and the look checked in the
    // menu, with 0 meaning none is checked.
    struct Case {
        int stored;
        int id;
        LookStyle style;
        int checked;
    };
    // 207, 210 and 212 are kept but leave no menu item checked; 300 is not a known look and falls
    // back to 215.
    for (const Case& c : {Case{207, 207, LookStyle::Windows, 0}, Case{210, 210, LookStyle::Vs2008, 0},
                          Case{212, 212, LookStyle::Office2007Blue, 0}, Case{300, 215, LookStyle::Office2007Blue, 215}}) {
        Settings().SetApplicationLook(c.stored);
        CMainFrame frame(Settings());
        EXPECT_EQ(frame.ThemeId(), c.id) << c.stored;
        EXPECT_EQ(frame.CurrentLook().style, c.style) << c.stored;
        EXPECT_EQ(frame.Ribbon()->CheckedLook(), c.checked) << c.stored;
    }
}

// A right press followed by a context-menu event on the bar, on a button or on the tab bar opens
// no popup.
TEST_F(MainFrameTest, RibbonShowsNoContextMenuAndFoldsOnDoubleClick) {
    CMainFrame frame(Settings());
    frame.resize(900, 600);
    frame.show();
    QCoreApplication::processEvents();
    CQorRibbonBar* ribbon = frame.Ribbon();
    for (QWidget* target : {static_cast<QWidget*>(ribbon), static_cast<QWidget*>(ribbon->ButtonFor(IDM_GRADEINFO)),
                            static_cast<QWidget*>(ribbon->CategoryBar())}) {
        const QPoint at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &press);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &menu);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }

    // Folding the ribbon must give the MDI area more height and make it repaint, not just hide the
    // panels.
    const int areaHeight = frame.MdiArea()->height();
    const int paints = frame.MdiArea()->PaintCount();
    QTabBar* tabs = ribbon->CategoryBar();
    Q_EMIT tabs->tabBarDoubleClicked(2);
    EXPECT_TRUE(ribbon->IsFolded());
    QCoreApplication::processEvents();
    EXPECT_GT(frame.MdiArea()->height(), areaHeight);
    EXPECT_GT(frame.MdiArea()->PaintCount(), paints);
    Q_EMIT tabs->tabBarDoubleClicked(0);
    EXPECT_FALSE(ribbon->IsFolded());
}

// Only Ctrl+N, Ctrl+O and Ctrl+S belong to the frame itself; shortcuts owned by the ribbon, such
// as Alt+F, are left out by the parent check.
TEST_F(MainFrameTest, AcceleratorsAndFileCommandsWithoutTimetable) {
    CMainFrame frame(Settings());
    QStringList keys;
    for (QShortcut* s : frame.findChildren<QShortcut*>())
        if (s->parent() == &frame) keys << s->key().toString();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"Ctrl+N", "Ctrl+O", "Ctrl+S"}));

    // With no timetable open, Save reports a failure and Save As asks for a timetable file, one
    // message each.
    frame.OnCommand(IDM_SAVE);
    frame.OnCommand(IDM_SAVEAS);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].text, "保存失败!");
    EXPECT_EQ(host.messages[1].text, "请打开一个课程表文件再执行此操作.");
}

TEST_F(MainFrameTest, CommandThatThrowsIsReportedAndTheProgramGoesOn) {
    CMainFrame frame(Settings());
    // The dialog is recorded before onDialog throws, so both runs add to dialogs.
    onDialog = [](QDialog&) { throw InvalidArgException("bad index"); };
    frame.OnCommand(ID_APP_ABOUT);
    ASSERT_EQ(host.messages.size(), 1u);
    // The exception is caught around the command and reported with its text after a fixed prefix.
    EXPECT_EQ(host.messages[0].text, "程序内部错误: bad index");
    onDialog = nullptr;
    // The frame still runs commands after the exception, so the second About opens normally.
    frame.OnCommand(ID_APP_ABOUT);
    EXPECT_EQ(dialogs.size(), 2u);
}

// With no timetable the window closes without asking; with one, the answer to an OK/Cancel
// question decides.
TEST_F(MainFrameTest, ClosingAsksOnlyWithATimetable) {
    CMainFrame frame(Settings());
    frame.show();
    EXPECT_TRUE(frame.close());
    EXPECT_TRUE(host.messages.empty());

    frame.show();
    OpenTimetable("高一");
    // The scripted answer is given to the next question, so Cancel keeps the window open and
    // visible.
    host.Answer(MsgResult::Cancel);
    EXPECT_FALSE(frame.close());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "您当前正在操作课程表:高一\r\n是否真的要关闭本软件?");
    EXPECT_EQ(host.messages[0].caption, "提示");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(frame.isVisible());
    host.Answer(MsgResult::Ok);
    EXPECT_TRUE(frame.close());
}

// The window list button sits right of the tab bar, and its menu is built when it is about to
// show.
TEST_F(MainFrameTest, WindowListOffersEveryWindow) {
    CMainFrame frame(Settings());
    frame.resize(900, 600);
    frame.show();
    OpenTimetable();
    frame.OnCommand(IDM_GRADEINFO);
    frame.OnCommand(IDM_BANJIINFO);
    QCoreApplication::processEvents();
    CQorMdiArea* area = frame.MdiArea();
    EXPECT_TRUE(area->WindowListButton()->isVisible());
    EXPECT_LE(area->TabBar()->geometry().right(), area->WindowListButton()->geometry().left());
    // Emitting aboutToShow fills the menu as showing it would, without opening a popup.
    Q_EMIT area->WindowListMenu()->aboutToShow();
    const QList<QAction*> items = area->WindowListMenu()->actions();
    // The two open windows come first, the one active (the last opened) checked, and the 窗口 dialog
    // entry is last at index 3.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("年级信息"));
    EXPECT_TRUE(items[1]->isChecked());
    EXPECT_EQ(items[3]->text(), QStringLiteral("窗口(&W)..."));
    items[0]->trigger();
    EXPECT_EQ(area->activeSubWindow()->windowTitle(), QStringLiteral("年级信息"));
    items[3]->trigger();
    EXPECT_EQ(dialogs.back(), QStringLiteral("窗口"));
}

// ---- Background ----

class BackgroundTest : public MainFrameTest {
protected:
    // A fixed size keeps the pixel positions and text layout the same on each run; only the MDI
    // viewport is grabbed.
    QImage Grab(CMainFrame& frame) {
        frame.resize(800, 700);
        frame.show();
        QCoreApplication::processEvents();
        return frame.MdiArea()->viewport()->grab().toImage();
    }
};

// With no picture in the folder the default gradient is painted: (0, 220, 220) at the top, (0,
// 138, 138) a third of the way down and near (64, 64, 64) at the bottom.
TEST_F(BackgroundTest, DefaultGradientAndEmptyTexts) {
    CMainFrame frame(Settings());
    const QImage image = Grab(frame);
    const int h = image.height();
    const int x = image.width() / 2;
    EXPECT_TRUE(Near(PixelAt(image, x, 0), 0, 220, 220)) << PixelAt(image, x, 0).name().toStdString();
    EXPECT_TRUE(Near(PixelAt(image, x, h / 3), 0, 138, 138)) << PixelAt(image, x, h / 3).name().toStdString();
    EXPECT_TRUE(Near(PixelAt(image, x, h - 1), 64, 64, 64, 6)) << PixelAt(image, x, h - 1).name().toStdString();
    EXPECT_FALSE(frame.MdiArea()->PaintedPicture());
    EXPECT_EQ(frame.MdiArea()->PaintedTexts().course, "当前操作的课程表 :");
    EXPECT_EQ(frame.MdiArea()->PaintedTexts().location, "存储位置:");
    // The location line sits 10 pixels in from the left and 10 up from the bottom, with the course
    // line directly above it.
    const BgTextLayout& l = frame.MdiArea()->PaintedLayout();
    EXPECT_EQ(l.location.left, 10);
    EXPECT_EQ(l.location.bottom, h - 10);
    EXPECT_EQ(l.course.bottom, l.location.top);
    // 宋体 (or its stand-in) with a character cell of 20 pixels.
    const int cell = QFontMetrics(frame.MdiArea()->BackgroundFont()).height();
    EXPECT_NEAR(cell, 20, 1);
    // Each text line is one character cell high plus 5 pixels.
    EXPECT_EQ(l.location.Height(), cell + 5);
    // The contact block sits at the lower right.
    EXPECT_EQ(frame.MdiArea()->ContactLink()->geometry(), QRect(image.width() - 110, h - 50, 100, 20));
    EXPECT_TRUE(frame.MdiArea()->ContactButton()->isVisible());
}

// The timetable opens before the frame is built, and the texts append its name and path to the
// same labels.
TEST_F(BackgroundTest, TextsNameTheOpenTimetable) {
    OpenTimetable("初三下", "/data/初三下.qh");
    CMainFrame frame(Settings());
    Grab(frame);
    EXPECT_EQ(frame.MdiArea()->PaintedTexts().course, "当前操作的课程表 :初三下");
    EXPECT_EQ(frame.MdiArea()->PaintedTexts().location, "存储位置:/data/初三下.qh");
}

// A small solid picture; the tests check corners and edges, so it must be stretched over the whole
// viewport. The ASSERT only returns from this helper.
void WriteBmp(const std::filesystem::path& path, QColor color) {
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "BMP"));
}

// A bk.bmp in the program directory replaces the gradient and fills the viewport.
TEST_F(BackgroundTest, PicturesFillTheArea) {
    WriteBmp(dir / "bk.bmp", QColor(200, 30, 30));
    CMainFrame frame(Settings());
    QImage image = Grab(frame);
    EXPECT_TRUE(frame.MdiArea()->PaintedPicture());
    EXPECT_TRUE(Near(PixelAt(image, 2, 2), 200, 30, 30));
    EXPECT_TRUE(Near(PixelAt(image, image.width() - 3, image.height() / 2), 200, 30, 30));

    // A named picture is taken before bk.bmp.
    WriteBmp(dir / "named.bmp", QColor(20, 40, 220));
    // Each grab repaints, so the new theme source takes effect on the next grab without a new
    // frame.
    frame.MdiArea()->SetThemeSource([&] { return BackgroundTheme{(dir / "named.bmp").string()}; });
    image = frame.MdiArea()->viewport()->grab().toImage();
    EXPECT_TRUE(Near(PixelAt(image, 2, 2), 20, 40, 220));

    // A named file that is not a bitmap gives the gradient, not bk.bmp.
    std::ofstream(dir / "not.bmp") << "text";
    frame.MdiArea()->SetThemeSource([&] { return BackgroundTheme{(dir / "not.bmp").string()}; });
    image = frame.MdiArea()->viewport()->grab().toImage();
    EXPECT_FALSE(frame.MdiArea()->PaintedPicture());
    EXPECT_TRUE(Near(PixelAt(image, image.width() / 2, 0), 0, 220, 220));
}

// The gradient runs from a colour taken from FormBKColor1 at the top to FormBKColor2 at the
// bottom; with (100, 0, 0) the top pixel is (160, 0, 0).
TEST_F(BackgroundTest, ColourSettingsDriveTheBackground) {
    const ZhutiInfo saved = g_ZhutiInfo;
    g_ZhutiInfo.FormBKColor1 = RGB(100, 0, 0);
    g_ZhutiInfo.FormBKColor2 = RGB(0, 0, 100);
    CMainFrame frame(Settings());
    QImage image = Grab(frame);
    EXPECT_TRUE(Near(PixelAt(image, image.width() / 2, 0), 160, 0, 0));
    EXPECT_TRUE(Near(PixelAt(image, image.width() / 2, image.height() - 1), 0, 0, 100));

    WriteBmp(dir / "theme.bmp", QColor(20, 180, 20));
    // A theme picture set on the global settings is used on the next paint of the same frame.
    g_ZhutiInfo.main_bk_bmp = (dir / "theme.bmp").string();
    image = frame.MdiArea()->viewport()->grab().toImage();
    // The globals are put back before the checks, so a failure cannot leave the theme picture set
    // for later tests.
    g_ZhutiInfo = saved;
    EXPECT_TRUE(frame.MdiArea()->PaintedPicture());
    EXPECT_TRUE(Near(PixelAt(image, 2, 2), 20, 180, 20));
}

TEST_F(BackgroundTest, ContactBlockOpensThroughTheOpener) {
    QStringList opened;
    // Opening is routed through this hook, so the test records the target instead of opening it.
    qor::SetTargetOpener([&](const QString& t) { opened << t; });
    CMainFrame frame(Settings());
    frame.MdiArea()->ContactButton()->click();
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(frame.MdiArea()->ContactLink(), &press);
    qor::SetTargetOpener(nullptr);
    // The button click and the mouse release on the link each open the contact target once.
    EXPECT_EQ(opened, (QStringList{QString::fromUtf8(kContact.target), QString::fromUtf8(kContact.target)}));
}

// The main window after start-up, saved as a picture for review.
TEST_F(BackgroundTest, ScreenshotSmoke) {
    CMainFrame frame(Settings());
    frame.resize(1024, 720);
    frame.show();
    QCoreApplication::processEvents();
    // The picture is saved in the test artifact folder; the checks confirm the first category
    // shows and the gradient is painted under the ribbon.
    const QImage shot = frame.grab().toImage();
    const QString file = QStringLiteral(QH_TEST_ARTIFACT_DIR "/main_frame.png");
    EXPECT_TRUE(shot.save(file));
    EXPECT_EQ(frame.Ribbon()->CurrentCategory(), 0);
    EXPECT_EQ(frame.Ribbon()->CategoryTitles().size(), 8);
    const QPoint origin = frame.MdiArea()->viewport()->mapTo(&frame, QPoint(0, 0));
    const int h = frame.MdiArea()->viewport()->height();
    // 300 pixels in and a third of the way down the viewport, the middle gradient colour (0, 138,
    // 138) is expected.
    EXPECT_TRUE(Near(shot.pixelColor(origin.x() + 300, origin.y() + h / 3), 0, 138, 138));

    // The last category in the Windows 7 look.
    frame.OnSetTheme(219);
    frame.Ribbon()->SetCurrentCategory(7);
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.grab().toImage().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/main_frame_windows7.png")));
}

}  // namespace

namespace {

// QtHost calls reach the frame only through the handlers set here, so closing views and
// invalidating go through the frame's own methods.
TEST_F(MainFrameTest, HostCallsReachTheMainWindow) {
    CMainFrame frame(Settings());
    frame.resize(800, 600);
    frame.show();
    QtHost qtHost;
    qtHost.SetMainWindow(&frame);
    qtHost.SetCloseDocumentViewsHandler([&] { frame.CloseDocumentViews(); });
    qtHost.SetInvalidateHandler([&] { frame.InvalidateBackground(); });
    OpenTimetable();
    frame.OnCommand(IDM_TEACHERINFO);
    frame.OnCommand(IDM_DAIKE);
    ASSERT_EQ(frame.ChildFrames().size(), 2u);
    qtHost.CloseDocumentViews();
    EXPECT_TRUE(frame.ChildFrames().empty());

    QCoreApplication::processEvents();
    // The paint count is read after pending events have run, so only the repaint caused by the
    // invalidate is counted.
    const int paints = frame.MdiArea()->PaintCount();
    qtHost.InvalidateMainWindow();
    QCoreApplication::processEvents();
    EXPECT_GT(frame.MdiArea()->PaintCount(), paints);
}

// The About dialog is built directly and checked by its labels and its 联系 group.
TEST_F(MainFrameTest, AboutBoxAndWindowsDialog) {
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于 青禾智编2.0"));
    QStringList texts;
    for (QLabel* l : about.findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("青禾智编II")));
    EXPECT_TRUE(texts.contains(QStringLiteral("当前版本:v2.0.8")));
    auto* group = about.findChild<QGroupBox*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), QStringLiteral("联系"));

    CMainFrame frame(Settings());
    frame.show();
    OpenTimetable();
    frame.OnCommand(IDM_GRADEINFO);
    frame.OnCommand(IDM_BANJIINFO);
    frame.OnCommand(IDM_FANGJIA);
    CWindowListDlg windows(frame.MdiArea(), &frame);
    ASSERT_EQ(windows.List()->count(), 3);
    // The window opened last is selected when the dialog starts.
    EXPECT_EQ(windows.List()->currentItem()->text(), QStringLiteral("放假管理"));
    windows.List()->setCurrentRow(0);
    windows.ActivateSelected();
    EXPECT_EQ(frame.MdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("年级信息"));
    // Row 0 stays selected, so two rows are selected and CloseSelected closes both, leaving 3 − 2
    // = 1 window, and the list is refilled to match.
    windows.List()->item(1)->setSelected(true);
    windows.CloseSelected();
    EXPECT_EQ(frame.ChildFrames().size(), 1u);
    EXPECT_EQ(windows.List()->count(), 1);
}

}  // namespace

namespace {

TEST_F(MainFrameTest, AltFOpensTheApplicationMenu) {
    CMainFrame frame(Settings());
    frame.show();
    frame.activateWindow();
    // Alt+F is owned by the ribbon, not by the frame.
    QShortcut* altF = nullptr;
    for (QShortcut* s : frame.Ribbon()->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::ALT | Qt::Key_F)) altF = s;
    ASSERT_NE(altF, nullptr);
    bool shown = false;
    // The application menu runs its own event loop when shown, so this zero timer fires inside it,
    // records that the menu is visible and closes it so activated() can return.
    QTimer::singleShot(0, [&] {
        shown = frame.Ribbon()->ApplicationMenu()->isVisible();
        frame.Ribbon()->ApplicationMenu()->close();
    });
    Q_EMIT altF->activated();
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// BgRect right and bottom are exclusive, while QRect's bottom-right corner is inclusive, hence the
// −1: left 10 and right 110 give x 10 with width 100.
QRect ToQRect(const BgRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }

// At its smallest the window still shows every ribbon button and label apart, and the
// background texts apart from each other and from the contact block.
TEST_F(MainFrameTest, NothingOverlapsAtTheSmallestSize) {
    CMainFrame frame(Settings());
    ASSERT_GT(frame.minimumWidth(), 0);
    frame.resize(frame.minimumSize());
    frame.show();
    QCoreApplication::processEvents();
    // Every page of the ribbon in turn, each with the bar itself.
    for (int page = 0; page < frame.Ribbon()->CategoryTitles().size(); ++page) {
        frame.Ribbon()->SetCurrentCategory(page);
        QCoreApplication::processEvents();
        SCOPED_TRACE(frame.Ribbon()->CategoryTitles().at(page).toStdString());
        std::vector<std::pair<QString, QRect>> boxes;
        // Boxes are taken in frame coordinates, so widgets on different panels can be compared.
        for (QWidget* w : frame.Ribbon()->findChildren<QWidget*>()) {
            if (!w->isVisible() || !(qobject_cast<QToolButton*>(w) || qobject_cast<QLabel*>(w))) continue;
            boxes.push_back(
                {w->objectName() + "/" +
                     (qobject_cast<QToolButton*>(w) ? qobject_cast<QToolButton*>(w)->text() : qobject_cast<QLabel*>(w)->text()),
                 QRect(w->mapTo(&frame, QPoint(0, 0)), w->size())});
        }
        ASSERT_FALSE(boxes.empty());
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                // A child inside another (a label on its button) is not an overlap.
                const QRect &a = boxes[i].second, &b = boxes[j].second;
                // A box wholly inside another (a label on its button) counts as nesting, not as an
                // overlap.
                if (a.contains(b) || b.contains(a)) continue;
                EXPECT_FALSE(a.intersects(b)) << boxes[i].first.toStdString() << " and " << boxes[j].first.toStdString();
            }
        // A page wider than the window would cut its last panel off.
        for (const auto& [name, r] : boxes) EXPECT_LE(r.right(), frame.width()) << name.toStdString();
    }
    frame.Ribbon()->SetCurrentCategory(0);

    // Grabbing paints the viewport, so the layout read next matches this size.
    frame.MdiArea()->viewport()->grab();
    const BgTextLayout& layout = frame.MdiArea()->PaintedLayout();
    const QRect course = ToQRect(layout.course), location = ToQRect(layout.location);
    const QRect button = frame.MdiArea()->ContactButton()->geometry();
    const QRect link = frame.MdiArea()->ContactLink()->geometry();
    EXPECT_FALSE(course.intersects(location));
    for (const QRect& r : {course, location}) {
        EXPECT_FALSE(r.intersects(button));
        EXPECT_FALSE(r.intersects(link));
    }
    // For a look by eye: the smallest window, then one shot per look.
    frame.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/smallest_main_window.png"));
    frame.resize(1000, 640);
    // Each look is triggered in turn at a fixed size, one picture per look id.
    for (const auto& item : LookMenuItems()) {
        frame.Ribbon()->LookAction(item.id)->trigger();
        QCoreApplication::processEvents();
        EXPECT_TRUE(frame.grab().save(QStringLiteral(QH_TEST_ARTIFACT_DIR "/main_frame_look_%1.png").arg(item.id)));
    }
    // Hidden before the frame is destroyed at the end of the test.
    frame.hide();
}

}  // namespace
