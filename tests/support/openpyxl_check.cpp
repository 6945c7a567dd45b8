/*
 * Runs Python scripts as child processes to check written workbooks from outside the program.
 * RunPython writes the script to check.py in `dir` and runs it through the shell under timeout,
 * with each argument single-quoted. It sends standard output and error into check_out.txt and
 * reads that file back along with the exit code. The other helpers only supply scripts: an
 * openpyxl prelude and ending around the caller's checks, a zip part-by-part comparison, a
 * shared-string extraction, an xlwt probe and an xlsx-to-xls conversion. Every call rewrites the
 * same two files in `dir`, so calls that share a directory must not run at the same time.
 */
#include "support/openpyxl_check.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

PythonRun RunPython(const std::filesystem::path& dir, const std::string& script,
                    const std::vector<std::string>& args) {
    const std::filesystem::path file = dir / "check.py";
    const std::filesystem::path out = dir / "check_out.txt";
    // The temporary stream is flushed and closed at the end of this statement, before python3
    // starts.
    std::ofstream(file) << script;
    // Bounded, so that a script that hangs fails the test instead of hanging it.
    std::string cmd = "timeout -k 5 120 /usr/bin/python3 '" + file.string() + "'";
    // Single quotes keep spaces in paths from splitting the shell command.
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " > '" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    PythonRun run;
    // The exit status of timeout passes through as rc, for example 124 for a run it stopped; a
    // death by signal or a failed system() gives -1.
    run.rc = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
    // The output is read even when the run failed, so the caller can show it.
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

PythonRun RunOpenpyxlCheck(const std::filesystem::path& dir, const std::string& xlsx, const std::string& checks) {
    static const char* const kPrelude = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
errors = []
def check(what, got, want):
    if got != want:
        errors.append(f"{what}: got {got!r}, want {want!r}")
def text(cell):
    v = ws[cell].value
    return v.replace("_x000D_", "\r") if isinstance(v, str) else v
)PY";
    static const char* const kEnd = R"PY(
print("\n".join(errors))
sys.exit(1 if errors else 0)
)PY";
    // `checks` is pasted at top level between the prelude and the ending, so it must be unindented
    // Python; sys.argv[1] is the workbook.
    return RunPython(dir, std::string(kPrelude) + checks + kEnd, {xlsx});
}

PythonRun RunXlsxPartsComparison(const std::filesystem::path& dir, const std::string& a, const std::string& b) {
    static const char* const kScript = R"PY(
import sys, zipfile
a, b = zipfile.ZipFile(sys.argv[1]), zipfile.ZipFile(sys.argv[2])
errors = []
for name in sorted(set(a.namelist()) | set(b.namelist())):
    if name == "docProps/core.xml":
        continue
    if name not in a.namelist() or name not in b.namelist():
        errors.append(f"{name}: only in one file")
        continue
    x, y = a.read(name), b.read(name)
    if x != y:
        at = next((i for i in range(min(len(x), len(y))) if x[i] != y[i]), min(len(x), len(y)))
        errors.append(f"{name}: differs at byte {at}: {x[max(at - 40, 0):at + 40]!r} / {y[max(at - 40, 0):at + 40]!r}")
print("\n".join(errors))
sys.exit(1 if errors else 0)
)PY";
    // Exit 0 only when every part but docProps/core.xml is byte-identical in both archives.
    return RunPython(dir, kScript, {a, b});
}

std::vector<std::string> SharedStringEntries(const std::filesystem::path& dir, const std::string& xlsx) {
    static const char* const kScript = R"PY(
import re, sys, zipfile
sst = zipfile.ZipFile(sys.argv[1]).read("xl/sharedStrings.xml")
sys.stdout.buffer.write(b"\0".join(re.findall(rb"<si>(.*?)</si>", sst, re.S)))
)PY";
    // The script joins entries with NUL bytes, since the XML they hold can contain newlines; re.S
    // lets an entry span lines.
    const PythonRun run = RunPython(dir, kScript, {xlsx});
    std::vector<std::string> entries;
    if (run.rc != 0) return entries;
    std::size_t from = 0;
    // Splitting on NUL turns "a\0b" into "a" and "b"; an empty output gives no entries, while "\0"
    // gives two empty ones.
    for (std::size_t nul; (nul = run.output.find('\0', from)) != std::string::npos; from = nul + 1)
        entries.push_back(run.output.substr(from, nul - from));
    if (!run.output.empty()) entries.push_back(run.output.substr(from));
    return entries;
}

// Any nonzero exit, a missing python3 included, counts as no xlwt.
bool HaveXlwt(const std::filesystem::path& dir) { return RunPython(dir, "import xlwt\n", {}).rc == 0; }

PythonRun ConvertXlsxToXls(const std::filesystem::path& dir, const std::string& xlsx, const std::string& xls) {
    // Styles are cached per (number format, has_style), so equal cells share one XFStyle object.
    static const char* const kScript = R"PY(
import re, sys, openpyxl, xlwt
from openpyxl.utils.datetime import CALENDAR_MAC_1904
book = openpyxl.load_workbook(sys.argv[1])
out = xlwt.Workbook(encoding="utf-8")
out.set_dates_1904(book.epoch == CALENDAR_MAC_1904)
styles = {}
def style(cell):
    key = (cell.number_format, cell.has_style)
    if key not in styles:
        st = xlwt.XFStyle()
        if cell.number_format and cell.number_format != "General":
            st.num_format_str = cell.number_format
        if cell.has_style:
            st.borders.left = st.borders.right = st.borders.top = st.borders.bottom = xlwt.Borders.THIN
        styles[key] = st
    return styles[key]
def text(v):
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), v)
for ws in book.worksheets:
    sheet = out.add_sheet(ws.title)
    for row in ws.iter_rows():
        for cell in row:
            r, c, v = cell.row - 1, cell.column - 1, cell.value
            if v is None:
                if cell.has_style:
                    sheet.write(r, c, None, style(cell))
            elif cell.data_type == "e":
                sheet.row(r).set_cell_error(c, v, style(cell))
            else:
                sheet.write(r, c, text(v) if isinstance(v, str) else v, style(cell))
out.save(sys.argv[2])
)PY";
    return RunPython(dir, kScript, {xlsx, xls});
}
