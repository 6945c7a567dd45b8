#include <QApplication>
#include <QComboBox>

#include "controls/name_combo_fit.h"
#include "controls_fixture.h"

namespace {

class NameComboTest : public ControlsTest {};

// A name drop-down that a layout narrows below its chosen name, and widens again: the name is
// its tooltip exactly while the combo cuts it.
TEST_F(NameComboTest, TipsTheChosenNameWhenResized) {
    QComboBox combo;
    combo.addItems({QStringLiteral("全部"), QStringLiteral("T-G6-Geography-04")});
    qor::FitNameCombo(combo, 120);
    const int whole = combo.width();
    qor::TipCutNameChoice(combo);
    combo.show();
    combo.setCurrentIndex(1);
    EXPECT_EQ(combo.toolTip(), QString());
    combo.setFixedWidth(whole / 2);
    QApplication::processEvents();
    EXPECT_EQ(combo.toolTip(), QStringLiteral("T-G6-Geography-04"));
    combo.setFixedWidth(whole);
    QApplication::processEvents();
    EXPECT_EQ(combo.toolTip(), QString());
}

}  // namespace
