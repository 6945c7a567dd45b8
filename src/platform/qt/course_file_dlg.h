#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <string>

class QFileDialog;
class QWidget;

// The program's file dialog with Chinese texts. The caption, the OK button's text and the
// folder label may be changed between construction and DoModal.
class CCourseFileDlg {
public:
    enum Result { Cancel = 0, OK = 1 };

    // `filter` in the form "desc|pattern|desc|pattern|"; `defaultExt` like "*.qh" or "qh".
    CCourseFileDlg(bool open, std::string defaultExt, std::string fileName, std::string filter,
                   QWidget* parent = nullptr);

    Result DoModal();
    std::string GetPathName() const { return path_; }

    std::string m_strCaption;
    std::string m_strOkButton;
    std::string m_strLookIn;
    // The folder the dialog starts in; empty leaves Qt's choice.
    std::string m_strInitialDir;

    bool IsOpenDialog() const { return open_; }
    const std::string& DefaultExt() const { return defaultExt_; }
    const std::string& FileName() const { return fileName_; }

    // Applies the texts and settings to a Qt dialog (the one DoModal runs).
    void Configure(QFileDialog& dialog) const;

    // Tests answer in place of the user: the seam gets the configured dialog and returns
    // the chosen path, or nothing for Cancel. nullptr restores the real dialog.
    using Seam = std::function<std::optional<std::string>(QFileDialog& dialog)>;
    static void SetSeam(Seam seam);

private:
    bool open_;
    std::string defaultExt_;
    std::string fileName_;
    std::string filter_;
    QWidget* parent_;
    std::string path_;
};

// "desc|pattern|…" → Qt name filters ("desc (pattern)"); a pattern list "a;b" becomes "a b".
// A description that ends in its pattern in brackets already ("课程文件(*.qh)") keeps it there,
// a list in Qt's form ("Excel文件(*.xlsx;*.xls)" → "Excel文件(*.xlsx *.xls)").
QStringList ConvertFileFilter(const std::string& filter);
// "*.qh" → "qh"; "qh" stays; "*.*" and "" → "".
QString DefaultSuffix(const std::string& defaultExt);
