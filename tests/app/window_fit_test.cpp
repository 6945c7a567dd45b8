// Every view of the ribbon and every dialog they open, at the default and the minimum size:
// each visible label, check box, radio button and push button shows its whole text without
// running into another's, the entries of lists, report lists, trees and drop-downs show
// whole or carry their whole text as tooltip, grid labels are at least 9 pt, every dialog is
// as wide as its caption, and the floating windows of one view stand apart. One screenshot
// of each window goes to the artifact folder. On a laptop's screen every view keeps its
// buttons, choosers and inputs in sight without scrolling.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "app/command_table.h"
#include "controls/control_geometry.h"
#include "controls/core/cell_text_layout.h"
#include "controls/grid_paint.h"
#include "controls/head_static.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "controls/restricted_static.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_text.h"
#include "support/qt/window_walker.h"

namespace {

// The text a control draws and the band it draws it in, in its own coordinates, with the
// horizontal alignment within the band.
struct TextPlace {
    QString text;
    QRect band;
    Qt::Alignment align = Qt::AlignLeft;
};

std::optional<TextPlace> TextPlaceOf(QWidget& w) {
    if (auto* label = qobject_cast<QLabel*>(&w)) {
        if (label->text().isEmpty() || label->wordWrap()) return std::nullopt;
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text())))
            return std::nullopt;
        const int inset = label->margin() + std::max(label->indent(), 0);
        return TextPlace{label->text(), label->contentsRect().adjusted(inset, inset, -inset, -inset),
                         label->alignment() & Qt::AlignHorizontal_Mask};
    }
    auto* button = qobject_cast<QAbstractButton*>(&w);
    if (!button || button->text().isEmpty()) return std::nullopt;
    QString text = button->text();
    text.remove(QLatin1Char('&'));
    if (qobject_cast<CQorCheckBox*>(&w)) return TextPlace{text, qor::CheckBoxTextBand(w.size())};
    if (qobject_cast<CQorRadio*>(&w)) return TextPlace{text, qor::RadioLayout(w.size()).text & w.rect()};
    if (qobject_cast<CQorButton*>(&w)) return TextPlace{text, qor::ButtonTextBand(w.size()), Qt::AlignHCenter};
    QStyleOptionButton o;
    o.initFrom(button);
    o.text = text;
    if (qobject_cast<QCheckBox*>(&w))
        return TextPlace{text, w.style()->subElementRect(QStyle::SE_CheckBoxContents, &o, &w)};
    if (qobject_cast<QRadioButton*>(&w))
        return TextPlace{text, w.style()->subElementRect(QStyle::SE_RadioButtonContents, &o, &w)};
    return TextPlace{text, w.style()->subElementRect(QStyle::SE_PushButtonContents, &o, &w), Qt::AlignHCenter};
}

// Faults of one window: texts cut, entries cut, a caption wider than the dialog.
class FitCheck {
public:
    explicit FitCheck(const WalkedWindow& w)
        : where_(w.name + (w.minimumSize ? QStringLiteral(" (minimum)") : QStringLiteral(" (default)"))),
          window_(*w.widget) {}

    std::vector<std::string> Faults(bool dialog) {
        for (QWidget* c : window_.findChildren<QWidget*>())
            if (window_.isAncestorOf(c) && c->isVisibleTo(&window_)) {
                CheckText(*c);
                CheckGridLabel(*c);
                if (auto* view = qobject_cast<QAbstractItemView*>(c)) CheckEntries(*view);
                if (auto* combo = qobject_cast<QComboBox*>(c); combo && combo->count() > 0) CheckDropDown(*combo);
            }
        for (std::size_t i = 0; i < inks_.size(); ++i)
            for (std::size_t j = i + 1; j < inks_.size(); ++j)
                if (inks_[i].ink.intersects(inks_[j].ink))
                    Fault(*inks_[i].control, inks_[i].text, "runs into \"" + inks_[j].text + "\"");
        if (dialog) {
            const QFontMetrics fm(window_.font());
            const int need = qor::CaptionWidth(fm.horizontalAdvance(window_.windowTitle()), fm.height());
            if (window_.width() < need)
                Fault(window_, window_.windowTitle(),
                      QStringLiteral("dialog %1 px wide, caption needs %2").arg(window_.width()).arg(need));
        }
        return faults_;
    }

private:
    void Fault(const QWidget& c, const QString& text, const QString& what) {
        faults_.push_back((where_ + ": " + c.metaObject()->className() + " \"" + text + "\" " + what).toStdString());
    }

    // The part of `c`'s own rectangle that its ancestors leave visible, in `c`'s
    // coordinates; a scrolled form counts whole.
    QRect VisiblePart(const QWidget& c) const {
        QRect r = c.rect();
        for (const QWidget* w = &c; w != &window_ && w->parentWidget(); w = w->parentWidget()) {
            const QWidget* p = w->parentWidget();
            if (p->parentWidget() && qobject_cast<const QAbstractScrollArea*>(p->parentWidget())) break;
            r = r.intersected(QRect(c.mapFrom(p, QPoint(0, 0)), p->size()));
        }
        return r;
    }

    void CheckText(QWidget& c) {
        const std::optional<TextPlace> place = TextPlaceOf(c);
        if (!place) return;
        const QFontMetrics fm = c.fontMetrics();
        const QStringList lines = place->text.split(QLatin1Char('\n'));
        int advance = 0;
        for (const QString& line : lines) advance = std::max(advance, fm.horizontalAdvance(line));
        const QRect visible = VisiblePart(c);
        const QRect band = place->band & visible;
        if (advance > band.width())
            Fault(c, place->text, QStringLiteral("needs %1 px, shows %2").arg(advance).arg(band.width()));
        // The ink of the lines, centred in the band as the controls draw them.
        const int height = fm.height() + (lines.size() - 1) * fm.lineSpacing();
        const int top = place->band.top() + (place->band.height() - height) / 2;
        QRect ink = fm.tightBoundingRect(lines.front()).translated(0, top + fm.ascent());
        ink.setBottom(std::max(ink.bottom(), fm.tightBoundingRect(lines.back())
                                                 .translated(0, top + (lines.size() - 1) * fm.lineSpacing() + fm.ascent())
                                                 .bottom()));
        int left = place->band.left();
        if (place->align & Qt::AlignHCenter) left += (place->band.width() - advance) / 2;
        if (place->align & Qt::AlignRight) left = place->band.right() + 1 - advance;
        ink.moveLeft(left);
        ink.setWidth(advance);
        if (ink.top() < visible.top() || ink.bottom() > visible.bottom())
            Fault(c, place->text,
                  QStringLiteral("ink rows %1..%2 outside %3..%4")
                      .arg(ink.top())
                      .arg(ink.bottom())
                      .arg(visible.top())
                      .arg(visible.bottom()));
        inks_.push_back({&c, place->text, QRect(c.mapTo(&window_, ink.topLeft()), ink.size())});
    }

    // The labels of the weekly grids: day names, half-days, periods and the corner.
    void CheckGridLabel(QWidget& c) {
        LogFont font;
        QString text;
        const Rect r{0, 0, c.width(), c.height()};
        if (auto* head = qobject_cast<CRestrictedStatic*>(&c)) {
            if (head->text().isEmpty()) return;
            font = LayoutRestrictedHead(r, head->text().toStdString(), head->horizontal != 0).font;
            text = head->text();
        } else if (qobject_cast<CHeadStatic*>(&c)) {
            font = LayoutCornerHead(qor::ScreenMeasurer(), r).font;
            text = QStringLiteral("星期/课节");
        } else {
            return;
        }
        const int pixels = FontFromLogFont(font).pixelSize();
        const int ninePoints = 9 * c.logicalDpiY() / 72;
        if (pixels < ninePoints)
            Fault(c, text, QStringLiteral("drawn %1 px high, 9 pt is %2").arg(pixels).arg(ninePoints));
    }

    // Entries of lists, report lists and trees: each shows whole, with the entry margin at
    // either side, in its room (a list's and a tree's ends at the viewport's edge, a report
    // list's at its column's), or has its whole text as its tooltip.
    void CheckEntries(QAbstractItemView& view) {
        auto* list = qobject_cast<QListView*>(&view);
        if ((list && list->viewMode() == QListView::IconMode) || qobject_cast<QHeaderView*>(&view) || !view.model())
            return;
        auto* tree = qobject_cast<QTreeView*>(&view);
        auto* table = qobject_cast<QTableView*>(&view);
        const QAbstractItemModel& model = *view.model();
        const QFontMetrics fm = view.fontMetrics();
        const int checkBox = view.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &view) +
                             2 * qor::kListEntryMargin;
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < model.rowCount(parent); ++r)
                for (int c = 0; c < model.columnCount(parent); ++c) {
                    const QModelIndex i = model.index(r, c, parent);
                    if (table && table->isColumnHidden(c)) continue;
                    const QString text = i.data(Qt::DisplayRole).toString();
                    const QRect item = view.visualRect(i);
                    int room = table ? table->columnWidth(c) : view.viewport()->width() - std::max(0, item.left());
                    if (i.data(Qt::CheckStateRole).isValid()) room -= checkBox;
                    const int need = fm.horizontalAdvance(text) + 2 * qor::kListEntryMargin;
                    if (!text.isEmpty() && need > room && i.data(Qt::ToolTipRole).toString() != text)
                        Fault(view, text, QStringLiteral("entry needs %1 px, shows %2, no tooltip").arg(need).arg(room));
                    if (c == 0 && tree && tree->isExpanded(i)) walk(i);
                }
        };
        walk(QModelIndex());
    }

    // The entries of a combo box's drop-down list, shown as a click shows it.
    void CheckDropDown(QComboBox& combo) {
        combo.showPopup();
        QCoreApplication::processEvents();
        CheckEntries(*combo.view());
        combo.hidePopup();
    }

    struct Ink {
        QWidget* control;
        QString text;
        QRect ink;  // in the window's coordinates
    };
    QString where_;
    QWidget& window_;
    std::vector<Ink> inks_;
    std::vector<std::string> faults_;
};

QString ScreenshotName(const WalkedWindow& w) {
    QString name = w.name;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name + (w.minimumSize ? QStringLiteral("_min.png") : QStringLiteral(".png"));
}

TEST(WindowFit, EveryTextShowsWholeAndFloatingWindowsStandApart) {
    const QString dir = QStringLiteral(QH_TEST_ARTIFACT_DIR "/windows");
    QDir().mkpath(dir);
    std::vector<std::string> faults;
    int windows = 0;
    WindowWalk walk;
    walk.visit = [&](const WalkedWindow& w) {
        ++windows;
        for (std::string& f : FitCheck(w).Faults(w.dialog)) faults.push_back(std::move(f));
        EXPECT_TRUE(w.widget->grab().save(dir + "/" + ScreenshotName(w))) << w.name.toStdString();
    };
    walk.floating = [&](const QString& view, const std::vector<QWidget*>& shown) {
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i]->frameGeometry().intersects(shown[j]->frameGeometry()))
                    faults.push_back((view + ": \"" + shown[i]->windowTitle() + "\" overlaps \"" +
                                      shown[j]->windowTitle() + "\"")
                                         .toStdString());
    };
    WalkEveryWindow(walk);
    EXPECT_GT(windows, 80);
    std::string all;
    for (const std::string& f : faults) all += f + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

// Every view of the ribbon in a main window maximised on a laptop's screen, under a window
// system that draws a 30 px title bar: each button, chooser, date and text input of the view
// lies whole inside the part of the view a user sees with its scroll bars at their start.
// The controls of a grid, list or other part that scrolls on its own are that part's
// business and not looked at.
const QMargins kFrame(4, 30, 4, 4);

bool IsCommandOrInput(const QWidget& w) {
    return qobject_cast<const QAbstractButton*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QAbstractSpinBox*>(&w) || qobject_cast<const QLineEdit*>(&w) ||
           qobject_cast<const QPlainTextEdit*>(&w) || qobject_cast<const QTextEdit*>(&w);
}

// Whether `c` is a control of the view itself: no scrolling part or control between them.
bool OwnControl(const QWidget& c, const QWidget& view) {
    for (const QWidget* p = c.parentWidget(); p && p != &view; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || IsCommandOrInput(*p)) return false;
    return true;
}

QString Shown(const QWidget& c) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(&c)) return b->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(&c)) return combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&c)) return spin->text();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&c)) return edit->text();
    return c.objectName();
}

// The controls of `view` out of sight or cut, as texts; the view's scroll bars go to their
// start first.
std::vector<std::string> ControlsOutOfSight(const QString& name, QWidget& view, const QRect& screen) {
    std::vector<std::string> faults;
    auto* area = qobject_cast<QAbstractScrollArea*>(&view);
    if (area) {
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->minimum());
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->minimum());
        QCoreApplication::processEvents();
    }
    QWidget& seen = area ? *area->viewport() : view;
    const QRect onScreen = QRect(seen.mapToGlobal(QPoint(0, 0)), seen.size()) & screen;
    int controls = 0;
    for (QWidget* c : view.findChildren<QWidget*>()) {
        if (!IsCommandOrInput(*c) || !c->isVisibleTo(&view) || c->window() != view.window() || !OwnControl(*c, view))
            continue;
        ++controls;
        // The part of `c` that its ancestors up to the view leave, on the screen.
        QRect visible(c->mapToGlobal(QPoint(0, 0)), c->size());
        for (const QWidget* p = c->parentWidget(); p && p != &seen && p != &view; p = p->parentWidget())
            visible &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        visible &= onScreen;
        if (visible.size() != c->size())
            faults.push_back(QStringLiteral("%1: %2 \"%3\" %4 x %5 at (%6,%7) in the view, %8 x %9 in sight")
                                 .arg(name, c->metaObject()->className(), Shown(*c))
                                 .arg(c->width())
                                 .arg(c->height())
                                 .arg(c->mapTo(&seen, QPoint(0, 0)).x())
                                 .arg(c->mapTo(&seen, QPoint(0, 0)).y())
                                 .arg(std::max(0, visible.width()))
                                 .arg(std::max(0, visible.height()))
                                 .toStdString());
    }
    if (controls == 0) faults.push_back(name.toStdString() + ": no control");
    return faults;
}

// Every view's least size fits on both screens, so none is left out. The one view without a
// control of the kinds looked at holds the restriction grid and nothing else.
TEST(WindowFit, EveryViewKeepsItsCommandsInSightOnALaptopScreen) {
    const std::string gridOnly = "设置班主任规定课节必须有课: no control";
    std::vector<QString> views;
    for (const CommandInfo& c : CommandTable())
        if (c.kind == CommandKind::View) views.push_back(ToQString(c.windowTitle));
    for (const QRect screen : {QRect(0, 0, 1366, 768), QRect(0, 0, 1024, 768)}) {
        SCOPED_TRACE(screen.width());
        std::vector<std::string> faults;
        std::set<QString> checked;
        WindowWalk walk;
        walk.screen = screen;
        walk.frame = kFrame;
        walk.maximised = true;
        walk.onlyViews = views;
        walk.visit = [&](const WalkedWindow& w) {
            if (w.dialog || w.minimumSize) return;
            checked.insert(w.name);
            for (std::string& f : ControlsOutOfSight(w.name, *w.widget, screen)) faults.push_back(std::move(f));
        };
        WalkEveryWindow(walk);
        EXPECT_EQ(checked.size(), views.size());
        EXPECT_EQ(std::count(faults.begin(), faults.end(), gridOnly), 1);
        faults.erase(std::remove(faults.begin(), faults.end(), gridOnly), faults.end());
        std::string all;
        for (const std::string& f : faults) all += f + "\n";
        EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
    }
}

}  // namespace
