#pragma once
#include <QString>

#include "platform/workbook/workbook_show.h"

class QWidget;

// A non-native save dialog ("另存为") for an exported file: a name filter ("*.xlsx" for
// workbooks), a default suffix ("xlsx"), overwrite confirmation, starting in the export
// folder (the user's documents folder unless one is given).
class SaveDialogTargetChooser : public WorkbookTargetChooser {
public:
    explicit SaveDialogTargetChooser(QWidget* parent, QString startFolder = {},
                                     QString nameFilter = QStringLiteral("*.xlsx"),
                                     QString defaultSuffix = QStringLiteral("xlsx"));
    std::optional<std::string> chooseTarget(const std::string& defaultName) override;

private:
    QWidget* parent_;
    QString startFolder_;
    QString nameFilter_;
    QString defaultSuffix_;
};

// Opens a file with the desktop's default program.
class DesktopOpener : public WorkbookOpener {
public:
    bool open(const std::string& path) override;
};

// The program's hand-over of an export: the save dialog and the desktop opener, or,
// with QH_EXPORT_DIR set, that folder and no opening.
ShowOutcome ShowWorkbookToUser(const Workbook& workbook, const std::string& defaultName, QWidget* parent);
