/*
 * Sets up the leave-type list on the shared name view with the leave-type operations, one row
 * selectable at a time, refilled on the three leave-type hints.
 */
#include "substitute/qingjia_xingzhi_info_view.h"

#include "controls/qor_list_ctrl.h"
#include "document/course_doc_hint.h"
#include "substitute/core/qingjia_entry.h"

CQingjiaXingzhiInfoView::CQingjiaXingzhiInfoView(QWidget* parent) : TNameInfoView(&QingjiaXingzhiOps, parent) {
    setObjectName(QStringLiteral("CQingjiaXingzhiInfoView"));
    List()->SetSingleSelection(true);
    RefillOn({HINT_QINGJIAXINGZHI_ADD, HINT_QINGJIAXINGZHI_DELETE, HINT_QINGJIAXINGZHI_UPDATE});
}
