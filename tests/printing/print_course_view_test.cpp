// The print window through the shell on a small school: filters, the page, the display flags
// kept in "Course.ini", hints, printing to PDF (checked with poppler) and the change-log form.
#include "printing/print_course_view.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QListWidget>

#include <filesystem>

#include "app/command_table.h"
#include "controls/control_geometry.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/globals.h"
#include "platform/profile.h"
#include "platform/qt/print_service.h"
#include "printing/core/print_settings.h"
#include "printing/print_course_ctrl.h"
#include "printing/print_school.h"
#include "support/file_bytes.h"
#include "support/qt/pdf_text.h"
#include "support/qt/program_fixture.h"

namespace {

namespace fs = std::filesystem;

void ChooseEntry(QComboBox* combo, const QString& text) {
    // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the signal
    // is emitted by hand to run the view's handler. A missing entry fails and returns from this
    // helper only.
    const int i = combo->findText(text);
    ASSERT_GE(i, 0) << text.toStdString();
    combo->setCurrentIndex(i);
    Q_EMIT combo->activated(i);
}

void SelectEntry(QListWidget* list, const QString& text) {
    // A programmatic choice with no mouse event. Exactly one entry with the exact text must exist.
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    list->setCurrentItem(found.front());
}

// A mouse click on a list entry, as the user makes it.
void ClickEntry(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    // Scrolling first puts the entry on screen, so its visual rectangle is a real spot to click.
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
}

// The entry texts in row order, so tests can compare whole lists.
QStringList Texts(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

class PrintViewFlow : public ::testing::Test {
protected:
    void SetUp() override {
        BuildPrintSchool(school);
        PrintService::Reset();
    }
    void TearDown() override { PrintService::Reset(); }
    // Opens the window through its command id and pins the preview to 96 dpi, so sizes such as
    // 1122 x 793 (297 x 210 mm at 96 dpi) do not depend on the screen. Returns null if no window
    // opened.
    CPrintCourseView* Open() {
        auto* view = program.OpenView<CPrintCourseView>(IDM_PRINTCOURSE);
        if (view) view->Preview()->SetDpi(96, 96);
        return view;
    }

    ProgramFixture program;
    SchoolDoc school;
};

TEST_F(PrintViewFlow, FiltersPageFlagsAndHints) {
    ASSERT_TRUE(program.Start(school));
    const fs::path ini = g_strAppDir / "Course.ini";
    // The flags are written before Open so the window has to read them when it opens.
    WriteProfileString(ini, "Print_canshu", "onlysubject", "1");
    WriteProfileString(ini, "Print_canshu", "zongjieshu", "0");

    auto* view = Open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(program.Frame()->FindChildFrame(QStringLiteral("打印课程表"))->widget(), view);
    EXPECT_TRUE(view->OnlySubjectBox()->isChecked());
    EXPECT_FALSE(view->ZongjieshuBox()->isChecked());
    EXPECT_TRUE(view->RenjiaoBox()->isChecked());
    EXPECT_EQ(view->Preview()->Canshu().onlysubject, 1);
    EXPECT_EQ(view->Preview()->Page().canshu.zongjieshu, 0);
    EXPECT_FALSE(view->PrintAllBox()->isChecked());
    EXPECT_FALSE(view->ToExcelBox()->isChecked());
    EXPECT_EQ(view->GradeCombo()->itemText(0), QStringLiteral("全部"));
    // The grade combo starts with no entry chosen, although its first entry is 全部.
    EXPECT_EQ(view->GradeCombo()->currentIndex(), -1);
    EXPECT_EQ(view->Preview()->TotalSize(), QSize(1122, 793));

    // Print-all before any selection prints nothing and asks for no file.
    const fs::path none = fs::path(program.File()).parent_path() / "none.pdf";
    PrintService::ForcePdf(none.string());
    view->PrintAllBox()->click();
    view->PrintButton()->click();
    EXPECT_FALSE(fs::exists(none));
    view->PrintAllBox()->click();

    ChooseEntry(view->GradeCombo(), QStringLiteral("高二"));
    EXPECT_EQ(Texts(view->BanjiList()), QStringList{QStringLiteral("高二(1)班")});
    ChooseEntry(view->GradeCombo(), QStringLiteral("高一"));
    EXPECT_EQ(Texts(view->BanjiList()), (QStringList{QStringLiteral("高一(1)班"), QStringLiteral("高一(2)班")}));
    // Choosing a class makes it the shown page, and its cells are already filled and fitted, with
    // positive font heights.
    SelectEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    EXPECT_EQ(view->KindShown(), 1);
    const CPrintCourseDoc& page = view->Preview()->Page();
    EXPECT_EQ(page.futitle.name, "  班级: 高一(1)班");
    EXPECT_EQ(page.zhutitle.str, "青禾中学2026学年第一学期课程表");
    EXPECT_EQ(page.GetKejie(Ts(1, 1, 1)).text[0].str[0], "语文");
    EXPECT_EQ(page.GetKejie(Ts(1, 2, 1)).text[0].str[1], "李老师(合班)");
    EXPECT_EQ(page.GetKejie(Ts(2, 1, 1)).text[1].str[1], "李老师(双)");
    EXPECT_GT(page.GetKejie(Ts(1, 1, 1)).text[0].lf[0].lfHeight, 0);

    // A display flag: page, preview and "Course.ini" follow, keys in their order.
    view->RenjiaoBox()->click();
    EXPECT_EQ(view->Preview()->Page().canshu.renjiaoxueke, 0);
    const std::string text = ReadFileBytes(ini);
    const auto at = [&](const char* key) { return text.find(key); };
    EXPECT_NE(at("[Print_canshu]"), std::string::npos);
    EXPECT_LT(at("onlysubject="), at("zongjieshu="));
    EXPECT_LT(at("zongjieshu="), at("renjiaoxueke="));
    EXPECT_LT(at("renjiaoxueke="), at("wanzixiteacher="));
    // The default of 1 makes a read of 0 prove that the key was written.
    EXPECT_EQ(GetProfileInt(ini, "Print_canshu", "renjiaoxueke", 1), 0);

    // A new teacher refills the teacher list; a new grade does not reach the combo, and the
    // chosen entries still filter by their own records.
    ChooseEntry(view->JiaoyanzuCombo(), QStringLiteral("数学组"));
    EXPECT_EQ(Texts(view->TeacherList()), (QStringList{QStringLiteral("李老师"), QStringLiteral("王老师")}));
    // The new teacher's group code matches the chosen group, so the refilled list grows to three
    // entries.
    g_pCourseDoc->AddTeacherInfo(jgTeacherInfo{"T00", "赵老师", "", "02", ""}, 1);
    EXPECT_EQ(view->TeacherList()->count(), 3);
    const int grades = view->GradeCombo()->count();
    g_pCourseDoc->AddGradeInfo(jgGradeInfo{"000", "初三", "初三"}, 1);
    g_pCourseDoc->AddJiaoyanzuInfo(jgJiaoyanInfo{"00", "英语组", ""}, 1);
    // The grade combo keeps its count after a grade is added, while the existing entries go on
    // filtering as before.
    EXPECT_EQ(view->GradeCombo()->count(), grades);
    ChooseEntry(view->GradeCombo(), QStringLiteral("高二"));
    EXPECT_EQ(Texts(view->BanjiList()), QStringList{QStringLiteral("高二(1)班")});
    ChooseEntry(view->JiaoyanzuCombo(), QStringLiteral("语文组"));
    EXPECT_EQ(Texts(view->TeacherList()), QStringList{QStringLiteral("张老师")});
    // The chosen group's record deleted (with its teachers): its entry lists every teacher.
    ChooseEntry(view->JiaoyanzuCombo(), QStringLiteral("数学组"));
    g_pCourseDoc->DeleteJiaoyanzuInfo(jgJiaoyanInfo{"02", "数学组", ""}, 1);
    ChooseEntry(view->JiaoyanzuCombo(), QStringLiteral("数学组"));
    EXPECT_EQ(Texts(view->TeacherList()), QStringList{QStringLiteral("张老师")});

    // Reopened, the window shows the stored flags.
    program.Frame()->FindChildFrame(QStringLiteral("打印课程表"))->close();
    // Lets the close be handled before the window is opened again.
    QCoreApplication::processEvents();
    auto* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->RenjiaoBox()->isChecked());
    EXPECT_TRUE(again->OnlySubjectBox()->isChecked());
}

TEST_F(PrintViewFlow, ListsWidenToTheirNamesAndWhatIsRightOfThemMakesWay) {
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    const auto settle = [] {
        // Three passes of the event loop give the deferred relayouts time to finish before any
        // geometry is read.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    };
    settle();
    QListWidget* teachers = view->TeacherList();
    const QRect placed = teachers->geometry();
    const QRect rooms = view->JiaoshiBanjiList()->geometry();
    const QRect preview = view->Preview()->geometry();
    // Positions recorded before the change; everything to the right must move by exactly the
    // list's growth.
    const int flags = view->OnlySubjectBox()->x();

    // A teacher added elsewhere: the refilled list shows the long name whole, and the
    // classroom list, the preview and the display boxes move along.
    const jgTeacherInfo latin{"T09", "T-G6-Geography-04", "", "01", ""};
    g_pCourseDoc->AddTeacherInfo(latin, 1);
    settle();
    const int growth = teachers->width() - placed.width();
    EXPECT_GT(growth, 0);
    // EntryShowsWhole compares the longest name's pixel width with the viewport width, so the
    // whole name must be visible.
    EXPECT_TRUE(qor::EntryShowsWhole(teachers->fontMetrics().horizontalAdvance(QStringLiteral("T-G6-Geography-04")),
                                     teachers->viewport()->width()));
    EXPECT_EQ(teachers->x(), placed.x());
    EXPECT_EQ(view->JiaoyanzuCombo()->geometry().left(), placed.left());
    EXPECT_EQ(view->JiaoyanzuCombo()->width(), teachers->width());
    EXPECT_EQ(view->JiaoshiBanjiList()->x(), rooms.x() + growth);
    EXPECT_EQ(view->Preview()->x(), preview.x() + growth);
    EXPECT_EQ(view->OnlySubjectBox()->x(), flags + growth);

    // Gone again: everything goes back to its place.
    g_pCourseDoc->DeleteTeacherInfo(latin, 1);
    settle();
    EXPECT_EQ(teachers->geometry(), placed);
    EXPECT_EQ(view->JiaoshiBanjiList()->geometry(), rooms);
    EXPECT_EQ(view->Preview()->geometry(), preview);
}

TEST_F(PrintViewFlow, PrintsAClassAndEveryTeacherToPdf) {
    // An extra teacher with a lesson on day 3 for class 00101, so the class page and the teachers'
    // print both include a name that contains a digit.
    school.Teacher("T04", "刘老师2", "01");
    school.Lesson(PrintLesson("00007", "00101", "S02", "T04", Ts(3, 1, 1), 1));
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    const fs::path dir = fs::path(program.File()).parent_path();

    SelectEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    const fs::path one = dir / "class.pdf";
    PrintService::ForcePdf(one.string());
    view->PrintButton()->click();
    ASSERT_TRUE(fs::exists(one));
    // The text layer reads as printed: every name whole, digits included, no radical in
    // place of an ideograph.
    const QString text = PdfText(one);
    for (const char* expected : {"青禾中学2026学年第一学期课程表", "班级:高一(1)班", "星期一", "星期五", "语文", "张老师",
                                 "英语", "李老师(合班)", "张老师(单)", "李老师(双)", "数学", "刘老师2", "总节数:4节"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    const QString info = PdfInfo(one);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+(841\\.\\d+|842) x (595\\.\\d+|595) pts"))))
        << info.toStdString();

    SelectEntry(view->TeacherList(), QStringLiteral("王老师"));
    // Print-all applies to the list of the selected teacher. The PDF must hold three teacher
    // pages, and 王老师 must have no page.
    view->PrintAllBox()->click();
    const fs::path all = dir / "teachers.pdf";
    PrintService::ForcePdf(all.string());
    program.host.Clear();
    view->PrintButton()->click();
    ASSERT_TRUE(fs::exists(all));
    // Every page is collected and drawn under the wait cursor.
    const std::vector<ScriptedHost::Event>& events = program.host.events;
    EXPECT_NE(std::find(events.begin(), events.end(), ScriptedHost::Event::BeginWait), events.end());
    // A wait depth of 0 means every BeginWait was matched by an EndWait.
    EXPECT_EQ(program.host.waitDepth, 0);
    const QString allInfo = PdfInfo(all);
    EXPECT_TRUE(allInfo.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << allInfo.toStdString();
    EXPECT_TRUE(allInfo.contains(QStringLiteral("所有教师课表"))) << allInfo.toStdString();
    const QString allText = PdfText(all);
    EXPECT_TRUE(allText.contains(QStringLiteral("教师:张老师")));
    EXPECT_TRUE(allText.contains(QStringLiteral("教师:李老师")));
    EXPECT_TRUE(allText.contains(QStringLiteral("教师:刘老师2")));
    EXPECT_FALSE(allText.contains(QStringLiteral("教师:王老师")));
    // Printing every page must not change the page shown in the preview.
    EXPECT_EQ(view->Preview()->Page().futitle.name, "  教师: 王老师");  // the preview is untouched
}

TEST_F(PrintViewFlow, TheHighlightedEntryIsTheOneShownAndPrinted) {
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    const auto selected = [](const QListWidget* list) { return list->selectedItems().size(); };
    const CPrintCourseDoc& page = view->Preview()->Page();

    ClickEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    // A click in one list clears the highlight in the other lists, and the shown page follows the
    // last click.
    ClickEntry(view->TeacherList(), QStringLiteral("李老师"));
    EXPECT_EQ(page.futitle.name, "  教师: 李老师");
    EXPECT_EQ(selected(view->BanjiList()), 0);
    EXPECT_EQ(selected(view->TeacherList()), 1);

    ClickEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    EXPECT_EQ(view->KindShown(), 1);
    EXPECT_EQ(page.futitle.name, "  班级: 高一(1)班");
    EXPECT_EQ(page.GetKejie(Ts(1, 1, 1)).text[0].str[0], "语文");
    EXPECT_EQ(page.GetKejie(Ts(1, 1, 1)).text[0].str[1], "张老师");
    EXPECT_EQ(selected(view->BanjiList()), 1);
    EXPECT_EQ(selected(view->TeacherList()), 0);
    EXPECT_EQ(selected(view->JiaoshiBanjiList()), 0);
    // A second click on the shown entry keeps it; a refill of its list keeps it highlighted.
    ClickEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    // Choosing 全部 refills the class list, and the shown class must come back highlighted.
    ChooseEntry(view->GradeCombo(), QStringLiteral("全部"));
    ASSERT_EQ(selected(view->BanjiList()), 1);
    EXPECT_EQ(view->BanjiList()->selectedItems().front()->text(), QStringLiteral("高一(1)班"));

    const fs::path pdf = fs::path(program.File()).parent_path() / "chosen.pdf";
    PrintService::ForcePdf(pdf.string());
    view->PrintButton()->click();
    ASSERT_TRUE(fs::exists(pdf));
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("班级:高一(1)班"))) << text.toStdString();
    // What is printed is the highlighted class, with no teacher page.
    EXPECT_FALSE(text.contains(QStringLiteral("教师:"))) << text.toStdString();
}

TEST_F(PrintViewFlow, AFailingEntryLeavesNoPdf) {
    // A lesson whose subject S99 does not exist makes collecting that class's page fail.
    school.Lesson(PrintLesson("00009", "00201", "S99", "T02", Ts(4, 1, 1), 1));
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    SelectEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    const std::string shown = view->Preview()->Page().futitle.name;
    view->PrintAllBox()->click();
    const fs::path pdf = fs::path(program.File()).parent_path() / "all.pdf";
    PrintService::ForcePdf(pdf.string());
    const std::size_t before = program.host.messages.size();
    view->PrintButton()->click();
    // Exactly one message, naming the lesson and the missing subject. No PDF is written, and the
    // preview keeps the page it showed.
    ASSERT_EQ(program.host.messages.size(), before + 1);
    EXPECT_EQ(program.host.messages.back().text, "课程表数据有误: 课程 00009 的科目 S99 不存在.");
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_EQ(view->Preview()->Page().futitle.name, shown);
}

// 打印全部 collects the pages under the wait cursor, to the printer and to Excel alike; the
// message of an entry that fails comes after it.
TEST_F(PrintViewFlow, PrintingEveryPageCollectsThemUnderTheWaitCursor) {
    school.Lesson(PrintLesson("00009", "00201", "S99", "T02", Ts(4, 1, 1), 1));
    ASSERT_TRUE(program.Start(school));
    auto* view = Open();
    ASSERT_NE(view, nullptr);
    SelectEntry(view->BanjiList(), QStringLiteral("高一(1)班"));
    view->PrintAllBox()->click();
    PrintService::ForcePdf((fs::path(program.File()).parent_path() / "all.pdf").string());
    using E = ScriptedHost::Event;
    // The host is cleared before each pass, so only that pass's events are compared. The Excel box
    // is clicked once and stays on for the second pass.
    for (const bool excel : {false, true}) {
        SCOPED_TRACE(excel ? "to Excel" : "to the printer");
        if (excel) view->ToExcelBox()->click();
        program.host.Clear();
        view->PrintButton()->click();
        EXPECT_EQ(program.host.events, (std::vector<E>{E::BeginWait, E::EndWait, E::Message}));
    }
}

TEST_F(PrintViewFlow, ChangeLogWindowListsOnlyTheChanged) {
    ASSERT_TRUE(program.Start(school));
    // This change-log window opens apart from the ordinary print window, under its own title.
    CPrintCourseView* view = OpenChangedTimetablePrint();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(program.Frame()->FindChildFrame(QStringLiteral("打印变动课程表"))->widget(), view);
    BanjiInfoIndex banji;
    banji.Insert(jgBanjiInfo{"00102", "高一(2)班", "", "", 40});
    banji.Insert(jgBanjiInfo{"00201", "高二(1)班", "", "", 40});
    TeacherInfoIndex teachers;
    teachers.Insert(jgTeacherInfo{"T02", "李老师", "", "02", ""});
    // SetChangedTables fills the lists from the given indexes only, and the grade combo then
    // filters those entries.
    view->SetChangedTables(banji, teachers, JiaoshiBanjiInfoIndex{});
    EXPECT_EQ(Texts(view->BanjiList()), (QStringList{QStringLiteral("高一(2)班"), QStringLiteral("高二(1)班")}));
    EXPECT_EQ(Texts(view->TeacherList()), QStringList{QStringLiteral("李老师")});
    EXPECT_EQ(view->JiaoshiBanjiList()->count(), 0);
    ChooseEntry(view->GradeCombo(), QStringLiteral("高一"));
    EXPECT_EQ(Texts(view->BanjiList()), QStringList{QStringLiteral("高一(2)班")});

    BanjiInfoIndex other;
    other.Insert(jgBanjiInfo{"00101", "高一(1)班", "", "", 40});
    // A second call replaces the lists rather than adding to them, so empty indexes leave empty
    // lists.
    view->SetChangedTables(other, TeacherInfoIndex{}, JiaoshiBanjiInfoIndex{});
    EXPECT_EQ(Texts(view->BanjiList()), QStringList{QStringLiteral("高一(1)班")});
    EXPECT_EQ(view->TeacherList()->count(), 0);

    // The ordinary command opens a separate window that lists all three classes, whatever the
    // change-log window shows.
    auto* ordinary = program.OpenView<CPrintCourseView>(IDM_PRINTCOURSE);
    ASSERT_NE(ordinary, nullptr);
    EXPECT_NE(ordinary, view);
    EXPECT_EQ(program.Frame()->FindChildFrame(QStringLiteral("打印课程表"))->widget(), ordinary);
    EXPECT_EQ(ordinary->BanjiList()->count(), 3);
}

}  // namespace
