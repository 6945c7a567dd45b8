/*
 * Wraps QFileDialog as a modal open or save-as dialog with Chinese labels, turning a
 * pipe-separated filter and a default extension into Qt's forms. DoModal configures a non-native
 * dialog. If a process-wide seam has been set by SetSeam, the dialog is handed to it; otherwise
 * the dialog is run with exec. The chosen path is kept in path_ for the caller.
 */
#include "controls/course_file_dlg.h"

#include <QFileDialog>

#include <utility>

#include "platform/qt/qt_text.h"

namespace {
CCourseFileDlg::Seam& TheSeam() {
    // A function-local static: it is created on first use and shared by every dialog.
    static CCourseFileDlg::Seam seam;
    return seam;
}
}  // namespace

// Reads description|pattern pairs and drops a trailing unpaired part and empty pairs.
// "Text|*.txt;*.log||" gives "Text (*.txt *.log)".
QStringList ConvertFileFilter(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i];
        QString pattern = parts[i + 1];
        if (desc.isEmpty() && pattern.isEmpty()) continue;
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(desc, pattern.simplified());
    }
    return out;
}

// Strips a leading "*." or "." so "*.txt" becomes "txt". A result that still holds a wildcard
// yields an empty suffix.
QString DefaultSuffix(const std::string& defaultExt) {
    QString ext = ToQString(defaultExt);
    if (ext.startsWith(QLatin1String("*."))) ext = ext.mid(2);
    if (ext.startsWith(QLatin1Char('.'))) ext = ext.mid(1);
    if (ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?'))) return {};
    return ext;
}

CCourseFileDlg::CCourseFileDlg(bool open, std::string defaultExt, std::string fileName, std::string filter,
                               QWidget* parent)
    : m_strCaption(open ? "打开" : "另存为"),
      m_strOkButton(open ? "打开" : "保存"),
      m_strLookIn(open ? "查找位置  " : "保存位置  "),
      open_(open),
      defaultExt_(std::move(defaultExt)),
      fileName_(std::move(fileName)),
      filter_(std::move(filter)),
      parent_(parent) {}

void CCourseFileDlg::Configure(QFileDialog& dialog) const {
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(open_ ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open_ ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // Overwrite confirmation is switched off for open dialogs and stays on for save dialogs.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, open_);
    dialog.setNameFilters(ConvertFileFilter(filter_));
    dialog.setDefaultSuffix(DefaultSuffix(defaultExt_));
    if (!fileName_.empty()) dialog.selectFile(ToQString(fileName_));
    dialog.setWindowTitle(ToQString(m_strCaption));
    dialog.setLabelText(QFileDialog::Accept, ToQString(m_strOkButton));
    dialog.setLabelText(QFileDialog::LookIn, ToQString(m_strLookIn));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
}

CCourseFileDlg::Result CCourseFileDlg::DoModal() {
    QFileDialog dialog(parent_);
    Configure(dialog);
    // Cleared first so that a cancel leaves no earlier path behind.
    path_.clear();
    // A set seam replaces exec: a nullopt answer means Cancel, and any string is taken as the
    // path.
    if (const Seam& seam = TheSeam()) {
        const std::optional<std::string> answer = seam(dialog);
        if (!answer) return Cancel;
        path_ = *answer;
        return OK;
    }
    // An accepted dialog with no selection still counts as Cancel, and only the first selected
    // file is kept.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return Cancel;
    path_ = ToStdString(dialog.selectedFiles().first());
    return OK;
}

void CCourseFileDlg::SetSeam(Seam seam) { TheSeam() = std::move(seam); }
