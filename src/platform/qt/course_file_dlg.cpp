/*
 * Builds and runs the program's Qt file dialog for opening or saving. The constructor stores the
 * mode, filter, default extension and start name. Configure turns them into a non-native
 * QFileDialog: ConvertFileFilter rewrites the filter, DefaultSuffix rewrites the extension, a
 * proxy model rewords the size, type and date columns, and the list's columns are widened. DoModal
 * configures a fresh dialog on each call. When a seam is set it hands the dialog to the seam, else
 * it runs the dialog, and it keeps the chosen path for GetPathName. Every instance shares the one
 * seam held in a function-local static.
 */
#include "platform/qt/course_file_dlg.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>

#include <algorithm>
#include <utility>

#include "platform/date_time.h"
#include "platform/file_list_texts.h"
#include "platform/qt/qt_text.h"

namespace {
// Created on first use and shared by the whole process; while it holds no function, DoModal runs
// the real dialog.
CCourseFileDlg::Seam& TheSeam() {
    static CCourseFileDlg::Seam seam;
    return seam;
}

// The file list's size, type and date columns in the program's texts; Qt words them in
// the system's locale. Sorting still follows the file system model's own values.
class CourseFileListTexts : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the display text of columns 1 to 3 is replaced. Other roles, such as icons, and the
    // name column pass through unchanged, and so does everything when the source is not a
    // QFileSystemModel.
    QVariant data(const QModelIndex& index, int role) const override {
        auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() < 1 || index.column() > 3)
            return QIdentityProxyModel::data(index, role);
        // The file system model's accessors take source indexes, so the proxy index is mapped
        // before any of them is called.
        const QModelIndex file = mapToSource(index);
        switch (index.column()) {
        // Folders get an empty size cell; files get FileSizeText of their byte count.
        case 1: return files->isDir(file) ? QString() : ToQString(FileSizeText(files->size(file)));
        case 2: {
            // The type text comes from the file name in column 0; an empty answer falls back to
            // Qt's own type description.
            const std::string type = FileTypeName(ToStdString(files->fileName(file.siblingAtColumn(0))), files->isDir(file));
            return type.empty() ? QIdentityProxyModel::data(index, role) : QVariant(ToQString(type));
        }
        default: {
            const QDateTime t = files->lastModified(file);
            // An invalid modification time leaves the cell empty; otherwise the time is cut to
            // minutes before FileTimeText formats it.
            if (!t.isValid()) return QString();
            return ToQString(FileTimeText(DateTime::FromFields(t.date().year(), t.date().month(), t.date().day(),
                                                               t.time().hour(), t.time().minute())));
        }
        }
    }
};

// Widens the file list's columns to their widest texts (the name column to about 24
// characters) and the list to all of them, so that nothing in them is cut or scrolled.
void FitCourseFileColumns(QFileDialog& dialog) {
    // The list is found by its object name inside the widget-based dialog; with no list or no
    // model yet, nothing is resized.
    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!list || !list->model()) return;
    QHeaderView* header = list->header();
    const QFontMetrics cell(list->font());
    const QFontMetrics title(header->font());
    // Cell padding: the focus frame margin plus one pixel on each side, plus one average character
    // as slack.
    const int cellPad = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) +
                        cell.averageCharWidth();
    // Header padding: the header margin on both sides, room for the sort arrow, and one average
    // character.
    const int titlePad = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) +
                         list->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                         title.averageCharWidth();
    const FileColumnSamples samples = WidestFileTexts();
    // Indexed by column; column 0 has no sample list because its width comes from the fixed
    // 24-character sample instead.
    const std::vector<std::string>* texts[] = {nullptr, &samples.size, &samples.type, &samples.date};
    int total = 0;
    // Only the first four columns are sized, and never more than the header actually has.
    for (int column = 0; column < 4 && column < header->count(); ++column) {
        int want = title.horizontalAdvance(list->model()->headerData(column, Qt::Horizontal).toString()) + titlePad;
        if (column == 0) {
            want = std::max(want, cell.horizontalAdvance(QString(24, QChar(0x8BFE))) + list->iconSize().width() +
                                      list->indentation() + cellPad);
        } else {
            for (const std::string& text : *texts[column])
                want = std::max(want, cell.horizontalAdvance(ToQString(text)) + cellPad);
        }
        // Sections only grow: a column already 200 pixels wide that wants 150 keeps 200.
        header->resizeSection(column, std::max(header->sectionSize(column), want));
        total += header->sectionSize(column);
    }
    // The minimum width adds both frame sides and the vertical scroll bar, so the columns still
    // fit when the bar appears.
    list->setMinimumWidth(total + 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width());
}

}  // namespace

// Parts are taken in pairs. For "A|*.a;*.b|" the split gives "A", "*.a;*.b" and "", so the
// trailing lone part is ignored and the result is "A (*.a *.b)". Pairs with both halves empty are
// skipped.
QStringList ConvertFileFilter(const std::string& filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i];
        const QString given = parts[i + 1];
        if (desc.isEmpty() && given.isEmpty()) continue;
        // Qt separates the patterns of one filter by blanks only.
        const QString pattern = QString(given).replace(QLatin1Char(';'), QLatin1Char(' ')).simplified();
        // The bracket check uses the pattern as given. Only a description ending in exactly that
        // bracketed text keeps what precedes it, with the blank-separated pattern put in the
        // brackets.
        const QString bracketed = QLatin1Char('(') + given + QLatin1Char(')');
        if (desc.endsWith(bracketed))
            out << desc.left(desc.size() - bracketed.size()) + QLatin1Char('(') + pattern + QLatin1Char(')');
        else
            out << QStringLiteral("%1 (%2)").arg(desc, pattern);
    }
    return out;
}

// Strips "*." and then one leading ".", so "*.qh" and ".qh" both give "qh". "*.*" leaves "*", and
// a remaining wildcard gives no suffix at all.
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
    // Any name, also for opening: a name that does not exist reaches the program's own check.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwrite confirmation stays on when saving and is off when opening.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, open_);
    dialog.setNameFilters(ConvertFileFilter(filter_));
    dialog.setDefaultSuffix(DefaultSuffix(defaultExt_));
    if (!m_strInitialDir.empty()) dialog.setDirectory(ToQString(m_strInitialDir));
    if (!fileName_.empty()) dialog.selectFile(ToQString(fileName_));
    dialog.setWindowTitle(ToQString(m_strCaption));
    dialog.setLabelText(QFileDialog::Accept, ToQString(m_strOkButton));
    dialog.setLabelText(QFileDialog::LookIn, ToQString(m_strLookIn));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型:"));
    // The proxy is installed only once per dialog, and the dialog owns it as its parent.
    if (!dynamic_cast<CourseFileListTexts*>(dialog.proxyModel())) dialog.setProxyModel(new CourseFileListTexts(&dialog));
    // Sizing runs after the proxy is set because the header titles are read through the list's
    // current model.
    FitCourseFileColumns(dialog);
}

CCourseFileDlg::Result CCourseFileDlg::DoModal() {
    QFileDialog dialog(parent_);
    Configure(dialog);
    // Cleared first, so GetPathName is empty after a Cancel.
    path_.clear();
    // With a seam set, the configured dialog is never shown and the seam's answer decides the
    // result.
    if (const Seam& seam = TheSeam()) {
        const std::optional<std::string> answer = seam(dialog);
        if (!answer) return Cancel;
        path_ = *answer;
        return OK;
    }
    // An accepted dialog with no selection still counts as Cancel; only the first selected file is
    // kept.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return Cancel;
    path_ = ToStdString(dialog.selectedFiles().first());
    return OK;
}

void CCourseFileDlg::SetSeam(Seam seam) { TheSeam() = std::move(seam); }
