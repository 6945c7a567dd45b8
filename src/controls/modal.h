#pragma once
#include <functional>

class QDialog;

// Runs a dialog modally. Tests replace the runner so that no modal loop starts.
int RunModal(QDialog& dialog);
// nullptr restores QDialog::exec.
void SetModalRunner(std::function<int(QDialog&)> runner);
