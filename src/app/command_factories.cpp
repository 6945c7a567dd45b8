/*
 * Maps command ids to factories for child-window views and for dialogs, and builds either from a
 * command's entry. Both tables are function-local statics built on first lookup; an id missing
 * from them yields an empty factory, and the Make functions then fall back to a placeholder view
 * or dialog showing the command's placeholder text. MakeChildFrame returns a frame that owns its
 * view; MakeCommandDialog hands the caller a dialog owned through a unique_ptr.
 */
#include "app/command_factories.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

#include "app/about_dlg.h"
#include "app/set_sys_color_dlg.h"
#include "app/user_info_dlg.h"
#include "app/child_frame.h"
#include "app/command_table.h"
#include "platform/qt/qt_text.h"
#include "printing/print_course_view.h"
#include "printing/zuoxi_shijian_view.h"
#include "exams/changci_info_view.h"
#include "exams/kaochang_info_view.h"
#include "exams/kaochang_teacher_view.h"
#include "exams/xiangmu_info_view.h"
#include "exams/xiangmu_kaochang_view.h"
#include "exams/kaochang_banji_view.h"
#include "exams/teacher_jiankao_cishu_view.h"
#include "exams/xiangmu_teacher_view.h"
#include "scheduling/paike_dlg.h"
#include "scheduling/set_course_btn_yangshi_dlg.h"
#include "substitute/check_teacher_view.h"
#include "substitute/fangjia_view.h"
#include "substitute/keshi_tongji_view.h"
#include "substitute/daike_view.h"
#include "substitute/qingjia_xingzhi_info_view.h"
#include "scheduling/tiaoke_view.h"
#include "substitute/subject_fenbu_view.h"
#include "views/assignment/banzhuren_view.h"
#include "views/assignment/danshuangke_view.h"
#include "views/assignment/grade_xuanke_view.h"
#include "views/assignment/hebanke_view.h"
#include "views/assignment/teacher_xuanke_view.h"
#include "views/entry/banji_info_view.h"
#include "views/entry/grade_info_view.h"
#include "views/entry/jiaoshi_banji_info_view.h"
#include "views/entry/jiaoshi_info_view.h"
#include "views/entry/jiaoyan_info_view.h"
#include "views/entry/school_info_view.h"
#include "views/entry/subject_info_view.h"
#include "views/entry/teacher_info_view.h"
#include "views/restrictions/subject_res_view.h"
#include "views/restrictions/teacher_res_view.h"
#include "views/restrictions/banzhuren_guding_timeslice_view.h"
#include "views/restrictions/subject_day_huchi_view.h"
#include "views/restrictions/subject_liantang_view.h"
#include "views/restrictions/subject_quanxiao_view.h"
#include "views/restrictions/teacher_kejie_huchi_view.h"
#include "views/restrictions/zhengke_zaodu_view.h"

namespace {

// One line per command. A view or dialog that is built replaces its empty entry.
const std::map<int, ViewFactory>& ViewFactories() {
    // Built once, on first call, with the thread-safe initialization the language guarantees for
    // local statics. Each lambda creates a new view with no parent; the frame that receives it
    // through setWidget becomes its parent.
    static const std::map<int, ViewFactory> factories = {
        {IDM_SCHOOLINFO, {[]() -> QWidget* { return new CSchoolInfoView; }}},
        {IDM_SUBJECTINFO, {[]() -> QWidget* { return new CSubjectInfoView; }}},
        {IDM_GRADEINFO, {[]() -> QWidget* { return new CGradeInfoView; }}},
        {IDM_BANJIINFO, {[]() -> QWidget* { return new CBanjiInfoView; }}},
        {IDM_JIAOYANZUINFO, {[]() -> QWidget* { return new CJiaoyanInfoView; }}},
        {IDM_TEACHERINFO, {[]() -> QWidget* { return new CTeacherInfoView; }}},
        {IDM_JIAOSHIINFO, {[]() -> QWidget* { return new CJiaoshiInfoView; }}},
        {IDM_JIAOSHIBANJIINFO, {[]() -> QWidget* { return new CJiaoshiBanjiInfoView; }}},
        {IDM_GRADEXUANKE, {[]() -> QWidget* { return new CGradeXuankeView; }}},
        {IDM_TEACHERXUANKE, {[]() -> QWidget* { return new CTeacherXuankeView; }}},
        {IDM_HEBANKE, {[]() -> QWidget* { return new CHebankeView; }}},
        {IDM_DANSHUANGKE, {[]() -> QWidget* { return new CDanshuangkeView; }}},
        {IDM_BANZHUREN, {[]() -> QWidget* { return new CBanzhurenView; }}},
        {IDM_SUBJECTRES, {[]() -> QWidget* { return new CSubjectResView; }}},
        {IDM_SUBJECTRESQUANXIAO, {[]() -> QWidget* { return new CSubjectResQuanxiaoView; }}},
        {IDM_SUBJECTRESDAYHUCHI, {[]() -> QWidget* { return new CSubjectResDayHuchiView; }}},
        {IDM_SUBJECTLIANTANG, {[]() -> QWidget* { return new CSubjectLiantangView; }}},
        {IDM_ZHENGKEZAODU, {[]() -> QWidget* { return new CZhengkeZaoduView; }}},
        {IDM_TEACHERRES, {[]() -> QWidget* { return new CTeacherResView; }}},
        {IDM_TEACHERRESKEJIEHUCHI, {[]() -> QWidget* { return new CTeacherKejieHuchiView; }}},
        {IDM_BANZHUREN_GUDING_TIMESLICE, {[]() -> QWidget* { return new CBanzhuren_guding_timeslice_View; }}},
        {IDM_TIAOKE, {[]() -> QWidget* { return new CTiaokeView; }}},
        {IDM_PRINTCOURSE, {[]() -> QWidget* { return new CPrintCourseView; }}},
        {IDM_ZUOXISHIJIAN, {[]() -> QWidget* { return new CZuoxiShijianView; }}},
        {IDM_DAIKE, {[]() -> QWidget* { return new CDaikeView; }}},
        {IDM_QINGJIAXINGZHIINFO, {[]() -> QWidget* { return new CQingjiaXingzhiInfoView; }}},
        {IDM_FANGJIA, {[]() -> QWidget* { return new CFangjiaView; }}},
        {IDM_KESHITONGJI, {[]() -> QWidget* { return new CKeshiTongjiView; }}},
        {IDM_CHECKTEACHER, {[]() -> QWidget* { return new CCheckTeacherView; }}},
        {IDM_SUBJECTFENBU, {[]() -> QWidget* { return new CSubjectFenbuView; }}},
        {IDM_CHANGCIINFO, {[]() -> QWidget* { return new CChangciInfoView; }}},
        {IDM_XIANGMUINFO, {[]() -> QWidget* { return new CXiangmuInfoView; }}},
        {IDM_KAOCHANGINFO, {[]() -> QWidget* { return new CKaochangInfoView; }}},
        {IDM_XIANGMUKAOCHANG, {[]() -> QWidget* { return new CXiangmuKaochangView; }}},
        {IDM_XIANGMUTEACHER, {[]() -> QWidget* { return new CXiangmuTeacherView; }}},
        {IDM_KAOCHANGBANJI, {[]() -> QWidget* { return new CKaochangBanjiView; }}},
        {IDM_TEACHERJIANKAOCISHU, {[]() -> QWidget* { return new CTeacherJiankaoCishuView; }}},
        {IDM_KAOCHANGTEACHER, {[]() -> QWidget* { return new CKaochangTeacherView; }}},
    };
    return factories;
}

const std::map<int, DialogFactory>& DialogFactories() {
    // Each entry builds its dialog with the caller's parent, and the caller owns it through the
    // returned unique_ptr. Commands with no entry get the placeholder dialog from
    // MakeCommandDialog.
    static const std::map<int, DialogFactory> factories = {
        {IDM_PAIKE, {[](QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<CPaikeDlg>(parent); }}},
        {IDM_SETZHUTI, {[](QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<CSetSYSColorDlg>(parent); }}},
        {IDM_SET_COURSECTRL_COLOR, {[](QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<set_course_btn_yangshi_dlg>(parent); }}},
        {IDM_USERINFO, {[](QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<CUserInfoDlg>(parent); }}},
        {ID_APP_ABOUT, {[](QWidget* parent) -> std::unique_ptr<QDialog> { return std::make_unique<CAboutDlg>(parent); }}},
    };
    return factories;
}

}  // namespace

// Returns a copy of the entry, or ViewFactory{} for an id with no entry.
ViewFactory ViewFactoryFor(int commandId) {
    const auto& f = ViewFactories();
    auto it = f.find(commandId);
    return it == f.end() ? ViewFactory{} : it->second;
}

DialogFactory DialogFactoryFor(int commandId) {
    const auto& f = DialogFactories();
    auto it = f.find(commandId);
    return it == f.end() ? DialogFactory{} : it->second;
}

CChildFrame* MakeChildFrame(const CommandInfo& command) {
    // A factory may supply a frame, a view, both or neither; each part it lacks falls back to a
    // plain CChildFrame or a CPlaceholderView for the command, and an id missing from the table
    // falls back for both.
    const ViewFactory factory = ViewFactoryFor(command.id);
    CChildFrame* frame = factory.makeFrame ? factory.makeFrame() : new CChildFrame;
    QWidget* view = factory.makeView ? factory.makeView() : new CPlaceholderView(command);
    // setWidget makes the frame the view's parent, so the view is deleted with the frame; the
    // returned frame itself has no parent yet.
    frame->setWidget(view);
    // The title comes from the command's windowTitle, not from its label as in the placeholder
    // dialog.
    frame->setWindowTitle(ToQString(command.windowTitle));
    return frame;
}

std::unique_ptr<QDialog> MakeCommandDialog(const CommandInfo& command, QWidget* parent) {
    const DialogFactory factory = DialogFactoryFor(command.id);
    // An empty makeDialog, as for any id without an entry, sends the command to the placeholder
    // dialog.
    return factory.makeDialog ? factory.makeDialog(parent) : MakePlaceholderDialog(command, parent);
}

// A plain dialog titled with the command's label, showing its placeholder text and a single OK
// button relabelled 确定 that accepts it; the object names let the dialog and its text be found by
// name.
std::unique_ptr<QDialog> MakePlaceholderDialog(const CommandInfo& command, QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setObjectName(QStringLiteral("PlaceholderDialog"));
    dialog->setWindowTitle(ToQString(command.label));
    auto* layout = new QVBoxLayout(dialog.get());
    auto* label = new QLabel(ToQString(PlaceholderText(command)), dialog.get());
    label->setObjectName(QStringLiteral("PlaceholderText"));
    layout->addWidget(label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return dialog;
}
