/*
 * Tests the substitute-course picker grid: the fixture builds a school, drops one slot, shows the
 * picker and initialises it from that school, then each test checks the picker's minimum size,
 * selection by click and double click, disabled cells, the end of hover and its painting. Cells
 * are looked up by day, period and wubie through FindButton.
 */
#include "controls/add_daike_course_ctrl.h"

#include <QCloseEvent>

#include "grid_test_support.h"
#include "support/school_builder.h"

namespace {

class AddDaikeCourseCtrlTest : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        // The dropped slot is the cell at day 2, period 3, wubie 2, which the click test expects
        // to be disabled.
        doc.Week(5, 0, 4, 4, 0).DropSlot(Ts(2, 3, 2));
        picker.resize(200, 100);
        picker.show();
        picker.ChushiHuaCtrl(doc.WorkingSchool());
    }
    CAddDaikeCourseButton* Cell(int day, int period, int wubie) {
        return picker.buttons[picker.FindButton(day, period, wubie)];
    }

    SchoolDoc doc;
    CAddDaikeCourseCtrl picker;
};

TEST_F(AddDaikeCourseCtrlTest, MinimumCanvasAndHeight) {
    // The smallest canvas: 60-px days after a head column that keeps its labels at 9 pt,
    // wider than the 36 px the proportions give it; 40-px rows under a header that does too.
    const QSize min = picker.TotalSize();
    const QRect first = Cell(1, 1, 1)->geometry();
    EXPECT_EQ(Cell(2, 1, 1)->geometry().x() - first.x(), 59);  // R(60)
    EXPECT_GT(first.x(), 36);
    EXPECT_EQ(min.width(), first.x() + 5 * 60);
    EXPECT_GE(min.height(), picker.GetCtrlHeight(doc.WorkingSchool(), 40));
    EXPECT_EQ(picker.LeastWidth(), min.width() + 2 * picker.frameWidth() +
                                       picker.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &picker));
    EXPECT_EQ(picker.GetCtrlHeight(doc.WorkingSchool(), 40), 8 * 40 + 36 + 8);
    EXPECT_EQ(Cell(1, 1, 1)->ControlId(), cellid::kPickerCell);
}

TEST_F(AddDaikeCourseCtrlTest, ClickTogglesDoubleClickTogglesOnceDisabledCannotBePicked) {
    CAddDaikeCourseButton* b = Cell(1, 1, 1);
    EventLog cellLog;
    QObject::connect(b, &QorGridCell::cellEvent, [&](const CellEvent& e) { cellLog(e); });
    Click(b);
    EXPECT_EQ(b->selected, 1);
    // One click yields two cell events; only the first, the button-down, is checked here.
    ASSERT_EQ(cellLog.events.size(), 2u);
    EXPECT_EQ(cellLog.events[0].code, cellcode::kLButtonDown);
    EXPECT_EQ(cellLog.events[0].controlId, cellid::kPickerCell);
    Click(b);
    EXPECT_EQ(b->selected, 0);

    // After the second click left it at 0, a double click toggles just once, ending at 1.
    DoubleClick(b);
    EXPECT_EQ(b->selected, 1);
    EXPECT_EQ(b->tag, 4);

    CAddDaikeCourseButton* off = Cell(2, 3, 2);
    EXPECT_FALSE(off->isEnabled());
    Click(off);
    EXPECT_EQ(off->selected, 0);

    // Pixel checks: 10 px in at mid-height shows the selected fill, while 1 px in from the left
    // edge shows yellow.
    const QImage img = Grab(picker);
    const QPoint pb = b->mapTo(&picker, QPoint(10, b->height() / 2));
    EXPECT_TRUE(ColourNear(img, pb.x(), pb.y(), RGB(5, 180, 200)));
    const QPoint fb = b->mapTo(&picker, QPoint(1, 10));
    EXPECT_TRUE(ColourNear(img, fb.x(), fb.y(), RGB(255, 255, 0)));
}

TEST_F(AddDaikeCourseCtrlTest, EndOfHoverFocusesTheGridAndGapsAreWhite) {
    CAddDaikeCourseButton* b = Cell(1, 1, 1);
    Enter(b);
    EXPECT_EQ(b->hover, 1);
    // Moving the test cursor 3 px above and left of the button makes CheckHover clear the hover
    // and pass focus to the picker.
    cursor->at = b->mapToGlobal(QPoint(-3, -3));
    b->CheckHover();
    EXPECT_EQ(b->hover, 0);
    EXPECT_EQ(picker.window()->focusWidget(), &picker);

    // Make the canvas the minimum and look right of the last column.
    const QSize min = picker.TotalSize();
    // Adding the frame on both sides makes the viewport exactly the minimum canvas, so the pixel
    // just right of the last button lies in the gap.
    picker.resize(min + QSize(2, 2) * picker.frameWidth());
    QApplication::processEvents();
    ASSERT_EQ(picker.viewport()->width(), min.width());
    const QImage img = Grab(picker);
    const CAddDaikeCourseButton* last = picker.buttons.back();
    const QPoint right = last->mapTo(&picker, QPoint(last->width() + 1, 5));
    ASSERT_LT(right.x(), img.width());
    EXPECT_TRUE(ColourNear(img, right.x(), right.y(), RGB(255, 255, 255)));

    // The picker ignores a close event, leaving it unaccepted.
    QCloseEvent e;
    QApplication::sendEvent(&picker, &e);
    EXPECT_FALSE(e.isAccepted());
}

}  // namespace
