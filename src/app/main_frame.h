#pragma once
#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <vector>

#include "app/file_commands.h"
#include "app/looks.h"
#include "app/mdi_background.h"
#include "platform/host.h"
#include "platform/settings.h"

class CChildFrame;
class CQorMdiArea;
class CQorRibbonBar;
struct CommandInfo;

// The main window: the ribbon on top and the tabbed child windows below. Every command
// arrives here and goes to its view, dialog or file command.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    explicit CMainFrame(SettingsStore settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CQorRibbonBar* Ribbon() const { return ribbon_; }
    CQorMdiArea* MdiArea() const { return mdi_; }

    // Runs a command of the ribbon, the application menu or an accelerator. Errors are
    // shown and the program goes on.
    void OnCommand(int commandId);

    // Applies a look (205-219) and keeps it in the settings.
    void OnSetTheme(int lookId);
    int ThemeId() const { return themeId_; }
    const Look& CurrentLook() const { return look_; }

    // Shows `frame` as a child window registered for update hints, and fills its view.
    void AddChildFrame(CChildFrame* frame);

    // Child windows in creation order, without those that are closing.
    std::vector<CChildFrame*> ChildFrames() const;
    // Child window titled `title`, or nullptr.
    CChildFrame* FindChildFrame(const QString& title) const;

    // Delivers an update hint to every view but the sender's, in creation order; a view that
    // fails keeps it from no other, and the first failure is thrown once all have it.
    void UpdateAllViews(int hint, ViewHandle sender, void* hintObject);
    // Closes every child window.
    void CloseDocumentViews();
    // Repaints the background behind the child windows.
    void InvalidateBackground();
    // "窗口(&W)...": the list of the open windows.
    void ShowWindowsDialog();

    CFileCommands& FileCommands() { return fileCommands_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Init();
    void OpenView(const CommandInfo& command);
    void RunDialog(const CommandInfo& command);
    void RunFileCommand(int commandId);

    SettingsStore settings_;
    CFileCommands fileCommands_;
    CQorRibbonBar* ribbon_ = nullptr;
    CQorMdiArea* mdi_ = nullptr;
    std::vector<QPointer<CChildFrame>> frames_;
    LookSelector lookSelector_;
    Look look_{};
    int themeId_ = kDefaultLookId;
};
