#pragma once
#include <QDateTime>
#include <QImage>
#include <QMdiArea>

#include <functional>

#include "app/looks.h"
#include "app/mdi_background.h"

class CQorLinkCtrl;
class CQorShellButton;
class QMenu;
class QTabBar;
class QToolButton;

// The main window's centre: child windows as tabs over a painted background that names
// the open timetable, with the maker's contact block at the lower right and, at the right
// end of the tab row, a button listing the open windows.
class CQorMdiArea : public QMdiArea {
    Q_OBJECT
public:
    explicit CQorMdiArea(QWidget* parent = nullptr);

    // The theme colours and picture (the default theme until set).
    void SetThemeSource(std::function<BackgroundTheme()> source);

    // The texts and boxes of the last paint.
    const BgTexts& PaintedTexts() const { return texts_; }
    const BgTextLayout& PaintedLayout() const { return layout_; }
    bool PaintedPicture() const { return paintedPicture_; }
    int PaintCount() const { return paintCount_; }

    QFont BackgroundFont() const;
    CQorShellButton* ContactButton() const { return contactButton_; }
    CQorLinkCtrl* ContactLink() const { return contactLink_; }
    QToolButton* WindowListButton() const { return windowButton_; }
    QMenu* WindowListMenu() const { return windowMenu_; }
    QTabBar* TabBar() const;

    void ApplyColors(const LookColors& colors);

Q_SIGNALS:
    // "窗口(&W)..." was picked in the window list.
    void windowsDialogRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QImage* Picture(const BackgroundTheme& theme);
    void PlaceContactBlock(const BgRect& client);
    void PlaceWindowButton();
    void FillWindowMenu();

    std::function<BackgroundTheme()> themeSource_;
    QString cachedPath_;
    QDateTime cachedTime_;
    qint64 cachedSize_ = -1;
    QImage cachedPicture_;
    BgTexts texts_;
    BgTextLayout layout_;
    bool paintedPicture_ = false;
    int paintCount_ = 0;
    CQorShellButton* contactButton_ = nullptr;
    CQorLinkCtrl* contactLink_ = nullptr;
    QToolButton* windowButton_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    bool placingTabBar_ = false;
    QString tabSheet_;
};
