/*
 * Turns the result of ReadFirstSheet into lines a test can compare: SheetTexts for a sheet, or
 * refusal lines. ReadOutcomeInChild runs the read inside RunInChild, which hands back one string.
 * The lines are joined into that string with a separator the cell texts are not expected to
 * contain, and the parent splits them apart again.
 */
#include "support/workbook_outcome.h"

#include "platform/format.h"
#include "support/child_process.h"

namespace {

constexpr char kLineBreak = '\x1F';  // between lines from the child (cells may hold line breaks)

std::string CellText(const CellValue& v) {
    // Numbers and dates are printed with fixed decimals, 6 and 8, so the text does not depend on
    // default float formatting; dates appear as their day count.
    if (v.Is<double>()) return "n:" + FormatFixed(v.Get<double>(), 6);
    if (v.Is<std::string>()) return "s:" + v.Get<std::string>();
    if (v.Is<bool>()) return v.Get<bool>() ? "b:1" : "b:0";
    if (v.Is<DateTime>()) return "d:" + FormatFixed(v.Get<DateTime>().GetDays(), 8);
    if (v.Is<CellValue::Error>()) return "e:" + v.Get<CellValue::Error>().code;
    return "?";
}

}  // namespace

std::vector<std::string> SheetTexts(const WorkbookSheet& s) {
    std::vector<std::string> out = {"origin " + FormatInt(s.originRow()) + "," + FormatInt(s.originCol()) + " size " +
                                    FormatInt(s.rowCount()) + "x" + FormatInt(s.colCount())};
    // Only the cells the loops reach through nextRow and nextCol are listed, row by row; each loop
    // ends once the next index passes rowCount or colCount.
    for (int r = s.nextRow(1); r <= s.rowCount(); r = s.nextRow(r + 1))
        for (int c = s.nextCol(r, 1); c <= s.colCount(); c = s.nextCol(r, c + 1))
            out.push_back(FormatInt(r) + "," + FormatInt(c) + " " + CellText(s.at(r, c)) +
                          (s.mergedTo(r, c) > c ? " merged to " + FormatInt(s.mergedTo(r, c)) : ""));
    return out;
}

std::vector<std::string> Refused(const std::string& reason) { return {"refused", reason}; }

std::vector<std::string> ReadOutcomeInChild(const std::string& path) {
    const std::string joined = RunInChild([&] {
        WorkbookError error;
        std::vector<std::string> lines;
        // A refusal uses its own text. A damaged file whose description differs from the default
        // one also gets a "named" line. Otherwise only the system text follows "refused".
        if (const std::optional<WorkbookSheet> sheet = ReadFirstSheet(path, &error))
            lines = SheetTexts(*sheet);
        else if (error.refusal != WorkbookRefusal::None)
            lines = Refused(WorkbookErrorText(error));
        else if (error.description != "文件内容无效:" + path)
            lines = {"refused", "named " + error.description, error.systemText};
        else
            lines = Refused(error.systemText);
        std::string text;
        // Every line, the last one included, ends with the separator.
        for (const std::string& line : lines) text += line + kLineBreak;
        return text;
    });
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t end; (end = joined.find(kLineBreak, from)) != std::string::npos; from = end + 1)
        out.push_back(joined.substr(from, end - from));
    // Text after the last separator is not a complete line from the lambda, so it is kept with a
    // "child: " prefix and shows up in the comparison.
    if (from < joined.size()) out.push_back("child: " + joined.substr(from));
    return out;
}
