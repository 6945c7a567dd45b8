// The save of one change into the open file of a school: a teacher added, a teacher's phone
// changed, a lesson of the timetable changed (its table, the largest, checked with its
// indexes before the save writes), and of none; and SQLite's checks of that file alone: the quick one,
// which the save runs before it commits, and the full one, which also compares every index
// with its table. The argument is the number of classes (six grades): the time should grow
// with the file, no faster. The close of the file as the window left it, with a save before it
// or none.
//   build/benchmarks/benchmarks --benchmark_filter='ChangeSave|FileCheck|CloseAsLeft'
// Instructions of one save or close: valgrind --tool=callgrind --toggle-collect='*Measured*'
//   build/benchmarks/benchmarks --benchmark_filter='<one benchmark>$' --benchmark_min_time=0
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "document/course_doc.h"
#include "document/file_signature.h"
#include "platform/globals.h"
#include "platform/hanziku.h"
#include "support/large_timetable.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

void WriteSchool(const fs::path& file, int classes) {
    SchoolSize size;
    size.classesPerGrade = classes / size.grades;
    size.teachers = classes * 20 / 9;
    WriteLargeTimetable(file, size);
}

// One change of the open document, made before the save of iteration `n` (from 1).
using Change = std::function<void(CCourseDoc&, int n)>;

void AddTeacher(CCourseDoc& doc, int n) {
    const std::string id = "X" + std::to_string(n);
    doc.AddTeacherInfo(jgTeacherInfo{id, "新老师" + id, "新", "", ""}, 0);
}

void ChangeTeacher(CCourseDoc& doc, int n) {
    jgTeacherInfo teacher = doc.Data().TeacherInfo.working.GetAt(0);
    teacher.phone = std::to_string(n);
    doc.UpdateTeacherInfo(teacher, 0);
}

void ChangeLesson(CCourseDoc& doc, int n) {
    jgCourseAll lesson = doc.Data().CourseAll.working.GetAtById(0);
    lesson.lock = n % 2;
    doc.UpdateCourseAll(lesson, 0);
}

// The measured save and close, apart from those that set a measurement up, for an instruction
// count of these alone (valgrind --tool=callgrind --toggle-collect='*Measured*').
[[gnu::noinline]] int MeasuredSave(CCourseDoc& doc) { return doc.SaveCourseFile(); }
[[gnu::noinline]] int MeasuredClose(CCourseDoc& doc) { return doc.CloseCourseFile(); }

// A school of the benchmark's number of classes in a folder of its own, which stands for the
// program's folder, and the document the program's commands reach; both as before once it goes.
class OpenSchool {
public:
    explicit OpenSchool(const benchmark::State& state) : savedAppDir_(g_strAppDir), savedDoc_(g_pCourseDoc) {
        WriteSchool(file, static_cast<int>(state.range(0)));
        g_strAppDir = dir.path();
        doc.SetHost(&host);
        g_pCourseDoc = &doc;
    }
    ~OpenSchool() {
        g_pCourseDoc = savedDoc_;
        g_strAppDir = savedAppDir_;
    }
    OpenSchool(const OpenSchool&) = delete;
    OpenSchool& operator=(const OpenSchool&) = delete;

    TempDir dir;
    const fs::path file = dir / "school.qh";
    ScriptedHost host;
    CCourseDoc doc;

private:
    const std::filesystem::path savedAppDir_;
    CCourseDoc* const savedDoc_;
};

// `savedBefore`: one save of a change before the first measured, so that the file holds the
// program's save marks, as every file it saved does.
void BM_ChangeSave(benchmark::State& state, const Change& change, bool savedBefore = false) {
    static const bool pinyin = LoadHanziKu(fs::path(QH_PROGRAM_DIR) / "HanziKu.dat");
    if (!pinyin) {
        state.SkipWithError("HanziKu.dat missing from the program directory");
        return;
    }
    OpenSchool school(state);
    CCourseDoc& doc = school.doc;
    const bool opened = doc.OpenCourseFile(school.file.string()) != 0;
    if (!opened) state.SkipWithError("open failed");
    if (opened && savedBefore) {
        ChangeTeacher(doc, 0);
        if (!doc.SaveCourseFile()) state.SkipWithError("save failed");
    }
    int n = 0;
    for (auto _ : state) {
        if (!opened) break;
        state.PauseTiming();
        change(doc, ++n);
        state.ResumeTiming();
        if (!MeasuredSave(doc)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(school.file)) / (1024.0 * 1024.0);
}

BENCHMARK_CAPTURE(BM_ChangeSave, TeacherAdded, AddTeacher)
    ->Arg(72)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChangeSave, TeacherChanged, ChangeTeacher)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChangeSave, LessonChanged, ChangeLesson)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// 保存 with nothing changed, and after 修改 of a teacher that leaves its row as it is: nothing to
// write in either.
void NoChange(CCourseDoc&, int) {}
void TeacherWrittenAsItIs(CCourseDoc& doc, int) { doc.UpdateTeacherInfo(doc.Data().TeacherInfo.working.GetAt(0), 0); }
BENCHMARK_CAPTURE(BM_ChangeSave, NothingChanged, NoChange)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChangeSave, NothingChangedAfterASave, NoChange, true)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ChangeSave, TeacherWrittenAsItIs, TeacherWrittenAsItIs)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// The close of the file as the window left it, opened only or after a save of its own.
void BM_CloseAsLeft(benchmark::State& state, bool savedBefore) {
    OpenSchool school(state);
    CCourseDoc& doc = school.doc;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool opened = doc.OpenCourseFile(school.file.string()) != 0;
        if (opened && savedBefore) {
            ChangeTeacher(doc, ++n);
            if (!doc.SaveCourseFile()) state.SkipWithError("save failed");
        }
        state.ResumeTiming();
        if (!opened || !MeasuredClose(doc) || !school.host.messages.empty()) {
            state.SkipWithError("open or close failed, or the close asked");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_CloseAsLeft, Opened, false)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CloseAsLeft, Saved, true)->Arg(300)->Unit(benchmark::kMillisecond);

// `table`: the check of that table and its indexes alone, as a save runs it before its first
// write on each table it finds rows of by key.
void BM_FileCheck(benchmark::State& state, DbCheck check, std::string_view table) {
    TempDir dir;
    const fs::path file = dir / "school.qh";
    WriteSchool(file, static_cast<int>(state.range(0)));
    ScriptedHost host;
    for (auto _ : state) {
        // On a connection of its own, as in the save: the pages come from the system's cache.
        state.PauseTiming();
        SignedFileConnection c(file, dir.path(), host);
        Db& db = c.Connect();
        state.ResumeTiming();
        const bool sound = CheckFindings(db, check, table).empty();
        state.PauseTiming();
        c.Disconnect();
        c.Sign();
        state.ResumeTiming();
        if (!sound) {
            state.SkipWithError("the file is not sound");
            break;
        }
    }
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(file)) / (1024.0 * 1024.0);
}
BENCHMARK_CAPTURE(BM_FileCheck, Quick, DbCheck::Quick, "")->Arg(72)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileCheck, Integrity, DbCheck::Integrity, "")
    ->Arg(72)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileCheck, IntegrityOfTeacherInfo, DbCheck::Integrity, "TeacherInfo")
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FileCheck, IntegrityOfCourseAll, DbCheck::Integrity, "CourseAll")
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
