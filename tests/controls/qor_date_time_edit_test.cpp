// The date and time fields as a user meets them: a click into the text picks the section
// under the pointer, so the digits typed next replace it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QLineEdit>
#include <QTest>

#include "controls/qor_date_time_edit.h"

namespace {

// A click on the text at character `position`, then the digits typed key by key.
void ClickAndType(QDateTimeEdit& edit, int position, const char* digits) {
    auto* line = edit.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setCursorPosition(position);
    const QPoint at = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center() + QPoint(1, 0);
    line->setCursorPosition(0);
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, at);
    // The keys go where a user's keys go: to the widget that took the focus.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus == &edit || focus == line);
    QTest::keyClicks(focus, QString::fromLatin1(digits));
}

class QorDateTimeEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 80);
        time.setParent(&window);
        date.setParent(&window);
        time.setGeometry(10, 10, 120, 26);
        date.setGeometry(140, 10, 150, 26);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    CQorTimeEdit time;
    CQorDateEdit date;
};

TEST_F(QorDateTimeEditTest, TypedDigitsReplaceTheClickedSection) {
    time.SetDateTime(DateTime::FromFields(2026, 12, 13, 8, 25));
    EXPECT_EQ(time.text(), QStringLiteral("08:25"));
    ClickAndType(time, 1, "0715");  // into the hour, then on into the minutes
    EXPECT_EQ(time.time(), QTime(7, 15));
    EXPECT_EQ(time.GetDateTime().Format("%Y-%m-%d %H:%M"), "2026-12-13 07:15");

    ClickAndType(time, 4, "40");  // into the minutes alone
    EXPECT_EQ(time.time(), QTime(7, 40));

    date.SetDate(DateTime::FromFields(2026, 12, 13));
    EXPECT_EQ(date.text(), QStringLiteral("2026-12-13"));
    ClickAndType(date, 2, "2031");
    EXPECT_EQ(date.date(), QDate(2031, 12, 13));
    ClickAndType(date, 9, "05");  // the day
    EXPECT_EQ(date.GetDate(), DateTime::FromFields(2031, 12, 5));
}

TEST_F(QorDateTimeEditTest, AClickPastTheTextPicksTheLastSectionAndADragKeepsItsSelection) {
    time.SetDateTime(DateTime::FromFields(2026, 12, 13, 8, 25));
    auto* line = time.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, QPoint(line->width() - 30, line->height() / 2));
    EXPECT_EQ(time.currentSection(), QDateTimeEdit::MinuteSection);
    EXPECT_EQ(line->selectedText(), QStringLiteral("25"));
    // A selection the user made stays as it is.
    line->setSelection(0, 5);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(line, &release);
    EXPECT_EQ(line->selectedText(), QStringLiteral("08:25"));
}

}  // namespace

// The calendar of a date field names months and weekdays in Chinese whatever the user's
// locale, as the rest of the program does.
TEST(QorDateEditCalendar, SpeaksChineseWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CQorDateEdit edit;
    edit.setDate(QDate(2026, 12, 13));
    const QLocale shown = edit.calendarWidget()->locale();
    QLocale::setDefault(saved);
    EXPECT_EQ(shown.monthName(12), QStringLiteral("十二月"));
    EXPECT_EQ(shown.dayName(1, QLocale::ShortFormat), QStringLiteral("周一"));
    EXPECT_EQ(edit.text(), QStringLiteral("2026-12-13"));
}
