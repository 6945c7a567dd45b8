/*
 * Shows three lists of the classes, teachers and classrooms whose timetables changed, and forwards
 * those sets to a print window whose entry points are installed through SetChangedTimetablePrint.
 * The dialog is modeless and opens without taking focus. GengxinBiandong recomputes the sets from
 * the document and refills the lists; OnPrint raises or opens the print view and hands it the same
 * sets. Layout works from pixel rectangles recorded at construction: WidenLists widens the lists
 * to fit their names, and Relayout stretches them by as much as the dialog has grown in height,
 * moving the print group down by the same amount.
 */
#include "scheduling/tiaoke_biandong_dlg.h"

#include <algorithm>

#include <QGroupBox>
#include <QListWidget>

#include "controls/control_geometry.h"
#include "controls/exception_guard.h"
#include "controls/name_list_fit.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "document/course_doc.h"
#include "platform/qt/qt_text.h"

namespace {

// A function-local static holds the single installed print entry, shared by every dialog; it is
// created on first use.
ChangedTimetablePrint& PrintEntry() {
    static ChangedTimetablePrint entry;
    return entry;
}

QString IdName(int id) { return QStringLiteral("c%1").arg(id); }

// The list is cleared first, so an empty vector leaves an empty list.
void Fill(QListWidget* list, const std::vector<std::string>& names) {
    list->clear();
    for (const std::string& n : names) list->addItem(ToQString(n));
}

}  // namespace

void SetChangedTimetablePrint(ChangedTimetablePrint print) { PrintEntry() = std::move(print); }
const ChangedTimetablePrint& GetChangedTimetablePrint() { return PrintEntry(); }

CTiaokeBiandongDlg::CTiaokeBiandongDlg(CCourseDoc* doc, QWidget* parent) : CQorDialog(parent), m_doc(doc) {
    setWindowTitle(QStringLiteral("查看变动情况"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setModal(false);
    const QFont f = font();
    const struct {
        int id;
        const char* label;
        int x;
    } lists[] = {{1010, "班级", 7}, {1011, "教师", 87}, {1012, "教室", 167}};
    // The three lists sit side by side, 80 dialog units apart, each with its label above. Their
    // rectangles and widths are recorded in the order 1010, 1011, 1012, and Relayout relies on
    // that order.
    for (const auto& l : lists) {
        auto* label = new CQorStatic(QString::fromUtf8(l.label), this);
        label->setGeometry(qor::DluToPixels(QRect(l.x, 5, 40, 9), f));
        auto* list = new QListWidget(this);
        list->setObjectName(IdName(l.id));
        list->setGeometry(qor::DluToPixels(QRect(l.x, 16, 75, 130), f));
        m_listsPlaced.push_back(list->geometry());
        m_listWidths.push_back(list->width());
        // When a list's names need another width, the callback stores it in that list's own slot
        // i, captured before the later push_backs, and re-lays the row.
        qor::KeepNamesWhole(*list, [this, i = m_listWidths.size() - 1](int width) {
            m_listWidths[i] = width;
            WidenLists();
        });
    }
    auto* group = new QGroupBox(QStringLiteral("打印变动课程表"), this);
    group->setGeometry(qor::DluToPixels(QRect(7, 150, 172, 28), f));
    // The group and every button are recorded with their placed rectangles, so Relayout can shift
    // them down as the dialog grows.
    m_bottomPlaced.emplace_back(group, group->geometry());
    const struct {
        int id;
        const char* text;
        QRect dlu;
    } buttons[] = {{1015, "自动打印班级", {12, 161, 53, 13}},
                   {1016, "自动打印教师", {68, 161, 53, 13}},
                   {1017, "自动打印教室", {124, 161, 53, 13}},
                   {1018, "打印变动课程", {185, 161, 57, 13}}};
    for (const auto& b : buttons) {
        auto* button = new CQorButton(QString::fromUtf8(b.text), this);
        button->setObjectName(IdName(b.id));
        button->setGeometry(qor::DluToPixels(b.dlu, f));
        button->setAutoDefault(false);
        m_bottomPlaced.emplace_back(button, button->geometry());
        // The automatic prints have no action yet.
        if (b.id != 1018) button->setEnabled(false);
    }
    connect(Button(1018), &QPushButton::clicked, this, GuardSlot([this](bool) { OnPrint(); }));
    // Without a print window to open there is nothing to print to.
    Button(1018)->setEnabled(static_cast<bool>(GetChangedTimetablePrint().open));
    resize(qor::DluToPixels(QRect(0, 0, 249, 184), f).size());
    // The constructed size is the reference: Relayout measures height growth from m_placedHeight
    // and WidenLists measures width growth from m_placedWidth.
    m_placedWidth = width();
    m_placedHeight = height();
    // Made lower (as a floating window finding no room), down to lists of five names.
    const QListWidget& first = *List(1010);
    // Five text lines plus the top and bottom frame; for example, 15-pixel lines and a 1-pixel
    // frame give 77 pixels.
    const int leastList = 5 * first.fontMetrics().height() + 2 * first.frameWidth();
    // The minimum height is the placed height less the room the first list can give up. If the
    // placed list is already shorter than five lines, the max with 0 keeps the placed height as
    // the minimum.
    setMinimumSize(width(), height() - std::max(0, m_listsPlaced.front().height() - leastList));
}

void CTiaokeBiandongDlg::resizeEvent(QResizeEvent* e) {
    CQorDialog::resizeEvent(e);
    Relayout();
}

// growth is how far the last list's right edge moves at the wanted widths. For example, lists
// widened by 20 pixels in total move it 20 to the right, so the dialog's minimum and current width
// become the placed width plus 20. An existing larger minimum is kept.
void CTiaokeBiandongDlg::WidenLists() {
    const std::vector<QRect> row = qor::WidenRow(m_listsPlaced, m_listWidths);
    const int growth = row.back().right() - m_listsPlaced.back().right();
    const int least = m_placedWidth + growth;
    if (minimumWidth() < least) setMinimumWidth(least);
    if (width() < least) resize(least, height());
    Relayout();
}

void CTiaokeBiandongDlg::Relayout() {
    // For example, a dialog 40 pixels taller than placed makes each list 40 taller and moves the
    // print group and its buttons down 40.
    const int lower = m_placedHeight > 0 ? height() - m_placedHeight : 0;  // 0 while being built
    const std::vector<QRect> row = qor::WidenRow(m_listsPlaced, m_listWidths);
    const int ids[] = {1010, 1011, 1012};
    // Each list is recomputed from its placed rectangle, not its current one, so repeated resizes
    // do not add up.
    for (std::size_t i = 0; i < row.size(); ++i) List(ids[i])->setGeometry(row[i].adjusted(0, 0, 0, lower));
    for (const auto& [widget, placed] : m_bottomPlaced) widget->setGeometry(placed.translated(0, lower));
}

QListWidget* CTiaokeBiandongDlg::List(int id) const { return findChild<QListWidget*>(IdName(id)); }
QPushButton* CTiaokeBiandongDlg::Button(int id) const { return findChild<QPushButton*>(IdName(id)); }

// The print button is re-enabled or disabled first, because the print entry may have been
// installed or removed since construction. Without a document the sets, and so the lists, are
// empty.
void CTiaokeBiandongDlg::GengxinBiandong() {
    Button(1018)->setEnabled(static_cast<bool>(GetChangedTimetablePrint().open));
    m_sets = m_doc ? ComputeBiandong(m_doc->Data()) : BiandongSets{};
    Fill(List(1010), BanjiNames(m_sets.banjis));
    Fill(List(1011), TeacherNames(m_sets.teachers));
    Fill(List(1012), RoomNames(m_sets.rooms));
    HandToPrintView();
}

void CTiaokeBiandongDlg::OnPrint() {
    const ChangedTimetablePrint& print = GetChangedTimetablePrint();
    // An open view is raised through activate when that is installed, otherwise it is just
    // focused. m_printView is a QPointer, so a view closed since then is null here and a new one
    // is opened.
    if (m_printView) {
        if (print.activate) print.activate(m_printView);
        else m_printView->setFocus();
    } else {
        // Without an open entry no view can be made, and nothing is handed over.
        if (!print.open) return;
        m_printView = print.open();
    }
    HandToPrintView();
}

void CTiaokeBiandongDlg::HandToPrintView() {
    const ChangedTimetablePrint& print = GetChangedTimetablePrint();
    // The sets are handed over only when there is a live view and setTables is installed;
    // otherwise they stay in the dialog alone.
    if (m_printView && print.setTables) print.setTables(m_printView, m_sets.banjis, m_sets.teachers, m_sets.rooms);
}

// Hiding keeps the dialog, its sets and its print view pointer, so the next show reuses them.
void CTiaokeBiandongDlg::OnCancel() { hide(); }
