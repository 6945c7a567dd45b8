#pragma once
#include "controls/qor_dialog.h"
#include "substitute/core/keshi_tongji.h"

class CQorButton;
class CQorCheckBox;
class CQorRadio;
class CQorSpinCtrl;

// Parameters of the actual-lesson statistic, edited on a copy. It closes only through
// 确定 (or Enter), which refuses a coefficient that is not a number; Esc and the close
// box do nothing.
class CKejieTongji_Canshu_Dlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CKejieTongji_Canshu_Dlg(const KeshiTongjiCanshu& canshu, QWidget* parent = nullptr);
    ~CKejieTongji_Canshu_Dlg() override;

    // The parameters as edited; after 确定 they hold what the controls showed.
    const KeshiTongjiCanshu& Canshu() const { return m_canshu; }

    CQorCheckBox* m_fangjiaCheck = nullptr;  // "加入放假因素"
    CQorCheckBox* m_daikeCheck = nullptr;    // "加入代课因素"
    CQorSpinCtrl* m_xishuSpin = nullptr;     // the coefficient's edit and arrows
    CQorRadio* m_formulaRadios[3] = {};      // 2022, 2023, 2024
    CQorButton* m_okButton = nullptr;

protected:
    void OnOK() override;
    void OnCancel() override;
    void closeEvent(QCloseEvent* e) override;

private:
    KeshiTongjiCanshu m_canshu;
};
