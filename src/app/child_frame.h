#pragma once
#include <QMdiSubWindow>

#include "controls/document_view.h"
#include "platform/host.h"

struct CommandInfo;

// The frame of every child window of the main window. It is deleted when closed, and
// draws nothing until it is shown, so that its view is built and filled unseen.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);
    ~CChildFrame() override;

    // The handle by which the document names this window's view as a hint's sender.
    ViewHandle ViewId() const { return widget(); }
    // Hands a hint to the view when it follows the document; other views ignore hints.
    void DeliverUpdate(ViewHandle sender, int hint, void* hintObject);
    void InitialUpdate();

Q_SIGNALS:
    // Emitted once, when the frame closes or is destroyed, whichever comes first.
    void leaving(CChildFrame* frame);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Leave();
    bool left_ = false;
};

// Stand-in body of a view that is not built yet: names its ribbon label and command id.
class CPlaceholderView : public QWidget {
    Q_OBJECT
public:
    explicit CPlaceholderView(const CommandInfo& command, QWidget* parent = nullptr);
    int CommandId() const { return commandId_; }

private:
    int commandId_;
};
