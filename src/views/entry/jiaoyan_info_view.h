#pragma once
#include "model/name_tables.h"
#include "views/entry/name_info_view.h"

// 教研组信息: the teaching-research groups, highest ID first; full and short name edited
// in the two edits and handed to the document at once.
class CJiaoyanInfoView : public TNameInfoView<JiaoyanInfoIndex> {
    Q_OBJECT
public:
    explicit CJiaoyanInfoView(QWidget* parent = nullptr);
};
