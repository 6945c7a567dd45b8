#pragma once
#include <QWidget>

#include <map>

#include "app/looks.h"

class QActionGroup;
class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QAction;

// The program's ribbon: the application button with the "文件" menu, a tab row of the
// categories and, below it, the panels of the current category. A double click on a tab
// folds or unfolds the panels. It shows no context menu.
class CQorRibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit CQorRibbonBar(QWidget* parent = nullptr);

    QStringList CategoryTitles() const;
    int CurrentCategory() const;
    void SetCurrentCategory(int index);
    QTabBar* CategoryBar() const { return tabs_; }

    // The button of a command on the panels, or nullptr.
    QToolButton* ButtonFor(int commandId) const;
    QToolButton* ApplicationButton() const { return appButton_; }
    QMenu* ApplicationMenu() const { return appMenu_; }
    QAction* ApplicationMenuAction(int commandId) const;
    QToolButton* LookButton() const { return lookButton_; }
    QMenu* LookMenu() const { return lookMenu_; }
    QAction* LookAction(int lookId) const;
    // Puts the radio mark on the item of `lookId`; an id without an item marks none.
    void SetCheckedLook(int lookId);
    // The marked item's id, 0 when none is marked.
    int CheckedLook() const;

    bool IsFolded() const { return folded_; }
    void SetFolded(bool folded);

    // Windows 7 look: the application button is drawn as a "文件" tab.
    void SetWindows7Look(bool on);
    bool IsWindows7Look() const { return windows7_; }
    void ApplyColors(const LookColors& colors);

Q_SIGNALS:
    void commandTriggered(int commandId);
    void lookTriggered(int lookId);
    void foldChanged(bool folded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildApplicationMenu();
    QWidget* BuildPage(int categoryIndex);
    QToolButton* MakeButton(int commandId, bool large, QWidget* parent);
    QToolButton* MakeLookButton(QWidget* parent);
    void FilterChildren(QObject* root);
    void RestyleApplicationButton();

    QToolButton* appButton_ = nullptr;
    QMenu* appMenu_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QToolButton* lookButton_ = nullptr;
    QMenu* lookMenu_ = nullptr;
    QActionGroup* lookGroup_ = nullptr;
    std::map<int, QToolButton*> buttons_;
    std::map<int, QAction*> appActions_;
    std::map<int, QAction*> lookActions_;
    bool folded_ = false;
    bool windows7_ = false;
    LookColors colors_{};
};
