/*
 * Builds a grid with one row per cell state. Each row has a live sample and three buttons, and
 * each button edits one colour field of the global style records in place. Below the rows come two
 * radio groups for the fill styles, then OK and Cancel. Every edit writes straight into
 * g_CourseBtnYangshi or g_CourseRBtnYangshi and repaints the whole program, so the samples and
 * open timetables show it at once. accept writes the records out with SaveCourseSysIni; reject
 * copies the snapshots back over them and repaints again. Controls are named "c<id>" so Control
 * can find them by template id.
 */
#include "scheduling/set_course_btn_yangshi_dlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include "controls/color_chooser.h"
#include "controls/display_course_button.h"
#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/restricted_button.h"
#include "controls/restricted_static.h"
#include "scheduling/repaint_all.h"

namespace {

// Object names take the form "c<id>"; for example, 1064 gives "c1064". Control looks controls up
// by the same form.
QString IdName(int id) { return QStringLiteral("c%1").arg(id); }

// One colour row holds its label, the ids of its three colour buttons, the style entry those
// buttons edit and the id of its sample.
struct ColourRow {
    const char* name;
    int c1, c2, text;
    // Points into g_CourseBtnYangshi or g_CourseRBtnYangshi, so a button's edit changes the live
    // record rather than a copy.
    BtnYangshi* entry;
    int sample;  // control id of the row's sample
};

}  // namespace

set_course_btn_yangshi_dlg::set_course_btn_yangshi_dlg(QWidget* parent)
    : QDialog(parent), snapshot_(g_CourseBtnYangshi), rsnapshot_(g_CourseRBtnYangshi) {
    setWindowTitle(QStringLiteral("设置控件颜色"));
    auto* layout = new QGridLayout(this);
    auto button = [this](int id, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(IdName(id));
        // Not auto-default, so a focused button does not become the default button that Enter
        // presses.
        b->setAutoDefault(false);
        return b;
    };
    CourseBtnYangshi& b = g_CourseBtnYangshi;
    CourseRBtnYangshi& r = g_CourseRBtnYangshi;
    // The first six rows edit the lesson-button record and the last five the restriction-button
    // record. The sample choice below relies on that split and on exactly 11 rows.
    const ColourRow rows[] = {
        {"样例", 1015, 1064, 1065, &b.jingtai, 1000},       {"正常", 1016, 1066, 1067, &b.zhengchang, 1063},
        {"可调", 1017, 1068, 1069, &b.ketiao, 1070},         {"不可调", 1018, 1071, 1072, &b.buketiao, 1073},
        {"被选中", 1019, 1074, 1075, &b.xuanzhong, 1076},    {"被禁用", 1020, 1077, 1078, &b.jinyong, 1079},
        {"可排", 1025, 1080, 1081, &r.kepai, 1082},          {"尽量排", 1021, 1083, 1084, &r.jinliangpai, 1085},
        {"一定排", 1022, 1086, 1087, &r.yidingpai, 1088},    {"尽量不排", 1023, 1089, 1090, &r.jinliangbupai, 1091},
        {"不可排", 1024, 1092, 1093, &r.bukepai, 1094},
    };
    // Samples: a header cell, lessons in draw states 0, 2, 3, 4 and a disabled one,
    // restriction cells with tags 0..4.
    const int drawStates[5] = {0, 2, 3, 4, 0};
    int row = 0;
    // Row 0 makes the header sample. Rows 1 to 5 make lesson cells in draw state drawStates[i -
    // 1], with row 5 disabled. Rows 6 to 10 make restriction cells with tag i - 6; for example,
    // row 8 (一定排) gets tag 2.
    for (int i = 0; i < 11; ++i) {
        const ColourRow& c = rows[i];
        QWidget* sample = nullptr;
        if (i == 0) {
            sample = new CRestrictedStatic(QStringLiteral("样例"), this);
        } else if (i <= 5) {
            auto* cell = new CDisplayCourseButton(this);
            cell->drawState = drawStates[i - 1];
            // An empty lesson record; the sample's only text is the row's name, set next as its
            // first line.
            cell->lesson = jgCourseAll{};
            STR3_RCT first;
            first.str[0] = c.name;
            cell->SetKejieText(first, STR3_RCT{}, 1, true);
            if (i == 5) cell->setEnabled(false);
            sample = cell;
        } else {
            auto* cell = new CRestrictedButton(this);
            cell->tag = i - 6;
            sample = cell;
        }
        sample->setObjectName(IdName(c.sample));
        sample->setFixedSize(90, 40);
        layout->addWidget(sample, row, 0);
        int col = 1;
        // The three buttons go in columns 1 to 3. Each click handler captures the address of its
        // own field, so a click edits exactly that colour of that record.
        for (const auto& [id, text, field] : {std::tuple{c.c1, "颜色1", &c.entry->c1},
                                              std::tuple{c.c2, "颜色2", &c.entry->c2},
                                              std::tuple{c.text, "文本颜色", &c.entry->text_color}}) {
            QPushButton* pb = button(id, QString::fromUtf8(text));
            COLORREF* f = field;
            connect(pb, &QPushButton::clicked, this, [this, f] { Guarded([&] { ChooseColor(f); }); });
            layout->addWidget(pb, row, col++);
        }
        ++row;
    }
    // Fill styles: the radio equal to the record's value is checked, none outside 1..3.
    struct FillGroup {
        const char* title;
        int ids[3];
        int* field;
    };
    // Both groups span all four columns under the colour rows. Value v is 1 for 上下渐变, 2 for 中间渐变
    // and 3 for 三角形渐变.
    for (const FillGroup& g : {FillGroup{"填充样式(课程按钮)", {1097, 1098, 1099}, &b.fangshi},
                               FillGroup{"填充样式(条件限制按钮)", {1100, 1101, 1102}, &r.fangshi}}) {
        auto* box = new QGroupBox(QString::fromUtf8(g.title), this);
        auto* h = new QHBoxLayout(box);
        // A QButtonGroup is exclusive by default, so checking one radio unchecks the others in its
        // box.
        auto* group = new QButtonGroup(box);
        const char* names[3] = {"上下渐变", "中间渐变", "三角形渐变"};
        for (int v = 1; v <= 3; ++v) {
            auto* radio = new QRadioButton(QString::fromUtf8(names[v - 1]), box);
            radio->setObjectName(IdName(g.ids[v - 1]));
            group->addButton(radio);
            radio->setChecked(*g.field == v);
            h->addWidget(radio);
            int* f = g.field;
            connect(radio, &QRadioButton::clicked, this, [this, f, v] { Guarded([&] { SetFangshi(f, v); }); });
        }
        layout->addWidget(box, row++, 0, 1, 4);
    }
    QPushButton* ok = button(1, QStringLiteral("确定"));
    QPushButton* cancel = button(2, QStringLiteral("取  消"));
    connect(ok, &QPushButton::clicked, this, [this] { Guarded([&] { accept(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Guarded([&] { reject(); }); });
    layout->addWidget(ok, row, 2);
    layout->addWidget(cancel, row, 3);
    // The snapshot is taken when the dialog has opened.
    snapshot_ = g_CourseBtnYangshi;
    rsnapshot_ = g_CourseRBtnYangshi;
}

QWidget* set_course_btn_yangshi_dlg::Control(int id) const { return findChild<QWidget*>(IdName(id)); }

// The chooser opens on the field's current colour. If it returns no value, the field and the
// display are left untouched; otherwise the record changes at once and the whole program repaints.
void set_course_btn_yangshi_dlg::ChooseColor(COLORREF* field) {
    const std::optional<COLORREF> chosen = ::ChooseColor(*field);
    if (!chosen) return;
    *field = *chosen;
    update();
    RepaintAllWidgets();
}

// A fill style takes effect immediately, like a colour, but is only written out on OK.
void set_course_btn_yangshi_dlg::SetFangshi(int* field, int value) {
    *field = value;
    update();
    RepaintAllWidgets();
}

// The records already hold every choice, so OK only writes them out before closing.
void set_course_btn_yangshi_dlg::accept() {
    SaveCourseSysIni();
    QDialog::accept();
}

// Restoring before the repaint makes every widget draw the old colours again.
void set_course_btn_yangshi_dlg::reject() {
    g_CourseBtnYangshi = snapshot_;
    g_CourseRBtnYangshi = rsnapshot_;
    RepaintAllWidgets();
    QDialog::reject();
}

// The dialog lives on the stack and is destroyed when RunModal returns.
void RunCourseCtrlColorDialog(QWidget* parent) {
    set_course_btn_yangshi_dlg dlg(parent);
    RunModal(dlg);
}
