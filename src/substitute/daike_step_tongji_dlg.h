#pragma once
#include "controls/qor_dialog.h"
#include "substitute/core/daike_tongji_canshu.h"

class CQorButton;
class CQorRadio;
class QLineEdit;

// 设置统计参数: the combined-class coefficient and the counting mode of the substitute
// reports, edited on a copy. 确定 refuses a coefficient that is not a storable number;
// Esc and the close box cancel.
class CDaikeStepTongjiDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CDaikeStepTongjiDlg(const DaikeTongjiCanshu& canshu, QWidget* parent = nullptr);
    ~CDaikeStepTongjiDlg() override;

    // The parameters as edited: the mode follows each radio click, the coefficient is
    // taken on 确定.
    const DaikeTongjiCanshu& Canshu() const { return m_canshu; }

    QLineEdit* m_xishuEdit = nullptr;  // the coefficient, shown as held
    CQorRadio* m_fangshiRadios[3] = {};  // modes 1, 2, 3
    CQorButton* m_okButton = nullptr;

protected:
    void OnOK() override;

private:
    DaikeTongjiCanshu m_canshu;
};
