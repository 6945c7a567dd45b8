/*
 * Builds the page-setup dialog for a printed course table: a paper-kind list with its size shown
 * read-only, four margin spin boxes in millimetres, and landscape and portrait radios. The dialog
 * holds a copy of the settings in m_yemian. Radio clicks write the direction into it at once,
 * while the margins are read from the spins only in OnOK. Changing the paper updates
 * m_yemian.paper and the size text, then reloads the spins from the held settings, so margins
 * typed before the change are replaced. OnOK commits a candidate only when a paper is chosen and
 * MarginsFit accepts it.
 */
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
#include "controls/text_fit.h"
#include "platform/host.h"
#include "platform/qt/qt_text.h"
#include "printing/core/print_dialogs.h"
#include "printing/core/print_settings.h"

namespace {

// Margins run from 0 to 999 in steps of 1, in the millimetres the unit labels show.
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
    // Positions are given in dialog units and converted with the dialog's font, so the layout
    // scales with that font.
    const auto place = [&f](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(qor::DluToPixels(QRect(x, y, cx, cy), f));
    };
    auto* margins = new QGroupBox(QStringLiteral("设置边距"), this);
    auto* direction = new QGroupBox(QStringLiteral("方向"), this);
    place(margins, 8, 21, 171, 41);
    place(direction, 8, 65, 171, 20);
    // The frames are siblings of the controls drawn inside them, not their parents, so they are
    // lowered to stay beneath those controls.
    margins->lower();
    direction->lower();
    place(new QLabel(QStringLiteral("纸张类型"), this), 11, 9, 31, 11);
    place(m_paper, 43, 7, 49, 13);
    place(m_size, 96, 6, 82, 13);
    m_size->setReadOnly(true);
    // Each margin row: its label, edit and unit for the top (bottom) margin, then the same
    // for the left (right) one; a row whose texts need more room moves its right half along.
    const char* const rowLabels[2][2] = {{"上边距", "左边距"}, {"下边距", "右边距"}};
    QSpinBox* const rowSpins[2][2] = {{m_top, m_left}, {m_bottom, m_right}};
    for (int r = 0; r < 2; ++r) {
        std::vector<QWidget*> row;
        for (int c = 0; c < 2; ++c) {
            const int x = c == 0 ? 14 : 91;
            const int y = r == 0 ? 32 : 45;
            auto* label = new QLabel(QString::fromUtf8(rowLabels[r][c]), this);
            auto* unit = new QLabel(QStringLiteral("毫米"), this);
            place(label, x, y, 28, 10);
            place(rowSpins[r][c], x + 30, y - 2, 33, 12);
            place(unit, x + 65, y, 18, 10);
            row.insert(row.end(), {label, rowSpins[r][c], unit});
        }
        qor::FollowRow(*margins, qor::FitRow(row, 4), row);
    }
    place(m_hengxiang, 26, 73, 41, 10);
    place(m_zongxiang, 85, 73, 34, 9);
    qor::FitText(*m_hengxiang);
    qor::FitText(*m_zongxiang);
    // Gives the direction frame the margin frame's width, which FollowRow may have widened.
    direction->setGeometry(direction->geometry().adjusted(0, 0, margins->width() - direction->width(), 0));
    auto* ok = new CQorButton(QStringLiteral("确定"), this);
    auto* cancel = new CQorButton(QStringLiteral("取消"), this);
    place(ok, 93, 95, 37, 14);
    place(cancel, 135, 96, 37, 14);
    // The fixed size is the designed 187 by 116 dialog units, widened when children reach further
    // right; the width then also keeps an 8-unit right border. For example, children ending at
    // pixel 399 with a 12 px border give a width of at least 412. The height stays the designed
    // one.
    const QSize border = qor::DluToPixels(QRect(0, 0, 8, 7), f).size();
    setFixedSize(qor::DluToPixels(QRect(0, 0, 187, 116), f)
                     .size()
                     .expandedTo(QSize(childrenRect().right() + 1 + border.width(), 0)));

    // insertItem at index 0 puts each entry in front, so the list shows kPaperEntries in reverse
    // order; each item's data is its paper kind.
    for (const PaperEntry& e : kPaperEntries) m_paper->insertItem(0, QString::fromUtf8(e.text), e.kind);
    {
        // If the held kind is not in the list, findData gives -1 and nothing is selected, so
        // OnCbnSelchangePaper only shows the margins. Direction 2 checks landscape and any other
        // value checks portrait.
        const QSignalBlocker block(m_paper);
        m_paper->setCurrentIndex(m_paper->findData(m_yemian.paper));
    }
    OnCbnSelchangePaper();
    (m_yemian.direction == 2 ? m_hengxiang : m_zongxiang)->setChecked(true);

    // activated is emitted only on a user choice, not on setCurrentIndex.
    connect(m_paper, &QComboBox::activated, this, GuardSlot([this](int) { OnCbnSelchangePaper(); }));
    // Direction is written straight into the held settings: 2 for landscape, 1 for portrait.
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
    // With no paper selected, only the margins are reloaded; the held kind and the size text stay
    // as they were.
    if (m_paper->currentIndex() < 0) {
        ShowMembers();
        return;
    }
    m_yemian.paper = m_paper->currentData().toInt();
    // The size text is empty when PaperSizeText has nothing for the kind.
    m_size->setText(ToQString(PaperSizeText(m_yemian.paper).value_or(std::string())));
    ShowMembers();
}

void CSetCourseBiaoDayingYemian::OnOK() {
    if (m_paper->currentIndex() < 0) {
        HostMessage(kNoPaperText, kNoPaperCaption);
        return;
    }
    // A candidate is built so that a refused OK leaves the held settings unchanged.
    COURSEBIAOYEMIAN y = m_yemian;
    y.top = m_top->value();
    y.bottom = m_bottom->value();
    y.left = m_left->value();
    y.right = m_right->value();
    y.paper = m_paper->currentData().toInt();
    // When no size is known for the kind and direction, width and height keep the held values.
    if (const auto size = PaperSizeFor(y.paper, y.direction)) {
        y.width = size->width;
        y.height = size->height;
    }
    if (!MarginsFit(y)) {
        HostMessage(kMarginsTooLargeText, kNoPaperCaption);
        return;
    }
    // Held settings are committed before the base class closes the dialog.
    m_yemian = y;
    CQorDialog::OnOK();
}
