#pragma once
#include <QWidget>

#include <functional>
#include <memory>

class CChildFrame;
class QDialog;
struct CommandInfo;

// What a command makes. Each view or dialog replaces its own entry in
// command_factories.cpp; an empty entry makes a placeholder titled like the real thing.
struct ViewFactory {
    // The view on the main document (nullptr: a placeholder view).
    std::function<QWidget*()> makeView{};
    // The frame when the view needs its own frame behaviour (nullptr: a CChildFrame).
    std::function<CChildFrame*()> makeFrame{};
};

struct DialogFactory {
    // The modal dialog, owned by `parent` (nullptr: a placeholder dialog).
    std::function<std::unique_ptr<QDialog>(QWidget* parent)> makeDialog;
};

ViewFactory ViewFactoryFor(int commandId);
DialogFactory DialogFactoryFor(int commandId);

// The frame with the command's view in it, not yet shown.
CChildFrame* MakeChildFrame(const CommandInfo& command);
// The command's modal dialog, not yet run.
std::unique_ptr<QDialog> MakeCommandDialog(const CommandInfo& command, QWidget* parent);

// A small modal stand-in titled with the command's label.
std::unique_ptr<QDialog> MakePlaceholderDialog(const CommandInfo& command, QWidget* parent);
