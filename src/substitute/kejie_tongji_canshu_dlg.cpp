/*
 * Builds the statistic-parameter dialog on a copy of the given parameters: two checkboxes, the
 * merged-class coefficient in a spin control, and three formula radios. A radio writes its formula
 * into the copy as soon as it is clicked. The checkboxes and the coefficient are read only in
 * OnOK, which first parses the coefficient and keeps the dialog open when that fails. The caller
 * reads the outcome through Canshu().
 */
#include "substitute/kejie_tongji_canshu_dlg.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "platform/format.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "substitute/core/statistics_coefficient.h"

CKejieTongji_Canshu_Dlg::CKejieTongji_Canshu_Dlg(const KeshiTongjiCanshu& canshu, QWidget* parent)
    : CQorDialog(parent), m_canshu(canshu) {
    setWindowTitle(QStringLiteral("设置课时统计参数"));
    auto* grid = new QGridLayout(this);

    m_fangjiaCheck = new CQorCheckBox(QStringLiteral("加入放假因素"), this);
    // Only a stored 1 shows ticked; OnOK writes back 1 or 0.
    m_fangjiaCheck->setChecked(m_canshu.fangjia == 1);
    m_daikeCheck = new CQorCheckBox(QStringLiteral("加入代课因素"), this);
    m_daikeCheck->setChecked(m_canshu.daike == 1);
    grid->addWidget(m_fangjiaCheck, 0, 0, 1, 2);
    grid->addWidget(m_daikeCheck, 1, 0, 1, 2);

    auto* xishuRow = new QHBoxLayout;
    xishuRow->addWidget(new CQorStatic(QStringLiteral("合班课系数"), this));
    m_xishuSpin = new CQorSpinCtrl(this);
    // The arrows move between 0 and 2 in steps of 0.1.
    m_xishuSpin->m_minimum = 0.0;
    m_xishuSpin->m_maximum = 2.0;
    m_xishuSpin->m_step = 0.1;
    // Shown as held: the spin's own setter would clamp a held 2.5 to its range.
    m_xishuSpin->Buddy()->setText(ToQString(FormatFixed(m_canshu.heban_xishu, 2)));
    xishuRow->addWidget(m_xishuSpin, 1);
    xishuRow->addWidget(new CQorStatic(QStringLiteral("%"), this));
    grid->addLayout(xishuRow, 2, 0, 1, 2);

    static const struct {
        const char* text;
        int formula;
    } kFormulas[] = {{"%*(班级数-1)+1", kHebanMinusOne}, {"%*(班级数)+1", kHebanPlusOne}, {"%*班级数", kHebanPlain}};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CQorRadio(QString::fromUtf8(kFormulas[i].text), this);
        // A held formula that matches none of the three leaves every radio unchecked, and the
        // value stays as held unless one is clicked.
        radio->setChecked(m_canshu.heban_fangshi == kFormulas[i].formula);
        const int formula = kFormulas[i].formula;
        connect(radio, &QRadioButton::clicked, this,
                GuardSlot([this, formula](bool) { m_canshu.heban_fangshi = formula; }));
        m_formulaRadios[i] = radio;
        grid->addWidget(radio, 3 + i, 0, 1, 2);
    }

    m_okButton = new CQorButton(QStringLiteral("确定"), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, GuardSlot([this](bool) { OnOK(); }));
    grid->addWidget(m_okButton, 6, 1);
}

CKejieTongji_Canshu_Dlg::~CKejieTongji_Canshu_Dlg() = default;

void CKejieTongji_Canshu_Dlg::OnOK() {
    // The coefficient comes from the edit's text, not the spin's value, so a typed number outside
    // 0 to 2 is kept if it parses.
    const auto xishu = ParseCoefficientText(ToStdString(m_xishuSpin->Buddy()->text()));
    if (!xishu) {
        HostMessage(kNotANumberText);
        m_xishuSpin->Buddy()->setFocus();
        return;
    }
    m_canshu.heban_xishu = *xishu;
    m_canshu.fangjia = m_fangjiaCheck->isChecked() ? 1 : 0;
    m_canshu.daike = m_daikeCheck->isChecked() ? 1 : 0;
    // Reached only with a parsed coefficient, after all three fields are written into the copy.
    CQorDialog::OnOK();
}

void CKejieTongji_Canshu_Dlg::OnCancel() {}

void CKejieTongji_Canshu_Dlg::closeEvent(QCloseEvent* e) { e->ignore(); }
