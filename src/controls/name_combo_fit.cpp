#include "controls/name_combo_fit.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/qor_report_list.h"

namespace {

// The width of the field in which `combo`, `width` px wide, shows its chosen entry.
int NameComboFieldWidth(const QComboBox& combo, int width) {
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.rect.setWidth(width);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    opt.subControls = QStyle::SC_All;
    return combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo).width();
}

void TipChosenName(QComboBox& combo) {
    const QString text = combo.currentText();
    const bool whole = qor::EntryShowsWhole(combo.fontMetrics().horizontalAdvance(text),
                                            NameComboFieldWidth(combo, combo.width()));
    combo.setToolTip(whole ? QString() : text);
}

// Tips the chosen entry again whenever its combo box is resized.
class ResizeTip : public QObject {
public:
    explicit ResizeTip(QComboBox& combo) : QObject(&combo), combo_(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &combo_ && event->type() == QEvent::Resize) Guarded([this] { TipChosenName(combo_); });
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox& combo_;
};

}  // namespace

namespace qor {

void FitNameCombo(QComboBox& combo, int placed) {
    const QFontMetrics fm = combo.fontMetrics();
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i) widest = std::max(widest, fm.horizontalAdvance(combo.itemText(i)));
    // The field is a name column of its own; the frame and the arrow stay as they are.
    const int field = NameComboFieldWidth(combo, placed);
    combo.setFixedWidth(placed - field + NameColumnWidth(widest, field, fm));
    TipChosenName(combo);
}

void TipCutNameChoice(QComboBox& combo) {
    QObject::connect(&combo, &QComboBox::currentIndexChanged, &combo,
                     GuardSlot([&combo](int) { TipChosenName(combo); }));
    // A layout that narrows or widens the combo cuts or shows the chosen entry anew.
    combo.installEventFilter(new ResizeTip(combo));
}

}  // namespace qor
