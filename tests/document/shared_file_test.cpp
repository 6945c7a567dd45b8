// Two colleagues, each with a copy of the program, with one timetable open on a shared folder:
// what one copy makes of the other's save, with changes of its own or none, and of commits
// that change no row.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <filesystem>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "document/file_fingerprint.h"
#include "platform/db_commit.h"
#include "platform/file_head.h"
#include "platform/format.h"
#include "platform/rollback_journal.h"
#include "support/course_file_builder.h"
#include "support/document_on_disk.h"
#include "support/failing_disk.h"
#include "support/large_timetable.h"
#include "support/file_bytes.h"
#include "support/scripted_host.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kSaveWholeQuestion(kWholeSaveQuestion);
const jgSubjectInfo kArt{"009", "美术", "美术", 1};
// Said at a close between why the file cannot take a save and kSaveWholeQuestion: where the file
// holds another copy's later save, and otherwise.
const std::string kClosingLosesChanges = "现在关闭的话,这里没有保存的改动将不在任何文件中.";
const std::string kClosingLosesWork = "现在关闭的话,当前课程表的内容可能不在任何文件中.";

class SharedFileTest : public DocumentOnDiskTest<> {
protected:
    // The timetable open here in a shared folder, a subject saved into it.
    void OpenShared() {
        file = shared / "school.qh";
        fs::copy_file(TemplateFile(), file, fs::copy_options::overwrite_existing);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        AddSubject("001", "语文");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
    }
    // The colleague's copy saves a subject; within one tick of the file's clock (a FAT stick
    // keeps 2 s), the file's time stays the one this copy knew.
    void ColleagueSaves(bool sameTick) {
        const auto save = [&] { EXPECT_EQ(AnotherCopy(file, kArt), ""); };
        if (sameTick) ChangeKeepingTime(file, save);
        else save();
    }
    // The colleague's copy saves `count` elective subjects, which make the file longer.
    void ColleagueSavesElectives(int count) {
        EXPECT_EQ(AnotherCopyEdits(file,
                                   [count](CCourseDoc& other) {
                                       for (int i = 0; i < count; ++i) {
                                           const std::string id = FormatInt(6000 + i);
                                           other.AddSubjectInfo(jgSubjectInfo{id, "选修课" + id, "选修" + id, 1}, 0);
                                       }
                                   }),
                  "");
    }
    // The answers to the whole save offered: 是, the open file's own name in the dialog, 否 to the
    // warning that follows, and the dialog cancelled when it comes again.
    void AnswerWholeSaveOntoTheFileThenCancel() {
        host.Clear();
        host.Answer(MsgResult::Yes);
        host.AnswerFile(file.string());
        host.Answer(MsgResult::No);
        host.AnswerFile("");
    }
    // The SchoolInfo rows `at` holds, read from a copy.
    static int SchoolRows(const fs::path& at) {
        const TempDir scratch;
        const fs::path copy = scratch / "copy.qh";
        fs::copy_file(at, copy);
        EXPECT_EQ(WriteJetHeader(copy), 1);
        Db db(copy, DbOpenMode::Inspect);
        DbStatement s = db.Prepare("SELECT COUNT(*) FROM SchoolInfo");
        return s.Step() ? static_cast<int>(s.Column(0).Get<std::int64_t>()) : -1;
    }
    // 保存 says that the file changed behind the program and writes nothing (否 to the whole
    // save), and the close asks, saying the timetable may be in no file (否: let go).
    void ExpectToldChangedAtSaveAndClose() {
        const std::string changed = std::string(kCourseFileChangedText) + "\r\n";
        const std::string lying = ReadFileBytes(file);
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_EQ(Texts(), std::vector<std::string>{changed + kSaveWholeQuestion});
        host.Clear();
        host.Answer(MsgResult::No);
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_EQ(Texts(), std::vector<std::string>{changed + kClosingLosesWork + "\r\n" + kSaveWholeQuestion});
        EXPECT_TRUE(FileHolds(file, lying));
    }
    // The close says nothing and leaves `at` as it lies.
    void ExpectQuietCloseLeaving(const fs::path& at) {
        const std::string lying = ReadFileBytes(at);
        host.Clear();
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << Texts()[0];
        EXPECT_TRUE(FileHolds(at, lying));
    }
    static ino_t NodeOf(const fs::path& at) {
        struct stat st {};
        return ::stat(at.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : host.messages) texts.push_back(m.text);
        return texts;
    }

    TempDir shared;
    fs::path file;
};

// One who changed nothing, after the colleague's save: the close and the offer before the
// program ends say nothing; 保存 writes nothing and says once that another copy saved the
// timetable, which reopening shows. Neither writes a byte, and the colleague's subject stays in
// the file once. The same where the colleague's save fell within the tick of the file's time.
TEST_F(SharedFileTest, AColleaguesSaveIsLeftInTheFileByOneWhoChangedNothing) {
    enum class Step { Close, ProgramEnds, Save };
    for (const bool sameTick : {false, true}) {
        for (const Step step : {Step::Close, Step::ProgramEnds, Step::Save}) {
            SCOPED_TRACE(::testing::Message() << (sameTick ? "within one tick, " : "") << static_cast<int>(step));
            OpenShared();
            ColleagueSaves(sameTick);
            const std::string lying = ReadFileBytes(file);
            host.Clear();
            switch (step) {
            case Step::Close: EXPECT_EQ(doc.CloseCourseFile(), 1); break;
            case Step::ProgramEnds: EXPECT_EQ(doc.OfferWholeSaveBeforeClose(), CloseOffer::FileAsLeft); break;
            case Step::Save:
                EXPECT_EQ(doc.SaveCourseFile(), 1);
                ASSERT_EQ(Texts(), std::vector<std::string>{std::string(kSavedElsewhereNothingToSaveText)});
                EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
                host.Clear();
                break;
            }
            if (step != Step::Save) {
                EXPECT_TRUE(host.messages.empty()) << Texts()[0];
            }
            if (doc.IsOpen()) {
                EXPECT_EQ(doc.CloseCourseFile(), 1);
                EXPECT_TRUE(host.messages.empty()) << Texts()[0];
            }
            EXPECT_TRUE(FileHolds(file, lying));
            EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "009"}));
        }
    }
}

// One with changes of its own, after the colleague's save: 保存 is refused, saying that another
// copy saved the timetable (not that another program changed the file), and offers the whole
// save. Its dialog answered with the open file's own name asks first, 否 the default, and 否
// brings the dialog again: nothing goes over the colleague's save. The close says the same. Only
// 是 to that question writes this copy's timetable over it. The same within one tick.
TEST_F(SharedFileTest, AColleaguesSaveIsToldToOneWithChangesAndNotWrittenOverUnasked) {
    for (const bool sameTick : {false, true}) {
        SCOPED_TRACE(sameTick ? "within one tick" : "");
        OpenShared();
        AddSubject("002", "数学");
        ColleagueSaves(sameTick);
        const std::string lying = ReadFileBytes(file);
        const std::string refused = std::string(kCourseFileSavedElsewhereText) + "\r\n";

        AnswerWholeSaveOntoTheFileThenCancel();
        EXPECT_EQ(doc.SaveCourseFile(), 0);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_EQ(Texts(), (std::vector<std::string>{refused + kSaveWholeQuestion,
                                                     std::string(kWholeSaveOverOthersSaveText)}));
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[1].buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_TRUE(doc.SaveDeclined());
        EXPECT_EQ(doc.IsChanged(), 1);
        EXPECT_TRUE(FileHolds(file, lying));

        // The close says that the changes here, not the timetable, would be in no file; its whole
        // save asks before it goes onto the colleague's save.
        AnswerWholeSaveOntoTheFileThenCancel();
        EXPECT_EQ(doc.CloseCourseFile(), 0);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_EQ(Texts(), (std::vector<std::string>{refused + kClosingLosesChanges + "\r\n" + kSaveWholeQuestion,
                                                     std::string(kWholeSaveOverOthersSaveText)}));
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_EQ(host.messages[1].buttons, MsgButtons::YesNoDefaultNo);
        EXPECT_TRUE(FileHolds(file, lying));

        host.Clear();
        host.Answer(MsgResult::Yes);
        host.AnswerFile(file.string());
        host.Answer(MsgResult::Yes);
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_EQ(host.PendingAnswers(), 0u);
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
        EXPECT_EQ(doc.CloseCourseFile(), 1);
    }
}

// The file copied away (to a stick, a sync folder's other machine) and saved there three times,
// then put back over the file after this copy saved a change: the file holds the timetable at a
// later save, but not the save made here. That is no colleague's save: 保存 tells a file changed
// behind the program (not that there is nothing to save), the close asks, and the whole save
// onto the shared name warns (否 the default; 否 brings the dialog again).
TEST_F(SharedFileTest, ACopyPutBackOverTheFileAfterThisCopysSaveIsAChange) {
    OpenShared();
    const TempDir stick;
    const fs::path copy = stick / "school.qh";
    fs::copy_file(file, copy);
    for (const char* id : {"007", "008", "009"}) ASSERT_EQ(AnotherCopy(copy, jgSubjectInfo{id, id, id, 1}), "");
    AddSubject("002", "数学");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
    const std::string lying = ReadFileBytes(file);
    const std::string changed = std::string(kCourseFileChangedText) + "\r\n";

    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{changed + kSaveWholeQuestion});
    EXPECT_TRUE(FileHolds(file, lying));

    host.Clear();
    host.Answer(MsgResult::Yes);
    host.AnswerFile(file.string());
    host.Answer(MsgResult::No);
    host.AnswerFile(file.string());
    host.Answer(MsgResult::Yes);
    EXPECT_EQ(doc.CloseCourseFile(), 1);
    EXPECT_EQ(host.PendingAnswers(), 0u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{changed + kClosingLosesWork + "\r\n" + kSaveWholeQuestion,
                                                 std::string(kWholeSaveOverChangedFileText),
                                                 std::string(kWholeSaveOverChangedFileText)}));
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[1].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
}

// The week of a copy older than the open: B copies the file to a stick; A saves two subjects and
// closes; at home B saves the stick's copy more often than A did; A opens the file (A's subjects
// in the window) and the stick's copy is put back over it. The file holds a later commit of the
// timetable, but not what A opened: 保存 says that the file changed (not that there is nothing to
// save) and the close asks, saying the timetable may be in no file. The same with a change of A's.
TEST_F(SharedFileTest, ACopyOlderThanWhatThisCopyOpenedPutBackIsAChange) {
    for (const bool changes : {false, true}) {
        SCOPED_TRACE(changes ? "a change pending" : "nothing changed");
        OpenShared();
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        const TempDir stick;
        const fs::path copy = stick / "school.qh";
        fs::copy_file(file, copy);
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        AddSubject("002", "数学");
        AddSubject("003", "英语");
        ASSERT_EQ(doc.SaveCourseFile(), 1);
        ASSERT_EQ(doc.CloseCourseFile(), 1);
        for (const char* id : {"007", "008", "009"}) ASSERT_EQ(AnotherCopy(copy, jgSubjectInfo{id, id, id, 1}), "");
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        if (changes) AddSubject("004", "物理");
        fs::copy_file(copy, file, fs::copy_options::overwrite_existing);
        ExpectToldChangedAtSaveAndClose();
    }
}

// A colleague who opened the file after this copy's open and saved: this copy, which changed and
// saved nothing, closes without a word, and the file stays the colleague's. The same on a file
// that held no mark when opened here (saved only by an earlier release).
TEST_F(SharedFileTest, AColleaguesSaveAfterThisCopysOpenIsLeftInTheFile) {
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "saved by this release" : "no mark");
        file = shared / "school.qh";
        fs::copy_file(TemplateFile(), file, fs::copy_options::overwrite_existing);
        if (marked) {
            ASSERT_EQ(AnotherCopy(file, jgSubjectInfo{"001", "语文", "语文", 1}), "");
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        ColleagueSaves(false);
        ExpectQuietCloseLeaving(file);
    }
}

// A colleague's save is known by the marks the file holds, read page by page: where it made the
// file longer (so that no byte of it needs comparing), the close after it, with this copy's own
// save before it or none, reads a small part of a large file, by every path the process reads.
TEST_F(SharedFileTest, AColleaguesSaveIsKnownWithoutReadingTheWholeFile) {
    for (const bool ownSave : {false, true}) {
        SCOPED_TRACE(ownSave ? "saved here before" : "opened only");
        file = shared / "大.qh";
        fs::remove(file);
        WriteLargeTimetable(file);
        ASSERT_EQ(AnotherCopy(file, jgSubjectInfo{"901", "书法", "书法", 1}), "");
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        if (ownSave) {
            AddSubject("902", "篆刻");
            ASSERT_EQ(doc.SaveCourseFile(), 1);
        }
        const std::uintmax_t before = fs::file_size(file);
        ColleagueSavesElectives(300);
        ASSERT_GT(fs::file_size(file), before);
        const std::string lying = ReadFileBytes(file);
        host.Clear();
        const std::int64_t readBefore = BytesReadByThisProcess();
        ASSERT_GE(readBefore, 0) << "the process's read count cannot be read";
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        const std::int64_t read = BytesReadByThisProcess() - readBefore;
        EXPECT_TRUE(host.messages.empty()) << Texts()[0];
        EXPECT_TRUE(FileHolds(file, lying));
        EXPECT_LT(read, static_cast<std::int64_t>(lying.size()) / 8);
    }
}

// A copy of the file taken before this copy's save and saved once elsewhere has the file's size,
// change counter and header. Within the tick of the file's time (the time kept, or a 2 s clock)
// it is put back over the file: written in place (cp, a file manager's overwrite: the same node)
// or renamed over it by a sync client (another node). The file holds what this copy did not
// write: 保存 says it changed and writes nothing, and the close asks. The file's own bytes and
// time, written over it in place or under another node (a stick plugged back in), are the file
// as left: the save goes in, and the close says nothing.
TEST_F(SharedFileTest, AnOlderCopyPutInTheFilesPlaceWithinTheTickIsAChange) {
    // `to` takes the time of `from`, to the nanosecond.
    const auto sameTime = [](const fs::path& from, const fs::path& to) {
        fs::last_write_time(to, fs::last_write_time(from));
    };
    // `from`'s bytes put in the place of the file within its tick.
    const auto putBack = [&](const fs::path& from, bool inPlace) {
        if (inPlace) {
            ChangeKeepingTime(file, [&] { fs::copy_file(from, file, fs::copy_options::overwrite_existing); });
            return;
        }
        sameTime(file, from);
        fs::rename(from, file);
    };
    for (const bool inPlace : {true, false}) {
        for (const bool twoSecondClock : {false, true}) {
            SCOPED_TRACE(std::string(inPlace ? "written in place" : "renamed over it") +
                         (twoSecondClock ? ", a 2 s clock" : ", the time kept"));
            OpenShared();
            const fs::path copy = shared / "同步副本.qh";
            fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
            ASSERT_EQ(AnotherCopy(copy, jgSubjectInfo{"007", "音乐", "音乐", 1}), "");
            AddSubject("002", "数学");
            ASSERT_EQ(doc.SaveCourseFile(), 1);
            ASSERT_EQ(fs::file_size(copy), fs::file_size(file));
            ASSERT_EQ(ReadFileBytes(copy).substr(15, 85), ReadFileBytes(file).substr(15, 85));
            if (twoSecondClock) {
                // The file's time as such a clock keeps it, and this copy's look at it since.
                const auto t = fs::last_write_time(file);
                const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
                fs::last_write_time(file, fs::file_time_type(std::chrono::seconds(seconds - seconds % 2)));
                ASSERT_TRUE(doc.JudgeOpenFile().text.empty());
            }
            const ino_t node = NodeOf(file);
            putBack(copy, inPlace);
            ASSERT_EQ(NodeOf(file) == node, inPlace);
            AddSubject("003", "英语");
            ExpectToldChangedAtSaveAndClose();
        }
    }

    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "its own bytes in place" : "its own bytes under another node");
        OpenShared();
        const fs::path again = shared / "再插入.qh";
        fs::copy_file(file, again, fs::copy_options::overwrite_existing);
        putBack(again, inPlace);
        AddSubject("002", "数学");
        host.Clear();
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << Texts()[0];
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
        ExpectQuietCloseLeaving(file);
    }
}

// The judge of a file that holds marks, the place of the newest one's row known (a few bytes
// read) or not (the marks read page by page): the file as left is as left, and within its tick an
// older copy of the same size and counter written over it in place is a change; a colleague's save
// is another copy's save. A read of the file that fails in either is the disk's fault, and 保存
// tells it with the disk's text. A file that held no mark keeps the earlier rule.
TEST_F(SharedFileTest, TheKnownMarkIsReadWhereItsRowLayOrPageByPage) {
    OpenShared();
    const fs::path older = shared / "旧副本.qh";
    fs::copy_file(file, older);
    ASSERT_EQ(AnotherCopy(older, kArt), "");
    AddSubject("002", "数学");
    ASSERT_EQ(doc.SaveCourseFile(), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const std::string left = ReadFileBytes(file);
    const std::optional<FileFingerprint> fingerprint = TakeFileFingerprint(file);
    ASSERT_TRUE(fingerprint);
    KnownSaveMark placed;
    {
        Db db = Db::InspectUnderSqliteHeader(file);
        const std::optional<std::int64_t> mark = NewestSaveMark(db);
        ASSERT_TRUE(mark);
        placed = LocateSaveMark(db, *mark);
    }
    ASSERT_GT(placed.at, 0);
    KnownSaveMark unplaced;
    unplaced.mark = placed.mark;
    // Reads past the file's header fail, as on a failing disk.
    const auto failingPastHeader = [&](const std::optional<KnownSaveMark>& known) {
        SetFileReadForTesting([](const fs::path&, std::int64_t at, std::size_t) { return at >= 100; });
        const FileSince judged = JudgeFileSince(file, fingerprint, nullptr, known);
        SetFileReadForTesting(nullptr);
        return judged;
    };
    const auto inPlaceWithinTheTick = [&](const fs::path& from) {
        ChangeKeepingTime(file, [&] { fs::copy_file(from, file, fs::copy_options::overwrite_existing); });
    };
    for (const KnownSaveMark& known : {placed, unplaced}) {
        SCOPED_TRACE(known.at < 0 ? "the place unknown" : "the place known");
        EXPECT_EQ(JudgeFileSince(file, fingerprint, nullptr, known), FileSince::Unchanged);
        EXPECT_EQ(failingPastHeader(known), FileSince::Unreadable);
        inPlaceWithinTheTick(older);
        EXPECT_EQ(JudgeFileSince(file, fingerprint, nullptr, known), FileSince::Changed);
        ChangeKeepingTime(file, [&] { WriteFileBytes(file, left); });
        EXPECT_EQ(JudgeFileSince(file, fingerprint, nullptr, known), FileSince::Unchanged);
    }
    inPlaceWithinTheTick(older);
    EXPECT_EQ(JudgeFileSince(file, fingerprint), FileSince::Unchanged);
    ChangeKeepingTime(file, [&] { WriteFileBytes(file, left); });

    // A colleague's save that makes the file longer: judged by the marks alone.
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    ColleagueSavesElectives(1000);
    ASSERT_GT(fs::file_size(file), left.size());
    EXPECT_EQ(JudgeFileSince(file, fingerprint, nullptr, placed), FileSince::SavedElsewhere);
    EXPECT_EQ(failingPastHeader(placed), FileSince::Unreadable);
    SetFileReadForTesting([](const fs::path&, std::int64_t at, std::size_t) { return at >= 100; });
    const OpenFileProblem problem = doc.JudgeOpenFile();
    SetFileReadForTesting(nullptr);
    EXPECT_EQ(problem.text, kCourseFileDiskErrorText);
    ExpectQuietCloseLeaving(file);
}

// The mark a later commit must hold is the file's as this copy last wrote it: after a whole save
// into a new file, that file's, so that a colleague's save of the new file is told as such; after
// a save that wrote its rows and mark and then rolled back (the file found damaged before the
// commit), the one known before, which the file still holds.
TEST_F(SharedFileTest, TheMarkKnownIsTheOneTheFileHoldsAfterAWholeSaveOrASaveRolledBack) {
    OpenShared();
    AddSubject("002", "数学");
    const fs::path moved = shared / "另存.qh";
    host.Clear();
    host.Answer(MsgResult::Yes);
    host.AnswerFile(moved.string());
    ASSERT_EQ(doc.SaveWholeToNewFile("", OthersWork::None), 1);
    ASSERT_EQ(doc.FilePath(), moved.string());
    ASSERT_EQ(AnotherCopy(moved, kArt), "");
    host.Clear();
    EXPECT_EQ(doc.CloseCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty()) << Texts()[0];

    file = shared / "大.qh";
    SchoolSize size;
    size.grades = 1;
    size.classesPerGrade = 3;
    size.teachers = 10;
    size.substitutions = 5;
    WriteLargeTimetable(file, size);
    ASSERT_EQ(AnotherCopy(file, jgSubjectInfo{"901", "书法", "书法", 1}), "");
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    const std::string sound = ReadFileBytes(file);
    const std::uint32_t leaf = LastLeafPage(file, "CourseAll");
    ChangeKeepingTime(file, [&] { WriteGarbagePage(file, leaf); });
    AddSubject("902", "篆刻");
    host.Clear();
    host.Answer(MsgResult::No);
    ASSERT_EQ(doc.SaveCourseFile(), 0);
    ASSERT_EQ(host.messages.size(), 1u);
    ASSERT_EQ(host.messages[0].text.rfind(kCourseFileCheckFaultText, 0), 0u) << host.messages[0].text;
    ChangeKeepingTime(file, [&] { WriteFileBytes(file, sound); });
    ASSERT_EQ(AnotherCopy(file, jgSubjectInfo{"903", "国画", "国画", 1}), "");
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.CloseCourseFile(), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kCourseFileSavedElsewhereText) + "\r\n" +
                                                kClosingLosesChanges + "\r\n" + kSaveWholeQuestion});
}

// A table of the marks' name that another program made in another shape (without the mark's
// column, with another column that must be given, WITHOUT ROWID, a view): the program leaves it
// alone. 保存 writes the change without a mark, and a colleague's later save is told as such,
// by the rule for a file without marks.
TEST_F(SharedFileTest, AMarksTableOfAnotherShapeTakesTheSaveWithoutAMark) {
    const char* shapes[] = {
        "CREATE TABLE BaocunJilu(xuhao INTEGER PRIMARY KEY, shijian TEXT)",
        "CREATE TABLE BaocunJilu(xuhao INTEGER PRIMARY KEY, biaoji INTEGER NOT NULL, yonghu TEXT NOT NULL)",
        "CREATE TABLE BaocunJilu(xuhao INTEGER PRIMARY KEY, biaoji INTEGER NOT NULL) WITHOUT ROWID",
        "CREATE VIEW BaocunJilu AS SELECT 1 AS xuhao, 2 AS biaoji",
    };
    for (const char* shape : shapes) {
        SCOPED_TRACE(shape);
        file = shared / "school.qh";
        fs::remove(file);
        CourseFileBuilder(file).Exec(shape).Finish();
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        AddSubject("001", "语文");
        host.Clear();
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << Texts()[0];
        EXPECT_EQ(SubjectIds(file), std::vector<std::string>{"001"});
        ColleagueSaves(false);
        host.Clear();
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << Texts()[0];
        EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "009"}));
    }
}

// A write into the file between the save's look at it and its write lock is caught under the
// lock, and the whole save then offered warns before it goes onto the file's own name.
TEST_F(SharedFileTest, AWriteBetweenTheLookAndTheWriteLockIsToldWithTheWarning) {
    OpenShared();
    AddSubject("002", "数学");
    const BeforeSaveLock hook([&] {
        Db other(file);  // the save's own connection has put the database header back
        other.Exec("INSERT INTO SubjectInfo(ID,quancheng,jiancheng,type) VALUES('009','美术','美术',1)");
        other.Close();
    });
    AnswerWholeSaveOntoTheFileThenCancel();
    EXPECT_EQ(doc.SaveCourseFile(), 0);
    EXPECT_EQ(host.PendingAnswers(), 0u);
    EXPECT_EQ(Texts(), (std::vector<std::string>{std::string(kCourseFileChangedText) + "\r\n" + kSaveWholeQuestion,
                                                 std::string(kWholeSaveOverChangedFileText)}));
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].buttons, MsgButtons::YesNoDefaultNo);
    EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "009"}));
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.CloseCourseFile(), 1);
}

// 修改 pressed without a change, and a value typed and typed back, leave every row as the file
// holds it: after a colleague's save the close says nothing and 保存 says only that another
// copy saved; neither writes a byte.
TEST_F(SharedFileTest, EditsThatChangeNothingAreNoChangesAfterAColleaguesSave) {
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving ? "保存" : "close");
        OpenShared();
        doc.UpdateSubjectInfo(jgSubjectInfo{"001", "语文", "语文", 1}, 1);
        doc.UpdateSubjectInfo(jgSubjectInfo{"001", "语文课", "语文", 1}, 1);
        doc.UpdateSubjectInfo(jgSubjectInfo{"001", "语文", "语文", 1}, 1);
        ASSERT_EQ(doc.IsChanged(), 1);
        EXPECT_FALSE(doc.HasChangesToWrite());
        ColleagueSaves(false);
        const std::string lying = ReadFileBytes(file);
        host.Clear();
        if (saving) {
            EXPECT_EQ(doc.SaveCourseFile(), 1);
            EXPECT_EQ(Texts(), std::vector<std::string>{std::string(kSavedElsewhereNothingToSaveText)});
            host.Clear();
        }
        EXPECT_EQ(doc.CloseCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << Texts()[0];
        EXPECT_TRUE(FileHolds(file, lying));
    }
}

// 新建 after another timetable was opened, saved and closed in the same run: the new file holds
// its school row, and another copy's open and 保存 with nothing changed leave it byte for byte.
// A file without its school row (made so before, or by another program) is no change of the
// user's: after a colleague's save its close offers nothing.
TEST_F(SharedFileTest, ANewTimetableHoldsItsSchoolRowAndAFileWithoutOneIsNoChange) {
    OpenShared();
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const fs::path fresh = shared / "新学期.qh";
    ASSERT_EQ(NewCourseFile(fresh, Template(), host), 0);
    ASSERT_EQ(doc.OpenCourseFile(fresh.string()), 1);
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_EQ(SchoolRows(fresh), 1);
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    const std::string made = ReadFileBytes(fresh);
    EXPECT_EQ(RunInChild([&]() -> std::string {
                  ScriptedHost quiet;
                  CCourseDoc other;
                  other.SetHost(&quiet);
                  g_pCourseDoc = &other;
                  if (other.OpenCourseFile(fresh.string()) != 1) return "not opened";
                  if (other.SaveCourseFile() != 1) return "not saved";
                  return other.CloseCourseFile() == 1 && quiet.messages.empty() ? "" : "not closed quietly";
              }),
              "");
    EXPECT_TRUE(FileHolds(fresh, made));

    const fs::path bare = shared / "无学校记录.qh";
    fs::copy_file(TemplateFile(), bare);
    ASSERT_EQ(SchoolRows(bare), 0);
    ASSERT_EQ(doc.OpenCourseFile(bare.string()), 1);
    EXPECT_FALSE(doc.HasChangesToWrite());
    ASSERT_EQ(AnotherCopy(bare, kArt), "");
    ExpectQuietCloseLeaving(bare);
}

// A school row whose start date the program cannot read (NULL, or text another program wrote)
// loads as no date, the same each time: 保存 with nothing changed writes nothing.
TEST_F(SharedFileTest, AStartDateThatReadsAsNoDateIsNoChange) {
    for (const char* date : {"NULL", "'九月一日'"}) {
        SCOPED_TRACE(date);
        file = shared / "school.qh";
        fs::copy_file(TemplateFile(), file, fs::copy_options::overwrite_existing);
        {
            SignedFileConnection c(file, appDir.path(), host);
            ASSERT_TRUE(c.HeaderRestored());
            c.Connect().Exec(std::string("INSERT INTO SchoolInfo(SchoolName,KaixueRiqi) VALUES('一中',") + date + ")");
            c.Disconnect();
            ASSERT_EQ(c.Sign(), 1);
        }
        ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
        ASSERT_FALSE(doc.WorkingSchool().info.KaixueRiqi.IsValid());
        EXPECT_FALSE(doc.HasChangesToWrite());
        const std::string lying = ReadFileBytes(file);
        host.Clear();
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty()) << Texts()[0];
        EXPECT_TRUE(FileHolds(file, lying));
        ASSERT_EQ(doc.CloseCourseFile(), 1);
    }
}

// A save with nothing to write writes nothing: not a byte, not the file's time. Between an edit
// and 保存, commits of another copy that changed no row leave the file as left, and the save
// goes into it, each row once: an earlier release's save with nothing changed (the identity and
// the school row written again), and the identity given by a colleague's open where this copy's
// own open could not give it (its disk full then).
TEST_F(SharedFileTest, ACommitThatChangesNoRowLeavesTheFileAsLeft) {
    OpenShared();
    const auto unchangedBySave = [&] {
        struct stat before {};
        ASSERT_EQ(::stat(file.c_str(), &before), 0);
        const std::string bytes = ReadFileBytes(file);
        host.Clear();
        EXPECT_EQ(doc.SaveCourseFile(), 1);
        EXPECT_TRUE(host.messages.empty());
        struct stat after {};
        ASSERT_EQ(::stat(file.c_str(), &after), 0);
        EXPECT_TRUE(FileHolds(file, bytes));
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    };
    unchangedBySave();
    ASSERT_EQ(doc.CloseCourseFile(), 1);
    ASSERT_EQ(doc.OpenCourseFile(file.string()), 1);
    unchangedBySave();

    AddSubject("002", "数学");
    const std::uint32_t counter = TakeFileFingerprint(file)->changeCounter;
    EXPECT_EQ(RunInChild([&]() -> std::string {
                  SignedFileConnection c(file, appDir.path());
                  if (!c.HeaderRestored()) return "not restored";
                  Db& db = c.Connect();
                  db.Exec("BEGIN IMMEDIATE");
                  db.Exec("PRAGMA user_version = " + FormatInt(static_cast<std::int32_t>(FileIdentityOf(file))));
                  db.Exec("UPDATE SchoolInfo SET SchoolName=SchoolName,SchoolJiancheng=SchoolJiancheng,"
                          "CourseName=CourseName,KaixueRiqi=KaixueRiqi,WeekDayNum=WeekDayNum");
                  db.Exec("COMMIT");
                  c.Disconnect();
                  return c.Sign() ? "" : "not signed";
              }),
              "");
    ASSERT_GT(TakeFileFingerprint(file)->changeCounter, counter);
    host.Clear();
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty()) << Texts()[0];
    EXPECT_EQ(SubjectIds(file), (std::vector<std::string>{"001", "002"}));
    ASSERT_EQ(doc.CloseCourseFile(), 1);

    // A timetable without an identity, opened here on a full disk.
    const fs::path old = shared / "old.qh";
    fs::copy_file(TemplateFile(), old);
    {
        const FullDisk full(shared.path());
        ASSERT_EQ(doc.OpenCourseFile(old.string()), 1);
    }
    ASSERT_EQ(FileIdentityOf(old), 0u);
    AddSubject("003", "英语");
    EXPECT_EQ(AnotherCopy(old), "");
    ASSERT_NE(FileIdentityOf(old), 0u);
    host.Clear();
    EXPECT_EQ(doc.SaveCourseFile(), 1);
    EXPECT_TRUE(host.messages.empty()) << Texts()[0];
    EXPECT_EQ(SubjectIds(old), std::vector<std::string>{"003"});
}

// A colleague's timetable (another user's, mode 644) that this user may read but not write: the
// open says that this user may not write it, naming its owner, not that it is read-only; and so
// does 保存 where the file's mode changed so while it was open here. For root, who writes any
// file, the second account in a child.
TEST_F(SharedFileTest, AColleaguesFileThisUserMayNotWriteIsToldByItsPermissions) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file is made as root";
    ASSERT_EQ(::chmod(shared.path().c_str(), 0777), 0);
    OpenShared();
    AddSubject("002", "数学");
    fs::permissions(file, fs::perms(0644));
    const std::string lying = ReadFileBytes(file);
    EXPECT_EQ(RunInChild(
                  [&]() -> std::string {
                      host.Clear();
                      host.Answer(MsgResult::No);
                      if (doc.SaveCourseFile() != 0) return "saved";
                      if (Texts() != std::vector<std::string>{NoWritePermissionText("root") + "\r\n" +
                                                              kSaveWholeQuestion})
                          return ::testing::PrintToString(Texts());
                      if (NoWritePermissionText("root") !=
                          "当前用户没有写入课程表文件的权限(文件属于用户root),不能保存到这个文件.")
                          return NoWritePermissionText("root");
                      host.Clear();
                      host.Answer(MsgResult::No);
                      if (doc.CloseCourseFile() != 1) return "not closed";
                      if (doc.OpenCourseFile(file.string()) != 0) return "opened";
                      if (doc.OpenProblem() != CourseFileProblem::NoWritePermission) return "another problem";
                      const std::string why = CourseFileProblemText(doc.OpenProblem(), file);
                      return why == "当前用户没有写入该文件的权限(文件属于用户root),不能打开.可以请用户root或管理员给当前用户"
                                    "写入这个文件的权限."
                                 ? ""
                                 : why;
                  },
                  kOtherUserId),
              "");
    EXPECT_TRUE(FileHolds(file, lying));
    host.Clear();
    host.Answer(MsgResult::No);
    EXPECT_EQ(doc.CloseCourseFile(), 1);
}

// Timetables of other users that this user may read but not write: one no one may write (mode
// 444) is told read-only, not as its owner's; one whose owner this machine has no name for names
// that user by number, once.
TEST_F(SharedFileTest, AFileNoOneMayWriteOrOfAnUnnamedOwnerIsToldAsItIs) {
    if (::geteuid() != 0) GTEST_SKIP() << "another user's file is made as root";
    ASSERT_EQ(::chmod(shared.path().c_str(), 0777), 0);
    file = shared / "school.qh";
    fs::copy_file(TemplateFile(), file);
    const auto openedAs = [&](CourseFileProblem problem, const std::string& said) {
        return RunInChild(
            [&]() -> std::string {
                host.Clear();
                if (doc.OpenCourseFile(file.string()) != 0) return "opened";
                if (doc.OpenProblem() != problem) return "another problem";
                const std::string why = CourseFileProblemText(problem, file);
                return why == said && host.messages.empty() ? "" : why;
            },
            kOtherUserId);
    };
    fs::permissions(file, fs::perms(0444));
    EXPECT_EQ(openedAs(CourseFileProblem::ReadOnly, "该文件是只读的(只读文件或只读磁盘),不能打开."), "");

    constexpr uid_t kUnnamedUser = 4242;
    ASSERT_EQ(::getpwuid(kUnnamedUser), nullptr);
    fs::permissions(file, fs::perms(0644));
    ASSERT_EQ(::chown(file.c_str(), kUnnamedUser, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(openedAs(CourseFileProblem::NoWritePermission,
                       "当前用户没有写入该文件的权限(文件属于用户号4242),不能打开.可以请用户号4242或管理员给当前用户"
                       "写入这个文件的权限."),
              "");
    EXPECT_EQ(RunInChild(
                  [&]() -> std::string {
                      const std::string said = NoWritePermissionText(OwnerWhoseFileThisUserMayNotWrite(file).value_or(""));
                      return said == "当前用户没有写入课程表文件的权限(文件属于用户号4242),不能保存到这个文件." ? "" : said;
                  },
                  kOtherUserId),
              "");
}

}  // namespace
