/*
 * Runs poppler's pdftotext and pdfinfo as child processes and turns what they write into the forms
 * the tests compare: one string without blanks, trimmed layout lines, or words with their boxes.
 * PageArgs builds the page range and output arguments that all three text readers share.
 * RunPoppler is the one place that starts a program and collects its output.
 */
#include "support/qt/pdf_text.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

// Waits at most 30 seconds and returns whatever reached standard output by then. A program that
// cannot start or writes nothing gives an empty string, not an error. Standard error is never
// read.
QString RunPoppler(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList PageArgs(const std::filesystem::path& pdf, int page, bool layout) {
    QStringList args;
    if (layout) args << QStringLiteral("-layout");
    // A page of 0 or below adds no -f/-l, so every page is read; page 3 gives "-f 3 -l 3". The
    // trailing "-" sends the text to standard output instead of a file.
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    args << QString::fromStdString(pdf.string()) << QStringLiteral("-");
    return args;
}

}  // namespace

QString PdfText(const std::filesystem::path& pdf, int page) {
    QString t = RunPoppler(QStringLiteral("pdftotext"), PageArgs(pdf, page, false));
    // Every whitespace character goes, line breaks and page feeds included, so a comparison does
    // not depend on how poppler spaced the text.
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

QStringList PdfLines(const std::filesystem::path& pdf, int page) {
    const QString text = RunPoppler(QStringLiteral("pdftotext"), PageArgs(pdf, page, true));
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString simple = line.simplified();
        if (!simple.isEmpty()) lines << simple;
    }
    return lines;
}

std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf, int page) {
    QStringList args{QStringLiteral("-bbox")};
    args << PageArgs(pdf, page, false);
    const QString html = RunPoppler(QStringLiteral("pdftotext"), args);
    // Static, so the pattern is compiled once. The text group stops at the first '<', which is
    // enough because pdftotext escapes the word text.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> out;
    for (QRegularExpressionMatchIterator it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString text = m.captured(5);
        // "&amp;" is replaced last, so an escaped "&amp;lt;" ends as the literal "&lt;" and not as
        // "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.push_back({text, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                       m.captured(4).toDouble()});
    }
    return out;
}

QString PdfInfo(const std::filesystem::path& pdf) {
    return RunPoppler(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
}
