#pragma once
// What poppler reads from a PDF the program printed: its text layer as a reader gets it,
// without folding any character, so a glyph that names the wrong character shows.
#include <QString>
#include <QStringList>

#include <filesystem>

// The text of one page (0: every page) in reading order, without blanks.
QString PdfText(const std::filesystem::path& pdf, int page = 0);
// The lines of one page as they stand on the sheet (pdftotext -layout): each trimmed, runs
// of blanks as one blank, empty lines left out.
QStringList PdfLines(const std::filesystem::path& pdf, int page);
// pdfinfo's report of the file.
QString PdfInfo(const std::filesystem::path& pdf);
