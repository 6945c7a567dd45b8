/*
 * Runs each dialog through the runner last given to SetModalRunner, kept in a function-local
 * static, or else through QDialog::exec.
 */
#include "controls/modal.h"

#include <QDialog>

#include <utility>

namespace {
std::function<int(QDialog&)>& Runner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
    const auto& runner = Runner();
    return runner ? runner(dialog) : dialog.exec();
}

void SetModalRunner(std::function<int(QDialog&)> runner) { Runner() = std::move(runner); }
