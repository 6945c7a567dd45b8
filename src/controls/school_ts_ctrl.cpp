#include "controls/school_ts_ctrl.h"

#include <QPainter>

#include "controls/qor_draw.h"
#include "platform/exception.h"

CSchoolTSCtrl::CSchoolTSCtrl(QWidget* parent) : QWidget(parent) {}

void CSchoolTSCtrl::ChushiHuaCtrl(const SchoolStructure& school) {
    buttons.clear();
    m_grid.Build(school, this, [this](const Timeslice& ts, bool, QWidget* parent) {
        auto* b = new CSchoolTSButton;
        b->CreateKejie(ts.day, ts.period, ts.wubie, parent);
        connect(b, &QorGridCell::cellEvent, this, &CSchoolTSCtrl::Relay, Qt::DirectConnection);
        buttons.push_back(b);
        return b;
    });
    m_grid.Layout(size());
    update();
}

Timeslice CSchoolTSCtrl::GetButtonTimeslice(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size()))
        throw InvalidArgException("school-period cell index out of range");
    return buttons[index]->GetTimeslice();
}

void CSchoolTSCtrl::Relay(const CellEvent& e) {
    if (e.controlId == cellid::kSchoolCell && e.code == cellcode::kSchoolToggled) Q_EMIT cellEvent(e);
}

void CSchoolTSCtrl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    qor::PaintThemeBackground(p, rect(), g_ZhutiInfo.FormBKColor1, g_ZhutiInfo.FormBKColor2);
}

void CSchoolTSCtrl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    m_grid.Layout(size());
    update();
}
