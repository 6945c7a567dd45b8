/*
 * Implements the table-settings dialog: a term, a date, four fonts with an 自动 flag, and eight size
 * ratios, all edited on copies of what the caller passes. The date, the fonts and 自动 change as
 * soon as they are edited. The term and the ratios are taken only in OnOK, which commits all eight
 * ratios or none. Font buttons go through one process-wide chooser that SetFontChooser can
 * replace; when none is set, the Qt font dialog is used.
 */
#include "printing/set_course_biao_daying_info.h"

#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/qor_button.h"
#include "controls/qor_date_time_edit.h"
#include "controls/qor_small_controls.h"
#include "controls/text_fit.h"
#include "platform/host.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text.h"

namespace {

std::optional<ChosenFont> DialogFont(const LogFont& current, QWidget* parent) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, FontFromLogFont(current), parent);
    // Cancel gives no font.
    if (!ok) return std::nullopt;
    ChosenFont c;
    c.family = ToStdString(f.family());
    // A font sized in pixels is converted at 96 dpi, e.g. 16 px gives 12 pt.
    c.pointSize = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 72.0 / 96.0;
    c.weight = f.weight();
    c.italic = f.italic();
    c.underline = f.underline();
    c.strikeOut = f.strikeOut();
    return c;
}

// One function-local chooser shared by every dialog; empty until SetFontChooser sets it.
CSetCourseBiaoDayingInfo::FontChooser& Chooser() {
    static CSetCourseBiaoDayingInfo::FontChooser chooser;
    return chooser;
}

// Index 0 to 3 matches the font buttons in order; any other index falls to kejiefu2.
LogFont& Slot(COURSEBIAOFONT& f, int i) {
    switch (i) {
    case 0: return f.zhulf;
    case 1: return f.kejiezhu;
    case 2: return f.kejiefu;
    default: return f.kejiefu2;
    }
}

// Index must lie in 0..7, in the order of kRatioPlaces; nothing checks it.
double& Ratio(COURSEBIAOBILI& b, int i) {
    double* fields[8] = {&b.zhutitleHeight, &b.futitleHeight, &b.headHeight, &b.headWidth,
                         &b.wubieWidth,     &b.fengeHeight,   &b.kejieHeight, &b.xingqiWidth};
    return *fields[i];
}

struct RatioPlace {
    const char* label;
    int x;
    int y;
};
// Edits of the ratios in field order, with their labels.
constexpr RatioPlace kRatioPlaces[8] = {{"主标题高度", 67, 86}, {"副标题高度", 67, 99}, {"表头高度", 67, 113},
                                        {"表头宽度", 67, 126},  {"午别宽度", 168, 113}, {"分隔高度", 168, 126},
                                        {"课节高度", 168, 99},  {"星期宽度", 168, 86}};

}  // namespace

void CSetCourseBiaoDayingInfo::SetFontChooser(FontChooser chooser) { Chooser() = std::move(chooser); }

CSetCourseBiaoDayingInfo::CSetCourseBiaoDayingInfo(const std::string& term, const DateTime& date,
                                                   const COURSEBIAOFONT& font, const COURSEBIAOBILI& bili, int dpiY,
                                                   QWidget* parent)
    : CQorDialog(parent),
      m_term(term),
      m_date(date),
      m_font(font),
      m_bili(bili),
      m_dpiY(dpiY > 0 ? dpiY : 96),
      m_termEdit(new QLineEdit(this)),
      m_dateEdit(new CQorDateEdit(this)),
      m_zidong(new CQorCheckBox(QStringLiteral("自动"), this)) {
    setObjectName(QStringLiteral("CSetCourseBiaoDayingInfo"));
    setWindowTitle(QStringLiteral("表参数设置"));
    const QFont f = QDialog::font();
    const auto place = [&f](QWidget* w, int x, int y, int cx, int cy) {
        w->setGeometry(qor::DluToPixels(QRect(x, y, cx, cy), f));
    };
    auto* fonts = new QGroupBox(QStringLiteral("字体设置"), this);
    auto* ratios = new QGroupBox(QStringLiteral("表格各项大小比值"), this);
    place(fonts, 9, 39, 228, 34);
    place(ratios, 9, 75, 227, 69);
    fonts->lower();
    ratios->lower();
    place(new QLabel(QStringLiteral("设置学期"), this), 11, 10, 32, 11);
    place(m_termEdit, 45, 7, 157, 14);
    place(new QLabel(QStringLiteral("设置日期"), this), 11, 26, 31, 12);
    place(m_dateEdit, 45, 23, 108, 14);
    const char* fontTexts[4] = {"主标题", "课节主标题", "课节副标题", "课节副标题2"};
    const int fontX[4] = {12, 60, 108, 156};
    for (int i = 0; i < 4; ++i) {
        m_fontButtons[i] = new CQorButton(QString::fromUtf8(fontTexts[i]), this);
        place(m_fontButtons[i], fontX[i], 50, 46, 15);
        connect(m_fontButtons[i], &QPushButton::clicked, this, GuardSlot([this, i](bool) { OnFontButton(i); }));
    }
    place(m_zidong, 206, 51, 25, 14);
    // The font buttons and 自动 grow where their texts need it; the frame goes along.
    const std::vector<QWidget*> fontRow = {m_fontButtons[0], m_fontButtons[1], m_fontButtons[2], m_fontButtons[3],
                                           m_zidong};
    qor::FollowRow(*fonts, qor::FitRow(fontRow, 4), fontRow);
    for (int i = 0; i < 8; ++i) {
        const RatioPlace& p = kRatioPlaces[i];
        // Each label sits 50 dialog units left of its edit.
        place(new QLabel(QString::fromUtf8(p.label), this), p.x - 50, p.y + 1, 48, 10);
        m_ratios[i] = new CQorSpinCtrl(this);
        place(m_ratios[i], p.x, p.y, 38, 12);
        // Range and step apply to the spin buttons; typed text is checked only in OnOK.
        m_ratios[i]->m_minimum = 0.0;
        m_ratios[i]->m_maximum = 2.0;
        m_ratios[i]->m_step = 0.1;
        m_ratios[i]->Buddy()->setText(qor::FormatSpinValue(Ratio(m_bili, i)));
    }
    auto* ok = new CQorButton(QStringLiteral("确定"), this);
    auto* cancel = new CQorButton(QStringLiteral("取消"), this);
    place(ok, 140, 156, 39, 15);
    place(cancel, 183, 156, 39, 15);
    // The base size is widened so the right edge of any grown child keeps an 8 DLU margin.
    const QSize border = qor::DluToPixels(QRect(0, 0, 8, 7), f).size();
    setFixedSize(qor::DluToPixels(QRect(0, 0, 245, 178), f)
                     .size()
                     .expandedTo(QSize(childrenRect().right() + 1 + border.width(), 0)));

    m_termEdit->setText(ToQString(m_term));
    // An invalid date leaves the edit at its default.
    if (m_date.IsValid()) m_dateEdit->setDate(ToQDate(m_date));
    m_zidong->setChecked(m_font.zidong != 0);

    connect(m_dateEdit, &QDateEdit::dateChanged, this, [this](QDate d) {
        // An invalid QDate stores an invalid DateTime.
        m_date = d.isValid() ? FromQDate(d) : DateTime::MakeInvalid();
    });
    connect(m_zidong, &QCheckBox::clicked, this, [this](bool on) { m_font.zidong = on ? 1 : 0; });
    connect(ok, &QPushButton::clicked, this, GuardSlot([this](bool) { OnOK(); }));
    connect(cancel, &QPushButton::clicked, this, [this](bool) { OnCancel(); });
}

void CSetCourseBiaoDayingInfo::OnFontButton(int slot) {
    LogFont& lf = Slot(m_font, slot);
    const FontChooser& chooser = Chooser();
    const std::optional<ChosenFont> chosen = chooser ? chooser(lf, this) : DialogFont(lf, this);
    // The chosen font is merged into the slot's current LogFont at the dialog's DPI; a cancelled
    // choice leaves it as it was.
    if (chosen) lf = LogFontFromChosen(lf, *chosen, m_dpiY);
}

void CSetCourseBiaoDayingInfo::OnOK() {
    // Parsed into a copy: the first bad field shows its message, takes focus and keeps the dialog
    // open, with m_bili and m_term unchanged.
    COURSEBIAOBILI bili = m_bili;
    for (int i = 0; i < 8; ++i) {
        const std::optional<double> v = ParseDialogNumber(ToStdString(m_ratios[i]->Buddy()->text()));
        if (!v) {
            HostMessage(kNotNumberText);
            m_ratios[i]->Buddy()->setFocus();
            return;
        }
        if (!RatioAccepted(*v)) {
            HostMessage(kBadRatioText);
            m_ratios[i]->Buddy()->setFocus();
            return;
        }
        Ratio(bili, i) = *v;
    }
    m_bili = bili;
    // The term is taken only once every ratio has passed.
    m_term = ToStdString(m_termEdit->text());
    CQorDialog::OnOK();
}
