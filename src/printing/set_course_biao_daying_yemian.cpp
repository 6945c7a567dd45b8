#include "printing/set_course_biao_daying_yemian.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "printing/core/print_dialogs.h"
#include "printing/core/print_settings.h"

namespace {

QSpinBox* MarginSpin(QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(0, 999);
    spin->setSingleStep(1);
    return spin;
}

}  // namespace

CSetCourseBiaoDayingYemian::CSetCourseBiaoDayingYemian(const COURSEBIAOYEMIAN& yemian, QWidget* parent)
    : CQorDialog(parent),
      m_yemian(yemian),
      m_paper(new QComboBox(this)),
      m_size(new QLineEdit(this)),
      m_top(MarginSpin(this)),
      m_bottom(MarginSpin(this)),
      m_left(MarginSpin(this)),
      m_right(MarginSpin(this)),
      m_hengxiang(new CQorRadio(QStringLiteral("横向"), this)),
      m_zongxiang(new CQorRadio(QStringLiteral("纵向"), this)) {
    setObjectName(QStringLiteral("CSetCourseBiaoDayingYemian"));
    setWindowTitle(QStringLiteral("课程表页面设置"));
    const QFont f = font();
    const auto place = [&f](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(qor::DluToPixels(QRect(x, y, cx, cy), f));
    };
    auto* margins = new QGroupBox(QStringLiteral("设置边距"), this);
    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    place(margins, 8, 21, 171, 41);
    place(direction, 8, 65, 171, 20);
    margins->lower();
    direction->lower();
    place(new QLabel(QStringLiteral("纸张类型"), this), 11, 9, 31, 11);
    place(m_paper, 43, 7, 49, 13);
    place(m_size, 96, 6, 82, 13);
    m_size->setReadOnly(true);
    place(new QLabel(QStringLiteral("上边距"), this), 14, 32, 28, 10);
    place(new QLabel(QStringLiteral("下边距"), this), 14, 45, 28, 10);
    place(new QLabel(QStringLiteral("左边距"), this), 91, 32, 28, 10);
    place(new QLabel(QStringLiteral("右边距"), this), 91, 45, 28, 10);
    place(m_top, 44, 30, 33, 12);
    place(m_bottom, 44, 43, 33, 12);
    place(m_left, 121, 30, 33, 12);
    place(m_right, 121, 43, 33, 12);
    for (int y : {32, 45})
        for (int x : {79, 156}) place(new QLabel(QStringLiteral("毫米"), this), x, y, 18, 10);
    place(m_hengxiang, 26, 73, 41, 10);
    place(m_zongxiang, 85, 73, 34, 9);
    auto* ok = new CQorButton(QStringLiteral("确定"), this);
    auto* cancel = new CQorButton(QStringLiteral("取消"), this);
    place(ok, 93, 95, 37, 14);
    place(cancel, 135, 96, 37, 14);
    setFixedSize(qor::DluToPixels(QRect(0, 0, 187, 116), f).size());

    for (const PaperEntry& e : kPaperEntries) m_paper->insertItem(0, QString::fromUtf8(e.text), e.kind);
    {
        const QSignalBlocker block(m_paper);
        m_paper->setCurrentIndex(m_paper->findData(m_yemian.paper));
    }
    OnCbnSelchangePaper();
    (m_yemian.direction == 2 ? m_hengxiang : m_zongxiang)->setChecked(true);

    connect(m_paper, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangePaper(); }));
    connect(m_hengxiang, &QRadioButton::clicked, this, [this](bool) { m_yemian.direction = 2; });
    connect(m_zongxiang, &QRadioButton::clicked, this, [this](bool) { m_yemian.direction = 1; });
    connect(ok, &QPushButton::clicked, this, GuardSlot([this](bool) { OnOK(); }));
    connect(cancel, &QPushButton::clicked, this, [this](bool) { OnCancel(); });
}

void CSetCourseBiaoDayingYemian::ShowMembers() {
    m_top->setValue(m_yemian.top);
    m_bottom->setValue(m_yemian.bottom);
    m_left->setValue(m_yemian.left);
    m_right->setValue(m_yemian.right);
}

void CSetCourseBiaoDayingYemian::OnCbnSelchangePaper() {
    if (m_paper->currentIndex() < 0) {
        ShowMembers();
        return;
    }
    m_yemian.paper = m_paper->currentData().toInt();
    m_size->setText(ToQString(PaperSizeText(m_yemian.paper).value_or(std::string())));
    ShowMembers();
}

void CSetCourseBiaoDayingYemian::OnOK() {
    if (m_paper->currentIndex() < 0) {
        HostMessage(kNoPaperText, kNoPaperCaption);
        return;
    }
    COURSEBIAOYEMIAN y = m_yemian;
    y.top = m_top->value();
    y.bottom = m_bottom->value();
    y.left = m_left->value();
    y.right = m_right->value();
    y.paper = m_paper->currentData().toInt();
    if (const auto size = PaperSizeFor(y.paper, y.direction)) {
        y.width = size->width;
        y.height = size->height;
    }
    if (!MarginsFit(y)) {
        HostMessage(kMarginsTooLargeText, kNoPaperCaption);
        return;
    }
    m_yemian = y;
    CQorDialog::OnOK();
}
