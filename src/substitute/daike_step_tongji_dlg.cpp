/*
 * Builds the statistics-parameter dialog on a copy of the parameters. It has a coefficient edit,
 * three radios for counting modes 1 to 3, and an OK button. Each radio click writes its mode
 * straight into the copy. The coefficient text is parsed only on OK; a failed parse keeps the
 * dialog open and puts focus back in the edit.
 */
#include "substitute/daike_step_tongji_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

#include <charconv>

#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "substitute/core/statistics_coefficient.h"

namespace {
// The shortest text that reads back as the value, without the locale ("0.5", "-21474836").
QString ShortestText(double v) {
    char buf[64];
    // std::to_chars without a precision writes the shortest digits that parse back to the same
    // double, always with '.' and independent of the locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}
}  // namespace

CDaikeStepTongjiDlg::CDaikeStepTongjiDlg(const DaikeTongjiCanshu& canshu, QWidget* parent)
    : CQorDialog(parent), m_canshu(canshu) {
    setWindowTitle(QStringLiteral("设置统计参数"));
    auto* grid = new QGridLayout(this);

    auto* xishuRow = new QHBoxLayout;
    xishuRow->addWidget(new CQorStatic(QStringLiteral("合班课系数"), this));
    m_xishuEdit = new QLineEdit(this);
    m_xishuEdit->setText(ShortestText(m_canshu.xishu));
    xishuRow->addWidget(m_xishuEdit, 1);
    xishuRow->addWidget(new CQorStatic(QStringLiteral("%"), this));
    grid->addLayout(xishuRow, 0, 0, 1, 2);

    static const char* const kTexts[] = {"%*(班级数-1)+1", "%*(班级数)+1", "%*班级数"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new CQorRadio(QString::fromUtf8(kTexts[i]), this);
        // Modes are 1-based: radio i stands for mode i + 1, so a held mode outside 1..3 leaves no
        // radio checked.
        const int mode = i + 1;
        radio->setChecked(m_canshu.fangshi == mode);
        connect(radio, &QRadioButton::clicked, this, GuardSlot([this, mode](bool) { m_canshu.fangshi = mode; }));
        m_fangshiRadios[i] = radio;
        grid->addWidget(radio, 1 + i, 0, 1, 2);
    }

    m_okButton = new CQorButton(QStringLiteral("确定"), this);
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, GuardSlot([this](bool) { OnOK(); }));
    grid->addWidget(m_okButton, 4, 1);
}

CDaikeStepTongjiDlg::~CDaikeStepTongjiDlg() = default;

void CDaikeStepTongjiDlg::OnOK() {
    // The text is parsed only here, so typing never touches the copy until the whole entry is
    // accepted.
    const auto xishu = ParseCoefficientText(ToStdString(m_xishuEdit->text()));
    if (!xishu) {
        HostMessage(kNotANumberText);
        m_xishuEdit->setFocus();
        return;
    }
    // Stored only after a successful parse, so Canshu() read after acceptance holds the new
    // coefficient.
    m_canshu.xishu = *xishu;
    CQorDialog::OnOK();
}
