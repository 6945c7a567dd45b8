/*
 * Tests the two adjustment dialogs on their own. CTiaokeCanshuDlg holds twelve switches, all on at
 * start. Each box click flips one switch and emits switchesChanged with the whole set, and hiding
 * the dialog keeps that state. CTiaokeBiandongDlg lists the classes, teachers and rooms whose
 * lessons changed. Its print button goes through a replaceable ChangedTimetablePrint entry, played
 * here by the FakePrint recorder: a window is opened once, activated again while it lives, and
 * handed fresh tables on each refresh.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "controls/qor_small_controls.h"
#include "scheduling/core/tiaoke_fixture.h"
#include "scheduling/tiaoke_biandong_dlg.h"
#include "scheduling/tiaoke_canshu_dlg.h"

namespace {

// Texts of all rows in order, so a whole list can be compared in one assertion.
QStringList Items(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

TEST(TiaokeCanshuDlg, BoxesSetTheirSwitchesAndReportAllTwelve) {
    CTiaokeCanshuDlg d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("调课参数"));
    for (int id : {1052, 1051, 1110, 1116, 1053, 1115, 1117, 1114, 1113, 1118, 1119}) {
        ASSERT_NE(d.Box(id), nullptr) << id;
        EXPECT_TRUE(d.Box(id)->isChecked()) << id;
    }
    // The switch array is read at indices 1 through 12, so index 0 is never checked.
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(d.Switches()[static_cast<std::size_t>(i)], 1);
    EXPECT_EQ(d.Box(1110)->text(), QStringLiteral("科目每天节数"));
    std::vector<TiaokeSwitches> seen;
    QObject::connect(&d, &CTiaokeCanshuDlg::switchesChanged, [&](const TiaokeSwitches& sw) { seen.push_back(sw); });
    d.show();
    d.Box(1110)->click();
    ASSERT_EQ(seen.size(), 1u);
    // Box 1110 drives switch 3: one click sets that entry to 0 and leaves the others, such as 12,
    // at 1.
    EXPECT_EQ(seen[0][3], 0);
    EXPECT_EQ(seen[0][12], 1);
    EXPECT_EQ(d.Switches()[3], 0);
    d.Box(1113)->click();
    // Box 1113 drives switch 9.
    EXPECT_EQ(seen.back()[9], 0);
    // Esc hides and keeps the boxes.
    d.reject();
    EXPECT_FALSE(d.isVisible());
    d.show();
    // The boxes still show the clicks made before the dialog was hidden, and the next click turns
    // switch 3 back to 1.
    EXPECT_FALSE(d.Box(1110)->isChecked());
    EXPECT_FALSE(d.Box(1113)->isChecked());
    d.Box(1110)->click();
    EXPECT_EQ(seen.back()[3], 1);
}

// Records every call the dialog makes through the print entry. view is a QPointer, so deleting the
// window, as a user closing it would, reads as null.
struct FakePrint {
    int opened = 0;
    int activated = 0;
    std::vector<QStringList> handed;  // class names of each hand-over
    QPointer<QWidget> view;

    ChangedTimetablePrint Entry() {
        ChangedTimetablePrint p;
        p.open = [this] {
            ++opened;
            // Each open makes a new parentless QWidget, which the test deletes itself.
            view = new QWidget;
            return view.data();
        };
        p.setTables = [this](QWidget*, const BanjiInfoIndex& b, const TeacherInfoIndex&, const JiaoshiBanjiInfoIndex&) {
            QStringList names;
            // Keeps only the full names of the handed-over classes, which is enough to compare
            // with the expected lists.
            for (int i = 0; i < b.GetCount(); ++i) names << QString::fromStdString(b.GetAt(i).quancheng);
            handed.push_back(names);
        };
        p.activate = [this](QWidget*) { ++activated; };
        return p;
    }
};

TEST(TiaokeBiandongDlg, ListsChangesAndFeedsThePrintWindow) {
    TiaokeSchool s;
    jgCourseAll lesson = MakeLesson("00011", "00101", "003", "001", Ts(1, 1, 1));
    lesson.JiaoshiBanji = "00101";
    s.doc.Lesson(lesson);
    FakePrint print;
    SetChangedTimetablePrint(print.Entry());
    CTiaokeBiandongDlg d(&s.doc);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("查看变动情况"));
    for (int id : {1015, 1016, 1017}) EXPECT_FALSE(d.Button(id)->isEnabled()) << id;
    d.GengxinBiandong();
    // An unchanged document lists nothing.
    EXPECT_EQ(d.List(1010)->count(), 0);

    // Deleting the lesson and adding it again at another slot counts as a change. The class,
    // teacher and room lists then carry one entry each.
    s.doc.DeleteCourseAll(lesson, 0);
    lesson.ts = Ts(2, 1, 1);
    s.doc.AddCourseAll(lesson, 0);
    d.GengxinBiandong();
    EXPECT_EQ(Items(d.List(1010)), QStringList{QStringLiteral("高一1班")});
    EXPECT_EQ(Items(d.List(1011)), QStringList{QStringLiteral("张三")});
    EXPECT_EQ(Items(d.List(1012)), QStringList{QStringLiteral("物理室")});
    EXPECT_TRUE(print.handed.empty());  // no print window yet

    d.Button(1018)->click();
    EXPECT_EQ(print.opened, 1);
    ASSERT_EQ(print.handed.size(), 1u);
    EXPECT_EQ(print.handed[0], QStringList{QStringLiteral("高一1班")});
    d.Button(1018)->click();  // open already: brought forward, not opened again
    EXPECT_EQ(print.opened, 1);
    EXPECT_EQ(print.activated, 1);

    // A further change reaches the open print window with the refresh.
    s.doc.AddCourseAll(MakeLesson("00012", "00102", "001", "002", Ts(3, 1, 1)), 0);
    d.GengxinBiandong();
    // The refresh hands both changed classes to the open window, in list order.
    EXPECT_EQ(print.handed.back(), (QStringList{QStringLiteral("高一1班"), QStringLiteral("高一2班")}));

    // Closed by the user: the next print opens a new one.
    delete print.view.data();
    // Once the window is gone, a refresh hands nothing over, so the count must stay the same.
    const std::size_t handed = print.handed.size();
    d.GengxinBiandong();
    EXPECT_EQ(print.handed.size(), handed);
    d.Button(1018)->click();
    EXPECT_EQ(print.opened, 2);
    delete print.view.data();
    d.reject();
    EXPECT_FALSE(d.isVisible());
    // Clears the global print entry so later code does not call into this FakePrint after it is
    // destroyed.
    SetChangedTimetablePrint({});
}

}  // namespace
