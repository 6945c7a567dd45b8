#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStyle>

#include "controls/control_geometry.h"
#include "controls/name_list_fit.h"
#include "controls_fixture.h"

namespace {

class NameListTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        list = new QListWidget;
        list->setFixedWidth(60);
        auto* row = new QHBoxLayout(&window);
        row->addWidget(list);
        row->addWidget(new QWidget, 1);
        qor::KeepNamesWhole(*list);
        window.resize(800, 300);
        window.show();
    }

    // Refills the list as the views do and lets it measure.
    void Refill(const QStringList& names) {
        list->clear();
        list->addItems(names);
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }

    // The width a list needs for an entry text `advance` px wide.
    int WidthFor(int advance) const {
        return qor::ListWidthFor(advance, list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list),
                                 list->frameWidth());
    }

    QStringList Tips() const {
        QStringList tips;
        for (int i = 0; i < list->count(); ++i) tips << list->item(i)->toolTip();
        return tips;
    }

    QWidget window;
    QListWidget* list = nullptr;
};

TEST_F(NameListTest, WidensOnEveryRefillAndTipsTheNamesItStillCuts) {
    const QFontMetrics fm(list->font());
    Refill({"张伟", "李娜"});
    EXPECT_EQ(list->width(), 60);
    EXPECT_EQ(Tips(), (QStringList{"", ""}));

    const QString latin = QStringLiteral("T-G6-Geography-04");
    Refill({"张伟", latin});
    EXPECT_EQ(list->width(), WidthFor(fm.horizontalAdvance(latin)));
    EXPECT_TRUE(qor::EntryShowsWhole(fm.horizontalAdvance(latin), list->viewport()->width()));
    EXPECT_EQ(Tips(), (QStringList{"", ""}));

    // Longer than twelve characters: the list stops there and the name is in its tooltip.
    const QString tooLong = QStringLiteral("阿卜杜热合曼").repeated(3);
    Refill({"张伟", tooLong});
    EXPECT_EQ(list->width(), WidthFor(qor::kNameListMostChars * fm.horizontalAdvance(QChar(0x4E2D))));
    EXPECT_EQ(Tips(), (QStringList{"", tooLong}));

    // A name renamed in place is measured again; short names give the list its own width back.
    list->item(1)->setText(latin);
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(list->width(), WidthFor(fm.horizontalAdvance(latin)));
    EXPECT_EQ(Tips(), (QStringList{"", ""}));
    Refill({"张伟"});
    EXPECT_EQ(list->width(), 60);
}

}  // namespace
