#include "platform/qt/workbook_qt.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

SaveDialogTargetChooser::SaveDialogTargetChooser(QWidget* parent, QString startFolder, QString nameFilter,
                                                 QString defaultSuffix)
    : parent_(parent),
      startFolder_(std::move(startFolder)),
      nameFilter_(std::move(nameFilter)),
      defaultSuffix_(std::move(defaultSuffix)) {}

std::optional<std::string> SaveDialogTargetChooser::chooseTarget(const std::string& defaultName) {
    QString folder = startFolder_;
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty()) folder = QDir::homePath();

    QFileDialog dialog(parent_);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowTitle(QStringLiteral("另存为"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存位置  "));
    dialog.setNameFilter(nameFilter_);
    dialog.setDefaultSuffix(defaultSuffix_);
    dialog.setDirectory(folder);
    dialog.selectFile(QString::fromStdString(defaultName));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    return files.front().toStdString();
}

bool DesktopOpener::open(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

ShowOutcome ShowWorkbookToUser(const Workbook& workbook, const std::string& defaultName, QWidget* parent) {
    if (const auto folder = HeadlessExportFolder()) {
        FolderTargetChooser chooser(*folder);
        RecordingOpener opener;
        return showWorkbook(workbook, defaultName, chooser, opener);
    }
    SaveDialogTargetChooser chooser(parent);
    DesktopOpener opener;
    return showWorkbook(workbook, defaultName, chooser, opener);
}
