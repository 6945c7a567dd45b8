#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "controls/integer_edit.h"
#include "support/scripted_host.h"

namespace {

// Types the characters into the edit as key presses.
void Type(QWidget& w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &press);
    }
}

TEST(CIntegerEdit, ArrowsTypingAndReading) {
    ScriptedHost host;
    host.Install();
    CIntegerEdit edit;
    edit.SetRange(0, 100);
    int edited = 0;
    QObject::connect(&edit, &CIntegerEdit::Edited, [&] { ++edited; });

    edit.SetValue(99);
    EXPECT_EQ(edited, 0);  // showing a value runs no handler
    edit.stepBy(1);
    edit.stepBy(1);
    EXPECT_EQ(edit.Value(), 100);
    EXPECT_EQ(edited, 1);

    // 120 typed where the arrows stop at 100 is kept; a fourth digit cannot be typed.
    edit.Edit()->clear();
    Type(edit, "1204");
    EXPECT_EQ(edit.Edit()->text(), QStringLiteral("120"));
    EXPECT_EQ(edit.Read(), 120);
    Type(edit, "x");
    EXPECT_EQ(edit.Edit()->text(), QStringLiteral("120"));

    // Empty at read time: the message, and nothing to use.
    edit.Edit()->clear();
    EXPECT_EQ(edit.Read(), std::nullopt);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "请输入一个整数。");
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
}

TEST(CIntegerEdit, ArrowsOnlyAndWrap) {
    CIntegerEdit counts;
    counts.SetRange(0, 9);
    counts.SetArrowsOnly(true);
    counts.SetValue(8);
    for (int i = 0; i < 3; ++i) counts.stepBy(1);
    EXPECT_EQ(counts.Value(), 9);  // the period counts stop at 9
    Type(counts, "5");
    EXPECT_EQ(counts.Value(), 9);

    CIntegerEdit days;
    days.SetRange(1, 7, true);
    days.SetValue(7);
    days.stepBy(1);
    EXPECT_EQ(days.Value(), 1);
}

}  // namespace
