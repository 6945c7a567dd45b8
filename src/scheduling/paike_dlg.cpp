/*
 * Builds the automatic scheduling dialog: a checkable tree of grades and classes, radios and check
 * boxes wired straight to the engine's atomic options, a progress log and six buttons. Everything
 * is placed from dialog units on a canvas inside a scroll area. A PaikeRunController owns the run
 * and asks this dialog for the checked class ids through GetCheckedBanji. Start is followed by a
 * 200 ms timer whose PollProgress copies the controller's text into the log until the controller
 * reports finished. Viewing results and cancelling go through the controller's RefuseWhileRunning
 * check. On resize, the buttons, line, tree and log are laid out again from the rectangles
 * recorded at build time.
 */
#include "scheduling/paike_dlg.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <atomic>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/modal.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"
#include "scheduling/core/paike_class_tree.h"
#include "scheduling/core/paike_dlg_layout.h"
#include "scheduling/core/paike_run_controller.h"
#include "scheduling/display_course_dlg.h"

namespace {

// Control looks widgets up by this name, for example c1096.
QString IdName(int id) { return QStringLiteral("c%1").arg(id); }

// ToRect stores right as left plus width, one more than QRect::right().
Rect ToRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The template's rectangles in dialog units.
constexpr int kButtonIds[6] = {1064, 1096, 1015, 1016, 1063, 1012};

}  // namespace

// Holds the controls that move on resize and their placed rectangles. buttons follows the order of
// the button table in BuildControls.
struct CPaikeDlg::Initial {
    PaikeDlgRects rects;
    QWidget* buttons[6] = {};
    QFrame* line = nullptr;
};

// Without a main document the global document is used. The class callback reads tree_, which
// exists only once BuildControls has run.
CPaikeDlg::CPaikeDlg(QWidget* parent, CCourseDoc* mainDoc)
    : CQorDialog(parent),
      controller_(std::make_unique<PaikeRunController>(mainDoc ? *mainDoc : *g_pCourseDoc,
                                                       [this] { return GetCheckedBanji(); })),
      initial_(std::make_unique<Initial>()) {
    setWindowTitle(QStringLiteral("电脑自动排课"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 12));
    BuildControls();
    controller_->Engine().Reset();
    // The tree lists the grades and classes of the engine's working document, not of the main
    // document.
    FillBanjiTree();
    // Polling starts only in OnStart and stops once the controller reports the run finished.
    timer_.setInterval(200);
    connect(&timer_, &QTimer::timeout, this, [this] { Guarded([&] { PollProgress(); }); });
    resize(qor::DluToPixels(QRect(0, 0, 356, 262), font()).size());
}

CPaikeDlg::~CPaikeDlg() = default;

// Returns null when no child has that name, so it finds only controls placed with a nonzero id.
QWidget* CPaikeDlg::Control(int id) const { return findChild<QWidget*>(IdName(id)); }

void CPaikeDlg::BuildControls() {
    // The controls sit on a canvas inside a scroll area, so a dialog smaller than the minimum size
    // scrolls instead of squeezing them; Relayout sizes the canvas.
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    canvas_ = new QWidget;
    canvas_->setAutoFillBackground(false);
    scroll_->setWidget(canvas_);
    const QFont f = font();
    // Id 0 leaves a control unnamed, so Control cannot find it.
    auto place = [&](QWidget* w, int id, QRect dlu) {
        w->setParent(canvas_);
        if (id) w->setObjectName(IdName(id));
        w->setGeometry(qor::DluToPixels(dlu, f));
        return w;
    };
    auto group = [&](const char* text, int id, QRect dlu) { place(new QGroupBox(QString::fromUtf8(text)), id, dlu); };
    group("教师每天设置", 1000, {129, 12, 93, 25});
    group("科目每天设置", 1004, {129, 40, 94, 21});
    group("每天晚自习设置", 1013, {233, 40, 113, 23});
    group("每天早读设置", 1003, {231, 12, 115, 23});
    group("教师每天最多节数限制设置", 0, {129, 66, 217, 22});
    group("排课速度", 1055, {128, 90, 219, 25});
    auto* etched = new QFrame;
    etched->setFrameShape(QFrame::HLine);
    etched->setFrameShadow(QFrame::Sunken);
    place(etched, 0, {125, 89, 184, 1});

    place(new CQorStatic(QStringLiteral("请选择要排课的班级")), 1001, {27, 4, 71, 10});
    tree_ = new QTreeWidget;
    tree_->setHeaderHidden(true);
    tree_->setColumnCount(1);
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->header()->setStretchLastSection(false);
    place(tree_, 1094, {7, 16, 115, 216});
    // The tree keeps its place; a class name it cuts shows whole in its tooltip.
    qor::KeepNamesWhole(*tree_, [](int) {});
    connect(tree_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int column) { Guarded([&] { OnTreeItemChanged(item, column); }); });

    log_ = new QPlainTextEdit;
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(log_, 1078, {128, 133, 222, 101});

    // Each option is a std::atomic<int>, so a click during a run stores into it without a lock.
    CoursePaike& e = controller_->Engine();
    // Radio groups: each radio writes its value into its option when clicked.
    struct RadioDef {
        int id;
        const char* text;
        QRect dlu;
        std::atomic<int>* option;
        int value;
        bool checked;
    };
    // Each inner vector becomes one button group, so its radios exclude one another. The checked
    // flag only sets the box: the engine's option keeps its own starting value until a radio is
    // clicked.
    const std::vector<std::vector<RadioDef>> radios = {
        {{1098, "尽量连排", {137, 20, 44, 10}, &e.m_nTeacherDay, 1, true},
         {1112, "随便", {191, 20, 28, 10}, &e.m_nTeacherDay, 3, false}},
        {{1101, "尽量连排", {138, 48, 45, 10}, &e.m_nSubjectDay, 1, true},
         {1113, "随便", {191, 48, 23, 10}, &e.m_nSubjectDay, 3, false}},
        {{1107, "尽量与第一节衔接", {235, 20, 70, 10}, &e.m_nZaodu, 1, true},
         {1108, "随便", {313, 20, 28, 10}, &e.m_nZaodu, 0, false}},
        {{1105, "只能同教师同科目", {238, 48, 71, 10}, &e.m_nWanzixi, 1, true},
         {1106, "随便", {312, 48, 24, 10}, &e.m_nWanzixi, 0, false}},
        {{1166, "正常", {146, 99, 28, 10}, &e.m_nSpeed, 0, false},
         {1167, "稍快", {181, 99, 28, 10}, &e.m_nSpeed, 1, true},
         {1168, "较快", {217, 99, 28, 10}, &e.m_nSpeed, 2, false},
         {1169, "最快", {253, 99, 28, 10}, &e.m_nSpeed, 3, false}},
    };
    for (const auto& defs : radios) {
        auto* g = new QButtonGroup(this);
        for (const RadioDef& d : defs) {
            auto* r = new CQorRadio(QString::fromUtf8(d.text));
            place(r, d.id, d.dlu);
            g->addButton(r);
            r->setChecked(d.checked);
            // The option pointer and value are copied into the lambda because d and the table go
            // out of scope when BuildControls returns.
            std::atomic<int>* option = d.option;
            const int value = d.value;
            connect(r, &QAbstractButton::clicked, this, [option, value] { option->store(value); });
        }
    }
    // 1110 and 1122 flip their option on each click; 1051 and 1117 take the box's state.
    auto check = [&](int id, const char* text, QRect dlu, bool checked) {
        auto* c = new CQorCheckBox(QString::fromUtf8(text));
        place(c, id, dlu);
        c->setChecked(checked);
        return c;
    };
    auto* addZaodu = check(1110, "上午与全天加上早读节数", {139, 75, 96, 10}, false);
    // Each click toggles the stored flag between 0 and 1 from its current value; the box's state
    // is not read.
    connect(addZaodu, &QAbstractButton::clicked, this, [&e] { e.m_bAddZaoduNum.store(e.m_bAddZaoduNum.load() ? 0 : 1); });
    auto* addWanzixi = check(1122, "全天加上晚自习节数", {245, 75, 93, 10}, false);
    connect(addWanzixi, &QAbstractButton::clicked, this,
            [&e] { e.m_bAddWanzixiNum.store(e.m_bAddWanzixiNum.load() ? 0 : 1); });
    auto* keep = check(1051, "保留原有的课程", {136, 119, 66, 10}, true);
    // The flag takes the box's new state from clicked. As with the radios, the starting checked
    // state is not written to the engine.
    connect(keep, &QAbstractButton::clicked, this, [&e](bool on) { e.m_bKeepExisting.store(on ? 1 : 0); });
    auto* raise = check(1117, "提高成功率(会牺牲质量)", {209, 118, 95, 10}, true);
    connect(raise, &QAbstractButton::clicked, this, [&e](bool on) { e.m_bRaiseSuccessRate.store(on ? 1 : 0); });

    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 1005, {0, 236, 356, 1});
    initial_->line = line;

    struct ButtonDef {
        int id;
        const char* text;
        QRect dlu;
    };
    const ButtonDef buttons[6] = {
        {1064, "选中所有班级", {18, 239, 52, 16}},    {1096, "开始排课", {72, 239, 45, 16}},
        {1015, "中断排课", {119, 239, 44, 16}},       {1016, "删除选中班级的课", {220, 239, 68, 16}},
        {1063, "查看排课结果", {290, 239, 50, 16}},   {1012, "保存排课结果", {166, 239, 50, 16}},
    };
    // autoDefault and default are off, so Enter presses none of these buttons.
    for (int i = 0; i < 6; ++i) {
        auto* b = new CQorButton(QString::fromUtf8(buttons[i].text));
        b->setAutoDefault(false);
        b->setDefault(false);
        place(b, buttons[i].id, buttons[i].dlu);
        initial_->buttons[i] = b;
        // The rectangles are recorded in table order, the order in which Relayout puts
        // LayoutPaikeDlg's results back onto initial_->buttons.
        initial_->rects.buttons[i] = ToRect(b->geometry());
    }
    initial_->rects.line = ToRect(line->geometry());
    initial_->rects.tree = ToRect(tree_->geometry());
    initial_->rects.log = ToRect(log_->geometry());

    // Connects the button found by id to a handler run under Guarded; the id must name a button
    // placed above.
    auto on = [this](int id, auto body) {
        connect(qobject_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this,
                [this, body] { Guarded([&] { body(); }); });
    };
    on(1064, [this] { OnSelectAll(); });
    on(1096, [this] { OnStart(); });
    // Stop, Save and DeleteClasses go straight to the controller; only Start also starts polling.
    on(1015, [this] { controller_->Stop(); });
    on(1012, [this] { controller_->Save(); });
    on(1016, [this] { controller_->DeleteClasses(); });
    on(1063, [this] { OnViewResult(); });
}

void CPaikeDlg::OnViewResult() {
    // When RefuseWhileRunning returns false, nothing opens.
    if (!controller_->RefuseWhileRunning()) return;
    // The viewer reads the engine's working document, so it shows the run's result rather than the
    // main document.
    CDisplayCourseDlg viewer(controller_->Engine().m_pWorkDoc, this);
    RunModal(viewer);
}

void CPaikeDlg::FillBanjiTree() {
    // Signals are blocked so setting each item's check state does not call OnTreeItemChanged.
    const QSignalBlocker block(tree_);
    tree_->clear();
    const CCourseDoc& work = *controller_->Engine().m_pWorkDoc;
    // Each grade and class item carries its record id in Qt::UserRole; GetCheckedBanji reads the
    // class ids back.
    for (const PaikeTreeGrade& g : BuildPaikeClassTree(work.GetGradeInfoList(), work.GetBanjiInfoList())) {
        auto* grade = new QTreeWidgetItem(tree_, QStringList{ToQString(g.text)});
        grade->setData(0, Qt::UserRole, ToQString(g.id));
        grade->setFlags(grade->flags() | Qt::ItemIsUserCheckable);
        grade->setCheckState(0, Qt::Unchecked);
        for (const PaikeTreeClass& c : g.classes) {
            auto* item = new QTreeWidgetItem(grade, QStringList{ToQString(c.text)});
            item->setData(0, Qt::UserRole, ToQString(c.id));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    tree_->expandAll();
}

void CPaikeDlg::OnTreeItemChanged(QTreeWidgetItem* item, int column) {
    // Only a grade's box passes its state on to its classes.
    if (!item || column != 0 || item->parent() || item->childCount() == 0) return;
    const Qt::CheckState state = item->checkState(0);
    // The tree is blocked so that setting the children does not re-enter this handler once per
    // child.
    const QSignalBlocker block(tree_);
    for (int i = 0; i < item->childCount(); ++i) item->child(i)->setCheckState(0, state);
}

std::vector<std::string> CPaikeDlg::GetCheckedBanji() const {
    std::vector<std::string> ids;
    // Only class items count. A checked grade whose classes were unchecked afterwards gives no
    // ids.
    for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
        QTreeWidgetItem* grade = tree_->topLevelItem(g);
        for (int i = 0; i < grade->childCount(); ++i)
            if (grade->child(i)->checkState(0) == Qt::Checked)
                ids.push_back(ToStdString(grade->child(i)->data(0, Qt::UserRole).toString()));
    }
    return ids;
}

void CPaikeDlg::OnSelectAll() {
    // selectAll_ says what this press does: nonzero checks every grade and class, zero unchecks
    // them all. It is then flipped, and the label names what the next press will do.
    const Qt::CheckState state = selectAll_ ? Qt::Checked : Qt::Unchecked;
    {
        const QSignalBlocker block(tree_);
        for (int g = 0; g < tree_->topLevelItemCount(); ++g) {
            QTreeWidgetItem* grade = tree_->topLevelItem(g);
            grade->setCheckState(0, state);
            for (int i = 0; i < grade->childCount(); ++i) grade->child(i)->setCheckState(0, state);
        }
    }
    selectAll_ = selectAll_ ? 0 : 1;
    qobject_cast<QAbstractButton*>(Control(1064))
        ->setText(selectAll_ ? QStringLiteral("选中所有班级") : QStringLiteral("取消所有班级"));
}

void CPaikeDlg::OnStart() {
    controller_->Start();
    timer_.start();
}

void CPaikeDlg::PollProgress() {
    const PaikeRunController::Progress p = controller_->Poll();
    QString text = ToQString(p.text);
    // CRLF becomes a plain newline. The log is rewritten only when the text differs, so polls with
    // no new text leave the view alone.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (log_->toPlainText() != text) log_->setPlainText(text);
    if (p.finished) timer_.stop();
}

void CPaikeDlg::OnCancel() {
    // Cancelling is passed on only when RefuseWhileRunning allows it.
    if (!controller_->RefuseWhileRunning()) return;
    CQorDialog::OnCancel();
}

void CPaikeDlg::resizeEvent(QResizeEvent* e) {
    CQorDialog::resizeEvent(e);
    Guarded([&] { Relayout(); });
}

void CPaikeDlg::Relayout() {
    // The scroll area fills the dialog, and the canvas is at least the minimum size, so smaller
    // sizes scroll. The controls are laid out for the client size.
    scroll_->setGeometry(rect());
    const QSize client = scroll_->size();
    canvas_->resize(std::max(client.width(), kPaikeDlgMinWidth), std::max(client.height(), kPaikeDlgMinHeight));
    // Layout always starts from the rectangles recorded at build time, so repeated resizes do not
    // drift.
    const PaikeDlgRects r = LayoutPaikeDlg(initial_->rects, client.width(), client.height());
    for (int i = 0; i < 6; ++i) initial_->buttons[i]->setGeometry(ToQRect(r.buttons[i]));
    initial_->line->setGeometry(ToQRect(r.line));
    tree_->setGeometry(ToQRect(r.tree));
    log_->setGeometry(ToQRect(r.log));
    update();
}
