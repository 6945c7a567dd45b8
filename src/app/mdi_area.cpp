/*
 * Paints the area behind the tabbed child windows and keeps two widgets placed in it. Each paint
 * asks the theme source for the colour settings and draws a cached picture or a two-part gradient.
 * It then moves the contact block into place and draws the open timetable's name and path. A
 * button with a window menu sits at the right end of the tab row, and an event filter on the tab
 * bar moves it as the bar changes.
 */
#include "app/mdi_area.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include "app/about_dlg.h"
#include "app/shell_document.h"
#include "controls/qor_button.h"
#include "controls/qor_small_controls.h"
#include "platform/globals.h"
#include "platform/qt/qt_text.h"

namespace {

// Reads the low byte as red and the high byte as blue: 0x0000FF gives pure red.
QColor FromColorref(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Six lower-case hex digits, padded with zeros, in the #RRGGBB form of style sheets: 0x00FF00
// gives "#00ff00".
QString Hex(std::uint32_t rgb) { return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')); }

QRect ToQRect(const BgRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Width in pixels of the window-list button at the right end of the tab row.
constexpr int kWindowButtonWidth = 22;

}  // namespace

CQorMdiArea::CQorMdiArea(QWidget* parent) : QMdiArea(parent) {
    setViewMode(QMdiArea::TabbedView);
    setTabsClosable(true);
    setTabsMovable(true);
    setDocumentMode(true);
    setTabPosition(QTabWidget::North);
    setActivationOrder(QMdiArea::CreationOrder);

    // The contact block opens its target through the desktop opener.
    const QString target = QString::fromUtf8(kContact.target);
    contactButton_ = new CQorShellButton(QString::fromUtf8(kContact.buttonText), target, viewport());
    contactButton_->setObjectName(QStringLiteral("ContactButton"));
    contactLink_ = new CQorLinkCtrl(viewport());
    contactLink_->setObjectName(QStringLiteral("ContactLink"));
    contactLink_->SetText(QString::fromUtf8(kContact.linkText));
    contactLink_->m_target = target;

    windowButton_ = new QToolButton(this);
    windowButton_->setObjectName(QStringLiteral("WindowListButton"));
    windowButton_->setText(QStringLiteral("▾"));
    windowButton_->setToolTip(QStringLiteral("窗口(&W)...").remove(QLatin1Char('&')));
    windowButton_->setAutoRaise(true);
    windowButton_->setPopupMode(QToolButton::InstantPopup);
    // Hides the drop-down arrow so that only the ▾ text shows.
    windowButton_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    windowMenu_ = new QMenu(windowButton_);
    windowButton_->setMenu(windowMenu_);
    // The menu is rebuilt each time just before it shows, so it lists the windows as they are
    // then.
    connect(windowMenu_, &QMenu::aboutToShow, this, &CQorMdiArea::FillWindowMenu);
    windowButton_->hide();
    if (QTabBar* bar = TabBar()) bar->installEventFilter(this);
}

void CQorMdiArea::SetThemeSource(std::function<BackgroundTheme()> source) {
    themeSource_ = std::move(source);
    viewport()->update();
}

QTabBar* CQorMdiArea::TabBar() const { return findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly); }

QFont CQorMdiArea::BackgroundFont() const {
    QFont font;
    font.setFamilies({ToQString(kBackgroundFontFamily), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setWeight(QFont::Normal);
    // The height is the character cell (ascent + descent), not the em size.
    font.setPixelSize(kBackgroundFontCellHeight);
    // The cell's relation to the pixel size differs between fonts, so the size is measured and
    // scaled once. For a target of 16 and a measured cell of 20, 16*16/20 gives 12; max keeps the
    // size at 1 or more.
    const int cell = QFontMetrics(font).height();
    if (cell > 0 && cell != kBackgroundFontCellHeight)
        font.setPixelSize(std::max(1, kBackgroundFontCellHeight * kBackgroundFontCellHeight / cell));
    return font;
}

const QImage* CQorMdiArea::Picture(const BackgroundTheme& theme) {
    const std::filesystem::path path = BackgroundPicturePath(theme, g_strAppDir);
    const QString file = QString::fromStdString(path.string());
    const QFileInfo info(file);
    // With no file the cache is emptied, so a picture that comes back later is read anew.
    if (!info.isFile()) {
        cachedPath_.clear();
        cachedPicture_ = QImage();
        return nullptr;
    }
    // The file is read again only when its path, modification time or size changes, not at each
    // paint.
    if (file != cachedPath_ || info.lastModified() != cachedTime_ || info.size() != cachedSize_) {
        cachedPath_ = file;
        cachedTime_ = info.lastModified();
        cachedSize_ = info.size();
        cachedPicture_ = QImage();
        // The file is read as BMP whatever its extension. A failed read leaves a null image, so
        // nullptr is returned and the gradient is painted.
        cachedPicture_.load(file, "BMP");
    }
    return cachedPicture_.isNull() ? nullptr : &cachedPicture_;
}

void CQorMdiArea::paintEvent(QPaintEvent*) {
    ++paintCount_;
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    const BgRect client{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    const BackgroundTheme theme = themeSource_ ? themeSource_() : BackgroundTheme{};

    if (const QImage* picture = Picture(theme)) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(area, *picture);
        paintedPicture_ = true;
    } else {
        paintedPicture_ = false;
        // The gradient runs from top to middle above g.split and from middle to bottom below it,
        // filled as two rectangles.
        const BgGradient g = BackgroundGradient(client, theme);
        QLinearGradient upper(0, client.top, 0, g.split);
        upper.setColorAt(0, FromColorref(g.top));
        upper.setColorAt(1, FromColorref(g.middle));
        p.fillRect(QRect(client.left, client.top, client.Width(), g.split - client.top), upper);
        QLinearGradient lower(0, g.split, 0, client.bottom);
        lower.setColorAt(0, FromColorref(g.middle));
        lower.setColorAt(1, FromColorref(g.bottom));
        p.fillRect(QRect(client.left, g.split, client.Width(), client.bottom - g.split), lower);
    }

    PlaceContactBlock(client);

    const TimetableStatus doc = CurrentTimetable();
    texts_ = BackgroundTexts(doc.courseName, doc.filePath);
    const QString course = ToQString(texts_.course);
    const QString location = ToQString(texts_.location);
    p.setFont(BackgroundFont());
    p.setPen(FromColorref(kBackgroundTextColor));
    const QFontMetrics fm = p.fontMetrics();
    layout_ = LayoutBackgroundTexts(client, fm.horizontalAdvance(course), fm.height(), fm.horizontalAdvance(location),
                                    fm.height());
    p.drawText(ToQRect(layout_.location), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, location);
    p.drawText(ToQRect(layout_.course), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, course);
}

void CQorMdiArea::PlaceContactBlock(const BgRect& client) {
    const QRect link = ToQRect(ContactBlockRect(client));
    // Geometry is set only when it differs, so a paint that finds both widgets in place moves
    // nothing.
    if (contactLink_->geometry() != link) contactLink_->setGeometry(link);
    // The button sits above the link, ending two pixels clear of it: a link at top 500 and 20 high
    // gives a button from 474, 24 high, covering rows 474 to 497.
    const QRect button(link.left(), link.top() - link.height() - 6, link.width(), link.height() + 4);
    if (contactButton_->geometry() != button) contactButton_->setGeometry(button);
}

void CQorMdiArea::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    viewport()->update();
    PlaceWindowButton();
}

void CQorMdiArea::PlaceWindowButton() {
    QTabBar* bar = TabBar();
    if (!bar || !bar->isVisible()) {
        windowButton_->hide();
        return;
    }
    // The tab row ends where the button begins.
    const int right = width() - frameWidth();
    QRect g = bar->geometry();
    // Example: width 800 and frame 1 give right 799. The button then spans 777 to 798, and a bar
    // reaching 777 or beyond is cut to end at 776.
    if (g.right() >= right - kWindowButtonWidth) {
        // The flag makes eventFilter ignore the resize this setGeometry causes, which would
        // otherwise call back in here.
        placingTabBar_ = true;
        g.setRight(right - kWindowButtonWidth - 1);
        bar->setGeometry(g);
        placingTabBar_ = false;
    }
    windowButton_->setGeometry(right - kWindowButtonWidth, g.top(), kWindowButtonWidth, g.height());
    windowButton_->show();
    windowButton_->raise();
}

bool CQorMdiArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TabBar() && !placingTabBar_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Resize:
        case QEvent::Move: PlaceWindowButton(); break;
        default: break;
        }
    }
    return QMdiArea::eventFilter(watched, event);
}

void CQorMdiArea::FillWindowMenu() {
    windowMenu_->clear();
    const QMdiSubWindow* active = activeSubWindow();
    for (QMdiSubWindow* w : subWindowList(QMdiArea::CreationOrder)) {
        QAction* a = windowMenu_->addAction(w->windowTitle());
        a->setCheckable(true);
        a->setChecked(w == active);
        connect(a, &QAction::triggered, this, [this, w] { setActiveSubWindow(w); });
    }
    windowMenu_->addSeparator();
    QAction* all = windowMenu_->addAction(QStringLiteral("窗口(&W)..."));
    // The last entry asks the owner, through windowsDialogRequested, for the full window list.
    connect(all, &QAction::triggered, this, &CQorMdiArea::windowsDialogRequested);
}

void CQorMdiArea::ApplyColors(const LookColors& c) {
    // %1 to %5 are, in order, the colours of the tab row's background, a tab, the selected tab,
    // the text and the border; the sheet is kept in tabSheet_.
    tabSheet_ = QStringLiteral("QTabBar { background: %1; }"
                               "QTabBar::tab { background: %2; color: %4; padding: 3px 10px; border: 1px solid %5;"
                               " border-bottom: none; }"
                               "QTabBar::tab:selected { background: %3; }")
                    .arg(Hex(c.mdiTabBack), Hex(c.mdiTab), Hex(c.mdiActiveTab), Hex(c.mdiTabText),
                         Hex(c.panelBorder));
    if (QTabBar* bar = TabBar()) bar->setStyleSheet(tabSheet_);
    // The menu-indicator rule is repeated because setting a new sheet replaces the one from the
    // constructor.
    windowButton_->setStyleSheet(QStringLiteral("QToolButton { background: %1; color: %2; border: none; }"
                                                "QToolButton::menu-indicator { image: none; }")
                                     .arg(Hex(c.mdiTabBack), Hex(c.mdiTabText)));
}
