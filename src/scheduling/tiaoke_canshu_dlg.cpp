/*
 * Places eleven check boxes, subject rules in the left column and teacher rules in the right. Each
 * box is bound to one slot of a 13-entry switch array. Every slot starts at 1 except slot 0, so
 * every box starts ticked. A click writes its box's state into that slot, sets slot 12 and emits
 * the whole array.
 */
#include "scheduling/tiaoke_canshu_dlg.h"

#include <QGroupBox>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/qor_small_controls.h"

namespace {

// sw is the index into the switch array that the box controls.
struct BoxDef {
    int id;
    const char* text;
    int sw;
};

// Subject rules in the left column, teacher rules in the right one.
constexpr BoxDef kBoxes[] = {
    {1052, "科目午别全周节数", 1}, {1051, "科目课节全周节数", 2}, {1110, "科目每天节数", 3},
    {1116, "科目是否可排", 4},     {1053, "科目每天互斥", 5},     {1115, "科目同时节数", 6},
    {1117, "教师是否可排", 7},     {1114, "教师每天节数", 8},     {1113, "教师课节全周节数", 9},
    {1118, "教师午别全周节数", 10}, {1119, "教师每节课互斥", 11},
};

QString BoxName(int id) { return QStringLiteral("c%1").arg(id); }

}  // namespace

CTiaokeCanshuDlg::CTiaokeCanshuDlg(QWidget* parent) : CQorDialog(parent) {
    m_sw.fill(1);
    m_sw[0] = 0;
    setWindowTitle(QStringLiteral("调课参数"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    const QFont f = font();
    auto* group = new QGroupBox(QStringLiteral("选择要加入的约束限制"), this);
    group->setGeometry(qor::DluToPixels(QRect(7, 4, 236, 110), f));
    for (int i = 0; i < 11; ++i) {
        const BoxDef& d = kBoxes[i];
        auto* box = new CQorCheckBox(QString::fromUtf8(d.text), this);
        box->setObjectName(BoxName(d.id));
        // The first six boxes fill rows 0 to 5 of column 0, the other five rows 0 to 4 of column
        // 1. For example, i = 7 lands in column 1, row 1, at dialog units x 127, y 33.
        const int column = i < 6 ? 0 : 1;
        const int row = i < 6 ? i : i - 6;
        box->setGeometry(qor::DluToPixels(QRect(15 + column * 112, 18 + row * 15, 108, 11), f));
        box->setChecked(m_sw[d.sw] != 0);
        const int id = d.id;
        const int sw = d.sw;
        connect(box, &QCheckBox::clicked, this, GuardSlot([this, id, sw](bool) { OnBoxClicked(id, sw); }));
    }
    resize(qor::DluToPixels(QRect(0, 0, 250, 121), f).size());
}

CQorCheckBox* CTiaokeCanshuDlg::Box(int id) const { return findChild<CQorCheckBox*>(BoxName(id)); }

void CTiaokeCanshuDlg::OnBoxClicked(int id, int sw) {
    CQorCheckBox* box = Box(id);
    if (!box) return;
    m_sw[sw] = box->isChecked() ? 1 : 0;
    // Slot 12 has no box of its own; every click sets it to 1.
    m_sw[12] = 1;
    Q_EMIT switchesChanged(m_sw);
}

// Hiding keeps the dialog and the switches, so reopening it shows the same boxes.
void CTiaokeCanshuDlg::OnCancel() { hide(); }
