#include "support/openpyxl_check.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

PythonRun RunPython(const std::filesystem::path& dir, const std::string& script,
                    const std::vector<std::string>& args) {
    const std::filesystem::path file = dir / "check.py";
    const std::filesystem::path out = dir / "check_out.txt";
    std::ofstream(file) << script;
    std::string cmd = "/usr/bin/python3 '" + file.string() + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " > '" + out.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    PythonRun run;
    run.rc = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(out);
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
    return RunPython(dir, kScript, {a, b});
}

std::vector<std::string> SharedStringEntries(const std::filesystem::path& dir, const std::string& xlsx) {
    static const char* const kScript = R"PY(
import re, sys, zipfile
sst = zipfile.ZipFile(sys.argv[1]).read("xl/sharedStrings.xml")
sys.stdout.buffer.write(b"\0".join(re.findall(rb"<si>(.*?)</si>", sst, re.S)))
)PY";
    const PythonRun run = RunPython(dir, kScript, {xlsx});
    std::vector<std::string> entries;
    if (run.rc != 0) return entries;
    std::size_t from = 0;
    for (std::size_t nul; (nul = run.output.find('\0', from)) != std::string::npos; from = nul + 1)
        entries.push_back(run.output.substr(from, nul - from));
    if (!run.output.empty()) entries.push_back(run.output.substr(from));
    return entries;
}
