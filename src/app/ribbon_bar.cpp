/*
 * Builds the ribbon once, in the constructor: an application button with its menu, a tab bar, and
 * a stacked widget holding one page per category from RibbonCategories(), with tab i paired to
 * page i. Every command button and menu action emits commandTriggered with its command id, and
 * look items emit lookTriggered. The buttons and actions are kept in maps by id so the window can
 * find, enable or check them. Colours come only from a style sheet rebuilt by
 * RestyleApplicationButton from colors_ and the Windows 7 flag. An event filter over every child
 * widget swallows right clicks and context menus.
 */
#include "app/ribbon_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/command_table.h"
#include "app/ribbon_layout.h"
#include "platform/qt/qt_text.h"

namespace {

constexpr int kSmallRows = 3;

// A command missing from the table still gets a visible caption: its number as text.
QString Label(int commandId) {
    const CommandInfo* c = FindCommand(commandId);
    return c ? ToQString(c->label) : QString::number(commandId);
}

// Pads to six lowercase hex digits, so 0x1A2B becomes "#001a2b".
QString Hex(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')); }

// Our button picture: the label's first character on a rounded tile.
QIcon ButtonIcon(const QString& label, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Derives the tile's hue from the label, so within one run the same label always gets the same
    // colour, and the large and small icons of one command match.
    const uint hue = qHash(label) % 360;
    p.setBrush(QColor::fromHsv(static_cast<int>(hue), 110, 200));
    p.setPen(QColor::fromHsv(static_cast<int>(hue), 160, 130));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QFont f = p.font();
    f.setPixelSize(size * 3 / 5);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // A blank label draws only the tile, because left(1) of an empty string is empty.
    const QString first = label.trimmed().left(1);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, first);
    return QIcon(pixmap);
}

}  // namespace

CQorRibbonBar::CQorRibbonBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QorRibbon"));
    // Without this attribute, a plain QWidget subclass would not paint the style sheet's
    // background.
    setAttribute(Qt::WA_StyledBackground);
    setContextMenuPolicy(Qt::PreventContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 0);
    top->setSpacing(4);
    appButton_ = new QToolButton(this);
    appButton_->setObjectName(QStringLiteral("RibbonAppButton"));
    appButton_->setText(ToQString(kApplicationMenuName));
    appButton_->setToolTip(ToQString(kApplicationMenuName));
    appButton_->setPopupMode(QToolButton::InstantPopup);
    appButton_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // This must run before setMenu, because it is what creates appMenu_.
    BuildApplicationMenu();
    appButton_->setMenu(appMenu_);
    top->addWidget(appButton_);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("RibbonTabs"));
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setFocusPolicy(Qt::NoFocus);
    top->addWidget(tabs_);
    top->addStretch(1);
    layout->addLayout(top);

    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("RibbonPages"));
    const auto& categories = RibbonCategories();
    // The tab and the page are added at the same index, and the currentChanged connection below
    // relies on that to pass the tab index straight to the stack.
    for (int i = 0; i < static_cast<int>(categories.size()); ++i) {
        tabs_->addTab(ToQString(categories[static_cast<std::size_t>(i)].name));
        pages_->addWidget(BuildPage(i));
    }
    layout->addWidget(pages_);

    connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);
    connect(tabs_, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
        // QTabBar reports -1 for a double click beside the tabs, so only a double click on a tab
        // folds or unfolds the panels.
        if (index >= 0) SetFolded(!folded_);
    });

    // Key tip of the application button: Alt+F opens its menu. The look menu's key tip "S"
    // gets no Alt shortcut, which would take Alt+S from the views' own mnemonics.
    auto* appKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F), this);
    appKey->setContext(Qt::WindowShortcut);
    connect(appKey, &QShortcut::activated, appButton_, &QToolButton::showMenu);

    // Runs after every child exists: the filter is installed only on the objects present now.
    FilterChildren(this);
    ApplyColors(ColorsOf(LookStyle::Office2007Blue));
}

void CQorRibbonBar::BuildApplicationMenu() {
    appMenu_ = new QMenu(ToQString(kApplicationMenuName), this);
    appMenu_->setObjectName(QStringLiteral("RibbonAppMenu"));
    // These keys are used only to build the text shown beside three entries.
    const std::map<int, QKeySequence> keys = {{IDM_NEW, QKeySequence(Qt::CTRL | Qt::Key_N)},
                                              {IDM_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
                                              {IDM_SAVE, QKeySequence(Qt::CTRL | Qt::Key_S)}};
    auto add = [this, &keys](int id) {
        QAction* a = appMenu_->addAction(Label(id));
        a->setData(id);
        // The key is shown beside the entry, as text only: the main window owns the
        // shortcut, and a second owner would make the key ambiguous (and dead) whenever
        // the 文件 button has focus.
        if (auto it = keys.find(id); it != keys.end())
            a->setText(Label(id) + QLatin1Char('\t') + it->second.toString(QKeySequence::NativeText));
        connect(a, &QAction::triggered, this, [this, id] { Q_EMIT commandTriggered(id); });
        appActions_[id] = a;
    };
    // The listed commands come first, then a separator, then exit at the bottom.
    for (int id : ApplicationMenuCommands()) add(id);
    appMenu_->addSeparator();
    add(ID_APP_EXIT);
}

// The button is stored in buttons_ under its command id, so a second button with the same id would
// replace the first in the map, and ButtonFor would return only the later one.
QToolButton* CQorRibbonBar::MakeButton(int commandId, bool large, QWidget* parent) {
    auto* b = new QToolButton(parent);
    const QString label = Label(commandId);
    b->setText(label);
    b->setToolTip(label);
    b->setAutoRaise(true);
    // The command id is also kept as a property, so the id can be read back from the widget
    // itself.
    b->setProperty("commandId", commandId);
    b->setFocusPolicy(Qt::NoFocus);
    if (large) {
        b->setIcon(ButtonIcon(label, 32));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumWidth(64);
    } else {
        b->setIcon(ButtonIcon(label, 16));
        b->setIconSize(QSize(16, 16));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Small buttons stretch to the width of their column, so the buttons in one column line
        // up.
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    connect(b, &QToolButton::clicked, this, [this, commandId] { Q_EMIT commandTriggered(commandId); });
    buttons_[commandId] = b;
    return b;
}

// lookButton_, lookMenu_ and lookGroup_ hold only the most recent look button, so the layout is
// expected to contain at most one LookMenu item.
QToolButton* CQorRibbonBar::MakeLookButton(QWidget* parent) {
    lookButton_ = new QToolButton(parent);
    const QString label = ToQString(kLookMenuLabel);
    lookButton_->setText(label);
    lookButton_->setToolTip(label);
    lookButton_->setAutoRaise(true);
    lookButton_->setFocusPolicy(Qt::NoFocus);
    lookButton_->setIcon(ButtonIcon(label, 16));
    lookButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    lookButton_->setPopupMode(QToolButton::InstantPopup);
    // The key tip is stored only as a property; no shortcut is bound to it.
    lookButton_->setProperty("keyTip", QString(QChar(kLookMenuKeyTip)));
    lookButton_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lookMenu_ = new QMenu(label, lookButton_);
    lookGroup_ = new QActionGroup(lookMenu_);
    // ExclusiveOptional keeps at most one look checked but lets the checked one be cleared, which
    // is why CheckedLook can return 0.
    lookGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const LookMenuItem& item : LookMenuItems()) {
        QAction* a = lookMenu_->addAction(ToQString(item.label));
        a->setCheckable(true);
        a->setData(item.id);
        a->setToolTip(ToQString(item.label));
        lookGroup_->addAction(a);
        const int id = item.id;
        connect(a, &QAction::triggered, this, [this, id] { Q_EMIT lookTriggered(id); });
        lookActions_[id] = a;
    }
    lookButton_->setMenu(lookMenu_);
    return lookButton_;
}

QWidget* CQorRibbonBar::BuildPage(int categoryIndex) {
    const RibbonCategory& category = RibbonCategories()[static_cast<std::size_t>(categoryIndex)];
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("RibbonPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(4, 3, 4, 3);
    row->setSpacing(4);
    for (const RibbonPanel& panel : category.panels) {
        auto* frame = new QFrame(page);
        frame->setObjectName(QStringLiteral("RibbonPanel"));
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(4, 2, 4, 1);
        column->setSpacing(1);
        auto* body = new QHBoxLayout;
        body->setSpacing(2);
        // A panel is drawn with large buttons only when it has one or two items and all of them
        // are buttons. For example, "年级" with two buttons is large, while "科目限制", with six items
        // including a separator, is small.
        const bool large = panel.items.size() <= 2 &&
                           std::all_of(panel.items.begin(), panel.items.end(),
                                       [](const RibbonItem& i) { return i.kind == RibbonItemKind::Button; });
        if (large) {
            for (const RibbonItem& item : panel.items) body->addWidget(MakeButton(item.id, true, frame));
        } else {
            // Small buttons in columns of three; a separator starts a new column after a line.
            QVBoxLayout* col = nullptr;
            int inColumn = 0;
            for (const RibbonItem& item : panel.items) {
                if (item.kind == RibbonItemKind::Separator) {
                    if (col) col->addStretch(1);
                    auto* line = new QFrame(frame);
                    line->setObjectName(QStringLiteral("RibbonSeparator"));
                    line->setFrameShape(QFrame::VLine);
                    line->setFrameShadow(QFrame::Sunken);
                    body->addWidget(line);
                    col = nullptr;
                    continue;
                }
                // A new column starts when there is none yet or the current one already holds
                // three buttons. Four buttons in a row therefore make columns of 3 and 1. In
                // "科目限制", the separator closes a two-button column, and the last three buttons
                // fill a new one.
                if (!col || inColumn == kSmallRows) {
                    if (col) col->addStretch(1);
                    col = new QVBoxLayout;
                    col->setSpacing(0);
                    body->addLayout(col);
                    inColumn = 0;
                }
                QToolButton* b = item.kind == RibbonItemKind::LookMenu ? MakeLookButton(frame)
                                                                       : MakeButton(item.id, false, frame);
                col->addWidget(b);
                ++inColumn;
            }
            // The trailing stretch pushes a short column's buttons to the top instead of spreading
            // them out.
            if (col) col->addStretch(1);
        }
        column->addLayout(body, 1);
        auto* caption = new QLabel(ToQString(panel.name), frame);
        caption->setObjectName(QStringLiteral("RibbonPanelCaption"));
        caption->setAlignment(Qt::AlignCenter);
        column->addWidget(caption);
        row->addWidget(frame);
    }
    // The stretch keeps the panels packed at the left of the page.
    row->addStretch(1);
    return page;
}

QStringList CQorRibbonBar::CategoryTitles() const {
    QStringList titles;
    for (int i = 0; i < tabs_->count(); ++i) titles << tabs_->tabText(i);
    return titles;
}

int CQorRibbonBar::CurrentCategory() const { return tabs_->currentIndex(); }

void CQorRibbonBar::SetCurrentCategory(int index) { tabs_->setCurrentIndex(index); }

QToolButton* CQorRibbonBar::ButtonFor(int commandId) const {
    auto it = buttons_.find(commandId);
    return it == buttons_.end() ? nullptr : it->second;
}

QAction* CQorRibbonBar::ApplicationMenuAction(int commandId) const {
    auto it = appActions_.find(commandId);
    return it == appActions_.end() ? nullptr : it->second;
}

QAction* CQorRibbonBar::LookAction(int lookId) const {
    auto it = lookActions_.find(lookId);
    return it == lookActions_.end() ? nullptr : it->second;
}

void CQorRibbonBar::SetCheckedLook(int lookId) {
    // Every action is set explicitly, so an unknown id leaves all of them unchecked.
    for (auto& [id, action] : lookActions_) action->setChecked(id == lookId);
}

int CQorRibbonBar::CheckedLook() const {
    for (const auto& [id, action] : lookActions_)
        if (action->isChecked()) return id;
    // The search walks the map in ascending id order; with the exclusive group, at most one action
    // can match.
    return 0;
}

void CQorRibbonBar::SetFolded(bool folded) {
    // Setting the same state again does nothing and emits no foldChanged.
    if (folded == folded_) return;
    folded_ = folded;
    pages_->setVisible(!folded);
    // Hiding the pages changes the size hint, and updateGeometry makes the parent layout ask for
    // it again.
    updateGeometry();
    Q_EMIT foldChanged(folded);
}

void CQorRibbonBar::SetWindows7Look(bool on) {
    // Both this setter and ApplyColors rebuild the whole style sheet, so the look flag and the
    // colours can be set in either order.
    windows7_ = on;
    RestyleApplicationButton();
}

void CQorRibbonBar::ApplyColors(const LookColors& c) {
    colors_ = c;
    RestyleApplicationButton();
}

void CQorRibbonBar::RestyleApplicationButton() {
    const LookColors& c = colors_;
    // Office 2007: a filled round application button; Windows 7: a "文件" tab.
    const QString appButton =
        windows7_ ? QStringLiteral("QToolButton#RibbonAppButton { background: %1; color: %2; border: 1px solid %3;"
                                   " border-bottom: none; border-top-left-radius: 3px; border-top-right-radius: 3px;"
                                   " padding: 3px 14px; }"
                                   "QToolButton#RibbonAppButton::menu-indicator { image: none; }")
                        .arg(Hex(c.appButton), Hex(c.appButtonText), Hex(c.panelBorder))
                  : QStringLiteral("QToolButton#RibbonAppButton { background: qradialgradient(cx:0.5, cy:0.4, radius:0.7,"
                                   " fx:0.5, fy:0.3, stop:0 %4, stop:1 %1); color: %2; border: 1px solid %3;"
                                   " border-radius: 11px; padding: 3px 10px; font-weight: bold; }"
                                   "QToolButton#RibbonAppButton::menu-indicator { image: none; }")
                        .arg(Hex(c.appButton), Hex(c.appButtonText), Hex(c.panelBorder), Hex(c.activeTab));
    // The application-button part has its placeholders already filled, so the later arg call here
    // fills only %1 to %9 of the ribbon part.
    const QString sheet =
        QStringLiteral(
            "CQorRibbonBar { background: %1; }"
            "QTabBar#RibbonTabs::tab { background: transparent; color: %8; padding: 4px 12px; border: 1px solid transparent;"
            " border-bottom: none; }"
            "QTabBar#RibbonTabs::tab:selected { background: %7; color: %9; border-color: %4; border-top-left-radius: 3px;"
            " border-top-right-radius: 3px; }"
            "QWidget#RibbonPage { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %2, stop:1 %3);"
            " border-top: 1px solid %4; }"
            "QFrame#RibbonPanel { border: 1px solid %4; border-radius: 3px; background: transparent; }"
            "QLabel#RibbonPanelCaption { color: %5; border: none; background: transparent; }"
            "QFrame#RibbonPanel QToolButton { color: %6; border: none; padding: 2px; }"
            "QFrame#RibbonPanel QToolButton:hover { background: %7; border: 1px solid %4; border-radius: 2px; }") +
        appButton;
    // Tab labels stand on the ribbon's own background: where the look's text colour does
    // not read there (dark on dark grey), they take the contrasting one.
    // Panel captions and buttons stand on the page gradient, read against its darker end.
    const std::uint32_t page = ContrastRatio(c.pageTop, 0xFFFFFF) < ContrastRatio(c.pageBottom, 0xFFFFFF) ? c.pageBottom
                                                                                                        : c.pageTop;
    // In order, the placeholders are: %5 for the panel captions and %6 for the button text, both
    // made readable on the darker page end; %8 for the tab text on the ribbon background; and %9
    // for the selected tab's text on the active-tab colour.
    setStyleSheet(sheet.arg(Hex(c.ribbonBack), Hex(c.pageTop), Hex(c.pageBottom), Hex(c.panelBorder),
                            Hex(ReadableOn(page, c.panelCaption)), Hex(ReadableOn(page, c.text)), Hex(c.activeTab),
                            Hex(ReadableOn(c.ribbonBack, c.text)), Hex(ReadableOn(c.activeTab, c.text))));
}

// Recurses only into widgets, so non-widget children such as layouts and actions get no filter.
void CQorRibbonBar::FilterChildren(QObject* root) {
    root->installEventFilter(this);
    for (QObject* child : root->children())
        if (child->isWidgetType()) FilterChildren(child);
}

bool CQorRibbonBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // Returning true stops the event, so no child ever shows its own context menu.
    case QEvent::ContextMenu: return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Right-button presses and double clicks are dropped, so they never reach the buttons or
        // tabs; releases and other buttons pass on.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}
