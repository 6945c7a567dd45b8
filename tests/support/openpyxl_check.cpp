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
