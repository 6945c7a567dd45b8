/*
 * A dialog that edits the global theme g_ZhutiInfo: three rows of paired colour pickers, a
 * text-colour picker, and a background-picture path. Each pick writes the chosen colour straight
 * into g_ZhutiInfo, refreshes the four previews and repaints every widget, so the change shows at
 * once. Only OK copies the edited path back and saves the settings file.
 */
#include "app/set_sys_color_dlg.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>

#include "controls/exception_guard.h"
#include "controls/color_chooser.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "platform/host.h"
#include "platform/qt/course_file_dlg.h"
#include "platform/qt/qt_text.h"
#include "scheduling/repaint_all.h"

namespace {
// Widgets are named "c" plus their numeric id, for example "c1004", so Control(id) can find them
// by id.
QString IdName(int id) { return QStringLiteral("c%1").arg(id); }
}  // namespace

// The path field starts from the theme's current picture.
CSetSYSColorDlg::CSetSYSColorDlg(QWidget* parent) : CQorDialog(parent), m_strBmp(ToQString(g_ZhutiInfo.main_bk_bmp)) {
    setWindowTitle(QStringLiteral("设置系统颜色"));
    auto* grid = new QGridLayout(this);
    auto button = [this](int id, const QString& text) {
        auto* b = new CQorButton(text, this);
        b->setObjectName(IdName(id));
        b->setAutoDefault(false);
        return b;
    };
    auto preview = [this](int id) {
        auto* p = new CQorColorStatic(this);
        p->setObjectName(IdName(id));
        p->setMinimumSize(120, 24);
        return p;
    };
    auto label = [this](int id, const QString& text) {
        auto* l = new CQorStatic(text, this);
        l->setObjectName(IdName(id));
        return l;
    };
    formPreview_ = preview(1004);
    dlgPreview_ = preview(1001);
    btnPreview_ = preview(1013);
    textSample_ = preview(1014);
    // Each row points at the two ZhutiInfo colour fields it edits, through pointers to members, so
    // a single ChooseField serves all three rows.
    struct Row {
        int labelId;
        const char* text;
        int first, second;
        COLORREF ZhutiInfo::*f1;
        COLORREF ZhutiInfo::*f2;
        CQorColorStatic* preview;
        bool dialogToo;
    };
    const Row rows[] = {
        {1003, "窗口背景颜色", 1015, 1064, &ZhutiInfo::FormBKColor1, &ZhutiInfo::FormBKColor2, formPreview_, false},
        {1055, "对话框背景", 1011, 1010, &ZhutiInfo::DlgBKColor1, &ZhutiInfo::DlgBKColor2, dlgPreview_, true},
        {1000, "按钮颜色", 1063, 1016, &ZhutiInfo::BtnBKColor1, &ZhutiInfo::BtnBKColor2, btnPreview_, true},
    };
    int r = 0;
    for (const Row& row : rows) {
        grid->addWidget(label(row.labelId, QString::fromUtf8(row.text)), r, 0);
        CQorButton* b1 = button(row.first, QStringLiteral("选择"));
        CQorButton* b2 = button(row.second, QStringLiteral("选择"));
        grid->addWidget(b1, r, 1);
        grid->addWidget(b2, r, 2);
        grid->addWidget(row.preview, r, 3);
        // [=] copies the Row itself, not a reference to it, so the lambda stays valid after the
        // local rows array is gone.
        connect(b1, &QPushButton::clicked, this,
                [=, this] { Guarded([&] { ChooseField(row.f1, row.preview, row.dialogToo); }); });
        connect(b2, &QPushButton::clicked, this,
                [=, this] { Guarded([&] { ChooseField(row.f2, row.preview, row.dialogToo); }); });
        ++r;
    }
    CQorButton* text = button(1065, QStringLiteral("设置文本颜色"));
    // The text button spans both picker columns, because text has only one colour.
    grid->addWidget(text, r, 1, 1, 2);
    grid->addWidget(textSample_, r, 3);
    connect(text, &QPushButton::clicked, this,
            [this] { Guarded([&] { ChooseField(&ZhutiInfo::text_color, textSample_, true); }); });
    ++r;
    grid->addWidget(label(1022, QStringLiteral("背景图片")), r, 0);
    path_ = new QLineEdit(m_strBmp, this);
    path_->setObjectName(IdName(1078));
    grid->addWidget(path_, r, 1, 1, 2);
    CQorButton* browse = button(1017, QStringLiteral("选择..."));
    grid->addWidget(browse, r, 3);
    connect(browse, &QPushButton::clicked, this, [this] { Guarded([&] { BrowsePicture(); }); });
    ++r;
    CQorButton* ok = button(1, QStringLiteral("确定"));
    grid->addWidget(ok, r, 3);
    connect(ok, &QPushButton::clicked, this, [this] { Guarded([&] { OnOK(); }); });
    // Fills the previews before the dialog is first shown.
    ShowPreviews();
}

// Returns the first child with that name, or nullptr when no widget carries the id.
QWidget* CSetSYSColorDlg::Control(int id) const { return findChild<QWidget*>(IdName(id)); }

void CSetSYSColorDlg::ShowPreviews() {
    formPreview_->m_colour1 = g_ZhutiInfo.FormBKColor1;
    formPreview_->m_colour2 = g_ZhutiInfo.FormBKColor2;
    btnPreview_->m_colour1 = g_ZhutiInfo.BtnBKColor1;
    btnPreview_->m_colour2 = g_ZhutiInfo.BtnBKColor2;
    dlgPreview_->m_colour1 = g_ZhutiInfo.DlgBKColor1;
    dlgPreview_->m_colour2 = g_ZhutiInfo.DlgBKColor2;
    // The text sample uses the same colour for both ends, so it shows a flat fill.
    textSample_->m_colour1 = textSample_->m_colour2 = g_ZhutiInfo.text_color;
    for (QWidget* w : {static_cast<QWidget*>(formPreview_), static_cast<QWidget*>(btnPreview_),
                       static_cast<QWidget*>(dlgPreview_), static_cast<QWidget*>(textSample_)})
        w->update();
}

void CSetSYSColorDlg::ChooseField(COLORREF ZhutiInfo::*field, CQorColorStatic* preview, bool dialogToo) {
    const std::optional<COLORREF> chosen = ChooseColor(g_ZhutiInfo.*field);
    // A cancelled chooser returns no value, and nothing changes.
    if (!chosen) return;
    g_ZhutiInfo.*field = *chosen;
    ShowPreviews();
    RepaintAllWidgets();
    // Rows whose colours this dialog itself uses also repaint the dialog.
    if (dialogToo) update();
}

void CSetSYSColorDlg::BrowsePicture() {
    CCourseFileDlg dlg(true, "*.bmp", "", "位图文件(*.bmp)|*.bmp", this);
    dlg.m_strCaption = "选择背景图片";
    dlg.m_strOkButton = "选择";
    if (dlg.DoModal() != CCourseFileDlg::OK) return;
    const std::string path = dlg.GetPathName();
    // A picked path that does not exist is reported and leaves the theme untouched.
    if (!QFileInfo::exists(ToQString(path))) {
        HostMessage(path + " 不存在!");
        return;
    }
    m_strBmp = ToQString(path);
    path_->setText(m_strBmp);
    g_ZhutiInfo.main_bk_bmp = path;
    RepaintAllWidgets();
}

void CSetSYSColorDlg::OnOK() {
    // The edit field wins over any browsed value, so a path typed by hand is stored without the
    // existence check that BrowsePicture makes.
    m_strBmp = path_->text();
    g_ZhutiInfo.main_bk_bmp = ToStdString(m_strBmp);
    SaveCourseSysIni();
    CQorDialog::OnOK();
}

void CSetSYSColorDlg::keyPressEvent(QKeyEvent* e) {
    // Escape is accepted and dropped, so it never reaches CQorDialog's key handling.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    CQorDialog::keyPressEvent(e);
}
