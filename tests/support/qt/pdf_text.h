#pragma once
// What poppler reads from a PDF the program printed: its text layer as a reader gets it,
// without folding any character, so a glyph that names the wrong character shows.
#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

// The text of one page (0: every page) in reading order, without blanks.
QString PdfText(const std::filesystem::path& pdf, int page = 0);
// The lines of one page as they stand on the sheet (pdftotext -layout): each trimmed, runs
// of blanks as one blank, empty lines left out.
QStringList PdfLines(const std::filesystem::path& pdf, int page);
// One word of a page with its box in points from the sheet's top-left corner
// (pdftotext -bbox); a run of Chinese characters without blanks is one word.
struct PdfWord {
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};
// The words of one page in reading order.
std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf, int page);
// pdfinfo's report of the file.
QString PdfInfo(const std::filesystem::path& pdf);
