#pragma once
// "调课参数": which restriction checks apply while lessons are moved by hand. Modeless,
// created hidden by the adjustment view; every box click reports all twelve switches at once.
#include <array>

#include "controls/qor_dialog.h"

class CQorCheckBox;

// sw[1]..sw[12] as in the check context; sw[0] unused.
using TiaokeSwitches = std::array<int, 13>;

class CTiaokeCanshuDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CTiaokeCanshuDlg(QWidget* parent = nullptr);

    const TiaokeSwitches& Switches() const { return m_sw; }
    // The box of a control id, or nullptr.
    CQorCheckBox* Box(int id) const;

Q_SIGNALS:
    // Sent from every box click through a direct connection.
    void switchesChanged(const TiaokeSwitches& sw);

protected:
    // Esc and the close box hide the dialog; the boxes stay as they are.
    void OnCancel() override;

private:
    void OnBoxClicked(int id, int sw);

    TiaokeSwitches m_sw;
};
