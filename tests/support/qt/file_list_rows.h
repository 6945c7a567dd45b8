#pragma once
// The file list of a shown file dialog as the user reads it.
#include <QString>

#include <vector>

class QFileDialog;

struct FileListRow {
    QString name, size, type, date;
    bool whole = true;  // every text of the row fits its column
};

// The list's rows once the folder is read and each of `count` rows has its type (the
// system's descriptions come last), in the list's order; empty when they never come.
std::vector<FileListRow> ShownFileList(QFileDialog& dialog, int count);
// Whether every column lies inside the list, with nothing to scroll to.
bool FileListColumnsShowWhole(QFileDialog& dialog);
