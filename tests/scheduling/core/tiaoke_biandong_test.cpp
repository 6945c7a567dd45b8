/*
 * Checks the lists of classes, teachers and rooms whose lessons differ between the stored and the
 * working timetable. Each test edits the working lessons of a small school and compares the names
 * that ComputeBiandong yields. Teacher names come out in pinyin order, taken from a Hanzi table
 * written to a temporary file, which the fixture clears again on exit.
 */
#include "scheduling/core/tiaoke_biandong.h"

#include <gtest/gtest.h>

#include "platform/hanziku.h"
#include "scheduling/core/tiaoke_fixture.h"
#include "support/hanziku_fixture.h"
#include "support/temp_dir.h"

namespace {

struct Listed {
    std::vector<std::string> banjis, teachers, rooms;
};

// Turns the three computed sets into their display names.
Listed List(const CCourseDoc& doc) {
    const BiandongSets sets = ComputeBiandong(doc.Data());
    return {BanjiNames(sets.banjis), TeacherNames(sets.teachers), RoomNames(sets.rooms)};
}

using Names = std::vector<std::string>;

struct BiandongSchool : TiaokeSchool {
    // Lesson 00011: class 00101, 物理 taught by 张三, given room 00101 below so that a move also lists
    // a room.
    jgCourseAll lesson = MakeLesson("00011", "00101", "003", "001", Ts(1, 1, 1));
    TempDir dir;
    BiandongSchool() {
        // Pinyin order differs from code order here: li < zhang, while 李 > 张.
        WriteBinaryFile(dir.path() / "HanziKu.dat",
                        HanziKuBytes({{u'张', u"zhang"}, {u'李', u"li"}, {u'王', u"wang"}, {u'赵', u"zhao"}}));
        LoadHanziKu(dir.path() / "HanziKu.dat");
        lesson.JiaoshiBanji = "00101";
        doc.Lesson(lesson);
        // Lesson 00012: class 00102, 数学 taught by 李四, with no room.
        doc.Lesson(MakeLesson("00012", "00102", "001", "002", Ts(1, 1, 1)));
    }
    // The Hanzi table is global, so it is emptied here to keep later tests from sorting with it.
    ~BiandongSchool() { g_HanziKu.clear(); }
};

TEST(TiaokeBiandong, NothingListedAsStored) {
    BiandongSchool s;
    const Listed l = List(s.doc);
    EXPECT_TRUE(l.banjis.empty() && l.teachers.empty() && l.rooms.empty());
}

TEST(TiaokeBiandong, MovedLessonListsClassTeacherAndRoom) {
    BiandongSchool s;
    // Delete then add moves the lesson to slot (2,1,1), so its class, teacher and room are all
    // listed.
    s.doc.DeleteCourseAll(s.lesson, 0);
    jgCourseAll moved = s.lesson;
    moved.ts = Ts(2, 1, 1);
    s.doc.AddCourseAll(moved, 0);
    const Listed l = List(s.doc);
    EXPECT_EQ(l.banjis, Names{"高一1班"});
    EXPECT_EQ(l.teachers, Names{"张三"});
    EXPECT_EQ(l.rooms, Names{"物理室"});
    // Saving makes it the stored timetable again.
    s.doc.MarkSaved();
    EXPECT_TRUE(List(s.doc).banjis.empty());
}

TEST(TiaokeBiandong, GainedAndLostLessonsAreListed) {
    BiandongSchool s;
    s.doc.AddCourseAll(MakeLesson("00013", "00103", "002", "003", Ts(3, 1, 1)), 0);
    s.doc.DeleteCourseAll(MakeLesson("00012", "", "", "", Timeslice{}), 0);
    const Listed l = List(s.doc);
    // The added lesson brings 高一3班 and 王五, and the removed one brings 高一2班 and 李四; neither lesson
    // has a room.
    EXPECT_EQ(l.banjis, (Names{"高一2班", "高一3班"}));
    EXPECT_EQ(l.teachers, (Names{"李四", "王五"}));  // pinyin order: li, wang
    EXPECT_TRUE(l.rooms.empty());
}

TEST(TiaokeBiandong, LockingListsNothingATeacherChangeNoRoom) {
    BiandongSchool s;
    jgCourseAll locked = s.lesson;
    locked.lock = 1;
    // A change to the lock flag alone lists nothing; the teacher change after it lists the class
    // and both teachers, old and new.
    s.doc.UpdateCourseAll(locked, 0);
    EXPECT_TRUE(List(s.doc).banjis.empty());
    jgCourseAll other = locked;
    other.teacher = "002";
    s.doc.UpdateCourseAll(other, 0);
    const Listed l = List(s.doc);
    EXPECT_EQ(l.banjis, Names{"高一1班"});
    EXPECT_EQ(l.teachers, (Names{"李四", "张三"}));  // pinyin order
    EXPECT_TRUE(l.rooms.empty());
}

TEST(TiaokeBiandong, DeletedClassIsNotListed) {
    BiandongSchool s;
    // With class 00102 gone from the working class list, its lost lesson names no class, though
    // its teacher 李四 is still listed.
    s.doc.Mut().BanjiInfo.working.Delete("00102");
    s.doc.DeleteCourseAll(MakeLesson("00012", "", "", "", Timeslice{}), 0);
    const Listed l = List(s.doc);
    EXPECT_TRUE(l.banjis.empty());
    EXPECT_EQ(l.teachers, Names{"李四"});
}

}  // namespace
