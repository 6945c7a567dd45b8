#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/qt/course_file_dlg.h"
#include "platform/qt/workbook_qt.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"
#include "support/file_bytes.h"
#include "support/qt/file_list_rows.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What a save dialog showed when it ran.
struct Seen {
    QString title, accept;
    QStringList filters;
    QString suffix;
    bool confirmsOverwrite = false;
    fs::path folder;
    QStringList selected;
    std::vector<FileListRow> rows;
    bool columnsWhole = false;
};

// Answers every file dialog with `answer` and notes what it showed, its list as the user
// reads it once the folder is loaded with `count` entries.
void Record(Seen& seen, int count, std::optional<std::string> answer) {
    CCourseFileDlg::SetSeam([&seen, count, answer](QFileDialog& d) {
        seen = Seen{};
        seen.title = d.windowTitle();
        seen.accept = d.labelText(QFileDialog::Accept);
        seen.filters = d.nameFilters();
        seen.suffix = d.defaultSuffix();
        seen.confirmsOverwrite = !d.testOption(QFileDialog::DontConfirmOverwrite);
        seen.folder = d.directory().absolutePath().toStdString();
        seen.selected = d.selectedFiles();
        d.show();
        seen.rows = ShownFileList(d, count);
        seen.columnsWhole = FileListColumnsShowWhole(d);
        d.hide();
        return answer;
    });
}

class WorkbookQt : public ::testing::Test {
protected:
    void TearDown() override { CCourseFileDlg::SetSeam(nullptr); }
};

// The save dialogs of an export and of a PDF printed in place of paper are the program's
// file dialog: its Chinese file list, whole columns and the file kind's filter. They start
// in the open timetable's folder, then in the folder saved into last, also after a restart,
// until that folder is gone.
TEST_F(WorkbookQt, SaveDialogsListFilesInChineseWhereTheUserSavedLast) {
    TempDir dir;
    const fs::path school = dir / "课表", other = dir / "导出";
    fs::create_directories(school / "资料");
    fs::create_directories(other);
    for (const fs::path& file : {school / "2025秋.qh", school / "总课表.xlsx", other / "合并打印代课通知.pdf"}) {
        WriteFileBytes(file, std::string(2048, 'x'));
        QFile f(QString::fromStdString(file.string()));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2025, 12, 13), QTime(14, 5)), QFileDevice::FileModificationTime));
    }
    const SettingsStore settings(dir / "settings.ini");
    settings.SetCourseFilePath((school / "2025秋.qh").string());
    // Each entry of a list: its type, and the size and date of a file, all whole.
    const auto expectRows = [](const Seen& seen, std::vector<std::pair<const char*, const char*>> want) {
        ASSERT_EQ(seen.rows.size(), want.size());
        for (const auto& [name, type] : want) {
            SCOPED_TRACE(name);
            const auto row = std::find_if(seen.rows.begin(), seen.rows.end(),
                                          [&](const FileListRow& r) { return r.name == QString::fromUtf8(name); });
            ASSERT_NE(row, seen.rows.end());
            EXPECT_EQ(row->type, QString::fromUtf8(type));
            if (row->type != QStringLiteral("文件夹")) {
                EXPECT_EQ(row->size, QStringLiteral("2 KB"));
                EXPECT_EQ(row->date, QStringLiteral("2025-12-13 14:05"));
            }
            EXPECT_TRUE(row->whole);
        }
        EXPECT_TRUE(seen.columnsWhole);
    };

    Seen seen;
    Record(seen, 2, (other / "课程表.xlsx").string());
    EXPECT_EQ(SaveDialogTargetChooser(nullptr, kXlsxFilter, kXlsxDefaultExt, settings).chooseTarget("课程表.xlsx"),
              (other / "课程表.xlsx").string());
    EXPECT_EQ(seen.title, QStringLiteral("另存为"));
    EXPECT_EQ(seen.accept, QStringLiteral("保存"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("Excel文件(*.xlsx)")});
    EXPECT_EQ(seen.suffix, QStringLiteral("xlsx"));
    EXPECT_TRUE(seen.confirmsOverwrite);
    EXPECT_EQ(seen.folder, school);
    EXPECT_EQ(seen.selected, QStringList{QString::fromStdString((school / "课程表.xlsx").string())});
    expectRows(seen, {{"总课表.xlsx", "Excel 工作簿"}, {"资料", "文件夹"}});
    EXPECT_EQ(settings.LastExportImportFolder(), other.string());

    // The PDF's dialog, as after a restart: the folder saved into last; a cancel keeps it.
    Record(seen, 1, std::nullopt);
    EXPECT_FALSE(SaveDialogTargetChooser(nullptr, kPdfFilter, kPdfDefaultExt, SettingsStore(dir / "settings.ini"))
                     .chooseTarget("合并打印代课通知.pdf"));
    EXPECT_EQ(seen.filters, QStringList{QStringLiteral("PDF文件(*.pdf)")});
    EXPECT_EQ(seen.suffix, QStringLiteral("pdf"));
    EXPECT_EQ(seen.folder, other);
    expectRows(seen, {{"合并打印代课通知.pdf", "PDF 文件"}});
    EXPECT_EQ(settings.LastExportImportFolder(), other.string());

    // That folder gone: the timetable's again.
    fs::remove_all(other);
    Record(seen, 2, std::nullopt);
    SaveDialogTargetChooser(nullptr, kXlsxFilter, kXlsxDefaultExt, settings).chooseTarget("课程表.xlsx");
    EXPECT_EQ(seen.folder, school);
}

// An import's open dialog starts in the open timetable's folder, then where the last import
// or export chose its file, also after a restart, until that folder is gone; an export then
// starts where the import was read from.
TEST_F(WorkbookQt, ImportDialogsStartWhereTheTimetableIsThenWhereTheLastFileWasChosen) {
    TempDir dir;
    const fs::path school = dir / "课表", other = dir / "同事";
    fs::create_directories(school);
    fs::create_directories(other);
    WriteFileBytes(school / "总课表.xlsx", "x");
    WriteFileBytes(other / "教师信息.xlsx", "x");
    const SettingsStore settings(dir / "settings.ini");
    settings.SetCourseFilePath((school / "2025秋.qh").string());
    const auto run = [&](const SettingsStore& with) {
        CCourseFileDlg dlg(true, kXlsxDefaultExt, "教师信息.xlsx", kWorkbookImportFilterWithAll);
        return RunImportDialog(dlg, with) ? std::optional<std::string>(dlg.GetPathName()) : std::nullopt;
    };

    Seen seen;
    Record(seen, 1, (other / "教师信息.xlsx").string());
    EXPECT_EQ(run(settings), (other / "教师信息.xlsx").string());
    EXPECT_EQ(seen.folder, school);
    ASSERT_EQ(seen.rows.size(), 1u);
    EXPECT_EQ(seen.rows[0].name, QStringLiteral("总课表.xlsx"));
    EXPECT_EQ(settings.LastExportImportFolder(), other.string());

    // As after a restart: the folder read from last; a cancel keeps it, for an export too.
    Record(seen, 1, std::nullopt);
    EXPECT_EQ(run(SettingsStore(dir / "settings.ini")), std::nullopt);
    EXPECT_EQ(seen.folder, other);
    ASSERT_EQ(seen.rows.size(), 1u);
    EXPECT_EQ(seen.rows[0].name, QStringLiteral("教师信息.xlsx"));
    SaveDialogTargetChooser(nullptr, kXlsxFilter, kXlsxDefaultExt, settings).chooseTarget("课程表.xlsx");
    EXPECT_EQ(seen.folder, other);
    EXPECT_EQ(settings.LastExportImportFolder(), other.string());

    fs::remove_all(other);
    Record(seen, 1, std::nullopt);
    run(settings);
    EXPECT_EQ(seen.folder, school);
}

// An import's open dialog lists both kinds of workbook under one filter, and other files
// only under all files.
TEST_F(WorkbookQt, ImportDialogListsXlsxAndXlsWorkbooks) {
    TempDir dir;
    fs::create_directories(dir / "资料");
    for (const char* name : {"教师信息.xlsx", "教师信息.xls", "教师信息.csv"}) WriteFileBytes(dir / name, "x");
    Seen seen;
    Record(seen, 3, std::nullopt);
    CCourseFileDlg dlg(true, kXlsxDefaultExt, "教师信息.xlsx", kWorkbookImportFilterWithAll);
    dlg.m_strInitialDir = dir.path().string();
    EXPECT_EQ(dlg.DoModal(), CCourseFileDlg::Cancel);
    EXPECT_EQ(seen.filters, (QStringList{QStringLiteral("Excel文件(*.xlsx *.xls)"), QStringLiteral("所有文件(*.*)")}));
    ASSERT_EQ(seen.rows.size(), 3u);
    for (const FileListRow& row : seen.rows)
        EXPECT_EQ(row.type, row.name == QStringLiteral("资料") ? QStringLiteral("文件夹") : QStringLiteral("Excel 工作簿"))
            << row.name.toStdString();
}

TEST_F(WorkbookQt, ExportFolderVariableSavesWithoutDialog) {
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

}  // namespace
