#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListView>
#include <QListWidget>
#include <QStringListModel>
#include <QStyle>
#include <QTreeWidget>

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

// A view that closes destroys its lists while they are shown: each list's last events and
// its viewport's reach the fitting while the list is half destroyed (the sanitizer build
// stops on any call into it), and no width is handed out once the list began to go.
TEST(NameListClose, ListsGoWithoutTheirFittingTouchingThem) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* names = new QListWidget;
    auto* tree = new QTreeWidget;
    row->addWidget(names);
    row->addWidget(tree);
    int placed = 0;
    for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(names), static_cast<QAbstractItemView*>(tree)})
        qor::KeepNamesWhole(*list, [&placed](int) { ++placed; });
    names->addItems({"张伟", QStringLiteral("阿卜杜热合曼").repeated(3)});
    auto* grade = new QTreeWidgetItem(tree, {"高一年级"});
    new QTreeWidgetItem(grade, {QStringLiteral("高一(1)班").repeated(4)});
    window.resize(400, 200);
    window.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_GT(placed, 0);

    names->addItem("李娜");  // a refill still to be measured when the list goes
    placed = 0;
    delete names;
    delete tree;
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(placed, 0);
}

// A model read afresh from its source: setting a tooltip rebuilds it, and it keeps none.
class RebuildingNames : public QStringListModel {
public:
    using QStringListModel::QStringListModel;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::ToolTipRole) return QStringListModel::setData(index, value, role);
        ++tipsSet;
        beginResetModel();
        endResetModel();
        return true;
    }
    int tipsSet = 0;
};

// The tooltips the fitting sets start no new fitting, whatever the model signals for them;
// else such a model keeps it running as long as the list lives.
TEST(NameListModel, TheTooltipsItSetsStartNoNewFitting) {
    RebuildingNames names({"张伟", QStringLiteral("阿卜杜热合曼").repeated(3)});
    QWidget window;
    auto* list = new QListView(&window);
    list->setModel(&names);
    list->setGeometry(0, 0, 60, 200);
    qor::KeepNamesWhole(*list, [](int) {});
    window.show();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    ASSERT_GT(names.tipsSet, 0);

    const int settled = names.tipsSet;
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_EQ(names.tipsSet, settled);
}

}  // namespace
