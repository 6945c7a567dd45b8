#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "platform/qt/workbook_qt.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_dir.h"

namespace {

// Runs `f` on the save dialog once it is shown.
void OnDialog(std::function<void(QFileDialog*)> f) {
    QTimer::singleShot(0, [f] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        f(dialog);
    });
}

}  // namespace

TEST(WorkbookQt, SaveDialogIsSetUpForTheExport) {
    // The file dialog keeps its state in the user's settings: keep them out of $HOME.
    static TempDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings.path().string()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings.path().string()));
    TempDir dir;
    SaveDialogTargetChooser chooser(nullptr, QString::fromStdString(dir.path().string()));
    OnDialog([&](QFileDialog* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("另存为"));
        EXPECT_EQ(d->labelText(QFileDialog::Accept), QStringLiteral("保存"));
        EXPECT_EQ(d->labelText(QFileDialog::LookIn), QStringLiteral("保存位置  "));
        EXPECT_EQ(d->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d->defaultSuffix(), QStringLiteral("xlsx"));
        EXPECT_EQ(d->nameFilters(), QStringList{QStringLiteral("*.xlsx")});
        EXPECT_TRUE(d->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(d->testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(std::filesystem::path(d->directory().absolutePath().toStdString()), dir.path());
        d->reject();
    });
    EXPECT_FALSE(chooser.chooseTarget("课程表.xlsx"));

    OnDialog([](QFileDialog* d) { QMetaObject::invokeMethod(d, "accept"); });
    EXPECT_EQ(chooser.chooseTarget("课程表.xlsx"), (dir / "课程表.xlsx").string());
}

TEST(WorkbookQt, ExportFolderVariableSavesWithoutDialog) {
    TempDir dir;
    setenv(kExportDirVariable, dir.path().c_str(), 1);
    Workbook wb = Workbook::create();
    wb.setText(1, 1, "x");
    EXPECT_EQ(ShowWorkbookToUser(wb, "总课表.xlsx", nullptr), ShowOutcome::Opened);
    EXPECT_EQ(ShowWorkbookToUser(wb, "总课表.xlsx", nullptr), ShowOutcome::Opened);
    unsetenv(kExportDirVariable);
    EXPECT_TRUE(std::filesystem::exists(dir / "总课表.xlsx"));
    EXPECT_TRUE(std::filesystem::exists(dir / "总课表 (2).xlsx"));
}
