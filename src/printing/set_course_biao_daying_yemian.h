#pragma once
// 课程表页面设置: paper kind, orientation and the four margins of a printed page. The
// caller hands in the settings and, after OK, takes Yemian(); no file is read or written.
#include "controls/qor_dialog.h"
#include "printing/core/print_course_doc.h"

class CQorButton;
class CQorRadio;
class QComboBox;
class QLineEdit;
class QSpinBox;

class CSetCourseBiaoDayingYemian : public CQorDialog {
    Q_OBJECT
public:
    explicit CSetCourseBiaoDayingYemian(const COURSEBIAOYEMIAN& yemian, QWidget* parent = nullptr);

    const COURSEBIAOYEMIAN& Yemian() const { return m_yemian; }

    // The paper list's selection: kind and size text, and the held settings shown again.
    void OnCbnSelchangePaper();
    void OnOK() override;

    QComboBox* PaperCombo() const { return m_paper; }
    QLineEdit* SizeEdit() const { return m_size; }
    QSpinBox* TopSpin() const { return m_top; }
    QSpinBox* BottomSpin() const { return m_bottom; }
    QSpinBox* LeftSpin() const { return m_left; }
    QSpinBox* RightSpin() const { return m_right; }
    CQorRadio* HengxiangRadio() const { return m_hengxiang; }
    CQorRadio* ZongxiangRadio() const { return m_zongxiang; }

private:
    void ShowMembers();

    COURSEBIAOYEMIAN m_yemian;
    QComboBox* m_paper;
    QLineEdit* m_size;
    QSpinBox* m_top;
    QSpinBox* m_bottom;
    QSpinBox* m_left;
    QSpinBox* m_right;
    CQorRadio* m_hengxiang;
    CQorRadio* m_zongxiang;
};
