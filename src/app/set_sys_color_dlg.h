#pragma once
#include <QLineEdit>
#include <QPointer>

#include "controls/qor_dialog.h"
#include "document/style_settings.h"

class CQorButton;
class CQorColorStatic;

// "设置系统颜色": the theme's gradients, text colour and background picture. Each choice
// takes effect at once; OK also saves the theme to "CourseSys.ini". Esc does nothing, the
// close box ends the dialog without saving.
class CSetSYSColorDlg : public CQorDialog {
    Q_OBJECT
public:
    explicit CSetSYSColorDlg(QWidget* parent = nullptr);

    // The controls by their template ids (1015, 1064, 1011, 1010, 1063, 1016, 1065, 1017, 1
    // are buttons; 1004, 1001, 1013, 1014 previews; 1078 the picture path).
    QWidget* Control(int id) const;
    QString m_strBmp;

protected:
    void OnOK() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ChooseField(COLORREF ZhutiInfo::*field, CQorColorStatic* preview, bool dialogToo);
    void BrowsePicture();
    void ShowPreviews();

    CQorColorStatic* formPreview_ = nullptr;
    CQorColorStatic* dlgPreview_ = nullptr;
    CQorColorStatic* btnPreview_ = nullptr;
    CQorColorStatic* textSample_ = nullptr;
    QLineEdit* path_ = nullptr;
};
