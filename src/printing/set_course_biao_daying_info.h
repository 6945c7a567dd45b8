#pragma once
// 表参数设置: the term and date printed on the page, the table's four fonts with the automatic
// switch, and the eight size ratios. The caller hands the values in and reads them back
// after OK; no file is read or written.
#include <functional>
#include <optional>
#include <string>

#include "controls/qor_dialog.h"
#include "platform/date_time.h"
#include "printing/core/print_course_doc.h"
#include "printing/core/print_dialogs.h"

class CQorButton;
class CQorCheckBox;
class CQorSpinCtrl;
class QDateEdit;
class QLineEdit;

class CSetCourseBiaoDayingInfo : public CQorDialog {
    Q_OBJECT
public:
    // Chooses a font starting from `current`; nothing on cancel.
    using FontChooser = std::function<std::optional<ChosenFont>(const LogFont& current, QWidget* parent)>;
    // nullptr restores the platform's font dialog.
    static void SetFontChooser(FontChooser chooser);

    // `dpiY`: the screen resolution the chosen fonts' heights are taken at.
    CSetCourseBiaoDayingInfo(const std::string& term, const DateTime& date, const COURSEBIAOFONT& font,
                             const COURSEBIAOBILI& bili, int dpiY, QWidget* parent = nullptr);

    const std::string& Term() const { return m_term; }
    const DateTime& Date() const { return m_date; }
    const COURSEBIAOFONT& Font() const { return m_font; }
    const COURSEBIAOBILI& Bili() const { return m_bili; }

    // Font button 0 main title, 1 cell main line, 2 second line, 3 third line.
    void OnFontButton(int slot);
    void OnOK() override;

    QLineEdit* TermEdit() const { return m_termEdit; }
    QDateEdit* DateEdit() const { return m_dateEdit; }
    CQorButton* FontButton(int slot) const { return m_fontButtons[slot]; }
    CQorCheckBox* ZidongBox() const { return m_zidong; }
    // In the order of the ratios' fields: zhutitleHeight, futitleHeight, headHeight,
    // headWidth, wubieWidth, fengeHeight, kejieHeight, xingqiWidth.
    CQorSpinCtrl* RatioSpin(int i) const { return m_ratios[i]; }

private:
    std::string m_term;
    DateTime m_date;
    COURSEBIAOFONT m_font;
    COURSEBIAOBILI m_bili;
    int m_dpiY;
    QLineEdit* m_termEdit;
    QDateEdit* m_dateEdit;
    CQorButton* m_fontButtons[4];
    CQorCheckBox* m_zidong;
    CQorSpinCtrl* m_ratios[8];
};
