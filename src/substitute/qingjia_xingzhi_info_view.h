#pragma once
#include "model/name_tables.h"
#include "views/entry/name_info_view.h"

// 请假性质: the leave types, highest ID first; full and short name edited in the two edits
// and handed to the document at once.
class CQingjiaXingzhiInfoView : public TNameInfoView<QingjiaXingzhiIndex> {
    Q_OBJECT
public:
    explicit CQingjiaXingzhiInfoView(QWidget* parent = nullptr);
};
