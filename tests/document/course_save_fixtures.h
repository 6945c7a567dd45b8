#pragma once
// What the save's tests share: a document whose pending changes a test sets, records made
// from sample values, reads and writes of a timetable file from outside the document, and
// the fixtures of the save and of the whole save into a new file.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_rows.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/db.h"
#include "platform/format.h"
#include "support/child_process.h"
#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/file_bytes.h"
#include "support/large_timetable.h"
#include "support/school_builder.h"
#include "support/school_file.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

// Named, so that its helpers stay apart from those of the other document tests in a batched
// build.
namespace course_save_test {

namespace fs = std::filesystem;

inline const std::string kSignature(kCourseFileSignature.begin(), kCourseFileSignature.end());

// A school of a few classes, as the tests of saves cut short write it.
inline constexpr SchoolSize kSmallSchool{.grades = 2, .classesPerGrade = 3, .teachers = 30, .substitutions = 20};

class TrackedDoc : public CCourseDoc {
public:
    using CCourseDoc::Sink;
    CourseDocData& D() { return data_; }
};

// A record from values in its table's column order.
template <class Rec>
Rec FromValues(const std::vector<CellValue>& values) {
    Rec r{};
    course_rows_detail::ForEachField(r, [&](std::size_t i, auto& f) { course_rows_detail::ReadField(values[i], f); });
    return r;
}

template <CourseTable T>
CourseRecord<T> Sample(int row) {
    std::vector<CellValue> v;
    for (std::size_t c = 0; c < CourseTableDef(T).columns.size(); ++c)
        v.push_back(SampleValue(T, static_cast<int>(c), row));
    return FromValues<CourseRecord<T>>(v);
}

// The same key with every other field changed (texts grow, numbers turn negative).
template <CourseTable T>
CourseRecord<T> Changed(const CourseRecord<T>& rec) {
    CourseRecord<T> r = rec;
    const TableDef& def = CourseTableDef(T);
    course_rows_detail::ForEachField(r, [&](std::size_t i, auto& f) {
        bool key = false;
        for (std::string_view k : def.rowKey) key = key || AsciiEqualNoCase(k, def.columns[i].name);
        if (key) return;
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, std::string>) f += "改\"";
        else if constexpr (std::is_same_v<F, int>) f = -f - 1;
        else if constexpr (std::is_same_v<F, DateTime>) f = f.AddDays(1);
        else f.period = (f.period + 1) % 10;
    });
    return r;
}

template <CourseTable T>
constexpr bool kTracked = !(T == kHebankeT || T == kHebankeB || T == kDanshuangkeT || T == kDanshuangkeB);

// The first working row of table T whose field is `value`.
template <CourseTable T, auto Field>
CourseRecord<T> WorkingRow(const CCourseDoc& doc, std::string_view value) {
    const auto& t = CourseGroup<T>(doc.Data()).working;
    for (int i = 0; i < t.GetCount(); ++i)
        if (t.GetAt(i).*Field == value) return t.GetAt(i);
    ADD_FAILURE() << "no row of " << CourseTableDef(T).name << " holds " << value;
    return {};
}

// A copy of the file to read, so that the document's file stays as the document left it
// (a connection swaps the header, a write of its own).
struct ReadingCopy {
    explicit ReadingCopy(const fs::path& file) { fs::copy_file(file, path); }
    TempDir dir;
    fs::path path = dir / "copy.qh";
};

// The value of the first column of the first row a query gives, read from a copy.
inline CellValue QueryValue(const fs::path& file, const std::string& sql, const fs::path& appDir) {
    ScriptedHost quiet;
    const ReadingCopy copy(file);
    SignedFileConnection c(copy.path, appDir, quiet);
    CellValue v;
    {
        DbStatement s = c.Connect().Prepare(sql);
        if (s.Step()) v = s.Column(0);
    }
    c.Disconnect();
    c.Sign();
    return v;
}

// The first column of every row a query gives, as text, read from a copy.
inline std::vector<std::string> QueryTexts(const fs::path& file, const std::string& sql, const fs::path& appDir) {
    ScriptedHost quiet;
    const ReadingCopy copy(file);
    SignedFileConnection c(copy.path, appDir, quiet);
    std::vector<std::string> out;
    {
        DbStatement s = c.Connect().Prepare(sql);
        while (s.Step()) out.push_back(VariantToString(s.Column(0)));
    }
    c.Disconnect();
    c.Sign();
    return out;
}

// A write of another program.
inline void ExecOn(const fs::path& file, const std::string& sql, const fs::path& appDir) {
    ScriptedHost quiet;
    SignedFileConnection c(file, appDir, quiet);
    c.Connect().Exec(sql);
    c.Disconnect();
    c.Sign();
}

class CourseSaveTest : public DocumentOnDiskTest<TrackedDoc> {
protected:
    fs::path OpenTemplate() {
        file = dir / "t.qh";
        fs::copy_file(fs::path(QH_PROGRAM_DIR) / "source" / "source.qh", file);
        EXPECT_EQ(doc.OpenCourseFile(file.string()), 1);
        return file;
    }
    // Sample<T>(0) to Sample<T>(rows - 1) of every table added to the document, as pending inserts.
    void AddSampleRows(int rows) {
        CourseDocData& d = doc.D();
        ForEachGroupTable([&]<CourseTable T>() {
            for (int row = 0; row < rows; ++row) {
                const CourseRecord<T> rec = Sample<T>(row);
                if constexpr (kTracked<T>) {
                    TrackAdd(CourseGroup<T>(d), rec, doc.Sink(), 0, 0);
                } else if constexpr (T == kHebankeT || T == kDanshuangkeT) {
                    CourseGroup<T>(d).working.InsertT(rec);
                    CourseGroup<T>(d).inserts.InsertT(rec);
                } else {
                    CourseGroup<T>(d).working.InsertB(rec);
                    CourseGroup<T>(d).inserts.InsertB(rec);
                }
            }
        });
    }
    // The file as a second document reads it (from a copy).
    void Reload(CCourseDoc& into) {
        ScriptedHost quiet;
        into.SetHost(&quiet);
        const ReadingCopy copy(file);
        SignedFileConnection c(copy.path, appDir.path(), quiet);
        ASSERT_EQ(into.LoadAllTables(c.Connect()), 1);
        c.Disconnect();
        c.Sign();
        into.SetHost(nullptr);
    }
    CellValue Query(const std::string& sql) { return QueryValue(file, sql, appDir.path()); }
    int Count(const std::string& table) {
        return VariantToInt(Query("SELECT COUNT(*) FROM " + table));
    }

    // The reloaded file holds exactly the document's working rows.
    void ExpectFileHoldsWorkingRows() {
        CCourseDoc back;
        Reload(back);
        ForEachGroupTable([&]<CourseTable T>() {
            SCOPED_TRACE(std::string(CourseTableDef(T).name));
            const auto& g = CourseGroup<T>(doc.Data());
            const auto& b = CourseGroup<T>(back.Data());
            EXPECT_EQ(SortedTexts<T>(b.stored), SortedTexts<T>(g.working));
            EXPECT_EQ(SortedTexts<T>(g.stored), SortedTexts<T>(g.working));
            EXPECT_TRUE(SortedTexts<T>(g.inserts).empty());
            EXPECT_TRUE(SortedTexts<T>(g.deletes).empty());
        });
        EXPECT_EQ(RowText(back.StoredSchool().info), RowText(doc.WorkingSchool().info));
        EXPECT_EQ(RowText(doc.StoredSchool().info), RowText(doc.WorkingSchool().info));
        EXPECT_EQ(doc.IsChanged(), 0);
    }

    // A save into `work` of every teacher's phone changed and 300 teachers added past the
    // file's last page, killed at SQLite's `nth` write into the file (a crash, a power cut, a
    // stick pulled): the file left with SQLite's header and some of the save's pages, its
    // journal beside it. What the child said: " (the child ended abnormally)" once killed,
    // "saved" where the save has fewer writes.
    std::string KilledSave(const fs::path& work, int nth) {
        return RunInChild([&] {
            if (doc.OpenCourseFile(work.string()) != 1) return std::string("not opened");
            CourseDocData& d = doc.D();
            const TeacherInfoIndex teachers = d.TeacherInfo.working;
            for (int i = 0; i < teachers.GetCount(); ++i) {
                jgTeacherInfo t = teachers.GetAt(i);
                t.phone = "13900000000";
                TrackUpdate(d.TeacherInfo, t, doc.Sink(), 0, 0);
            }
            for (int i = 0; i < 300; ++i) {
                const std::string id = "N" + FormatInt(1000 + i);
                TrackAdd(d.TeacherInfo, jgTeacherInfo{id, "新来的老师" + id, id, "", "13800000000"}, doc.Sink(), 0, 0);
            }
            const KilledAtWrite kill(work, nth);
            return std::string(doc.SaveCourseFile() ? "saved" : "not saved");
        });
    }

    // The open of `at` in a forked child (as `asUser` where given), so that an open that
    // waits fails the test instead of hanging it: what went otherwise than a refusal for
    // `problem` without a word, or "".
    std::string RefusedInChild(const fs::path& at, CourseFileProblem problem,
                               std::optional<uid_t> asUser = std::nullopt) {
        return RunInChild(
            [&]() -> std::string {
                host.Clear();
                std::string wrong;
                if (doc.OpenCourseFile(at.string())) wrong += " opened;";
                if (doc.OpenProblem() != problem) wrong += " another problem;";
                for (const auto& m : host.messages) wrong += " said " + m.text + ";";
                return wrong;
            },
            asUser);
    }

    // The small school written at `file`, "原.qh", and read into `read`.
    void WriteSmallSchool(CCourseDoc& read) {
        file = dir / "原.qh";
        WriteLargeTimetable(file, kSmallSchool);
        Reload(read);
    }

    fs::path file;
};

// Two grades of `classes` classes each; every class has its course assignment and lessons.
inline void BuildGrades(SchoolDoc& s, int classes) {
    s.Week(5, 0, 4, 0, 0).Subject("001", 1, "语文").Teacher("0001", "张老师");
    int lesson = 0;
    for (const std::string grade : {"000", "001"}) {
        s.Grade(grade, classes).GradeCourse(grade, "001", 2);
        for (int c = 1; c <= classes; ++c) {
            const std::string banji = grade + (c < 10 ? "0" : "") + std::to_string(c);
            s.Class(banji).Xuanke("0001", banji, "001", 2);
            for (int n = 0; n < 2; ++n, ++lesson)
                s.Lesson(FormatInt(10000 + lesson).substr(0, 5), banji, "001", "0001",
                         Ts(lesson / 4 % 5 + 1, lesson % 4 + 1, 1));
        }
    }
}

inline const std::string kSaveWholeQuestion = "是否把当前课程表完整保存为一个新的课程表文件?";
inline const std::string kChangedQuestion =
    "课程表文件在打开后被其他程序修改或替换,不能再保存到这个文件.\r\n" + kSaveWholeQuestion;

class WholeSaveTest : public CourseSaveTest {
protected:
    // A small school opened from `at`, with a change not yet saved.
    void OpenChanged(const fs::path& at) {
        SchoolDoc school;
        BuildGrades(school, 2);
        WriteSchoolFile(at, school);
        file = at;
        ASSERT_EQ(doc.OpenCourseFile(at.string()), 1);
        doc.SetSchoolJiancheng("一中");
    }
    // Another program's copy over the open file; its bytes.
    std::string ReplaceOpenFile() {
        fs::copy_file(Template(), file, fs::copy_options::overwrite_existing);
        return ReadFileBytes(file);
    }
    // Yes to the new-file question and `path` in the dialog.
    int SaveWholeTo(const fs::path& path) { return SaveWholeTo(std::vector<fs::path>{path}); }
    // The same with `paths` in the dialog, one each time it comes ("" to cancel).
    int SaveWholeTo(const std::vector<fs::path>& paths) {
        host.Clear();
        host.Answer(MsgResult::Yes);
        for (const fs::path& path : paths) host.AnswerFile(path.string());
        return doc.SaveCourseFile();
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
};

}  // namespace course_save_test
