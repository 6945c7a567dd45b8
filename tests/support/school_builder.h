#pragma once
// A small school built in memory: a document whose tables tests fill row by row.
// Every row goes into the stored and the working block, as if loaded from a file.
#include <string>
#include <initializer_list>

#include "document/course_doc.h"

class SchoolDoc : public CCourseDoc {
public:
    CourseDocData& Mut() { return data_; }

    // Days 1..days named 星期一.., half-days with the given numbers of periods; every
    // period of every day becomes a school slot.
    SchoolDoc& Week(int days, int zaodu, int mor, int aft, int eve);
    // Removes one slot from the school's slot list (a period the school does not hold).
    SchoolDoc& DropSlot(const Timeslice& ts);

    SchoolDoc& Grade(const std::string& id, int banjinum = 0, const std::string& name = {});
    SchoolDoc& Class(const std::string& id, int pupils = 40, const std::string& name = {});
    SchoolDoc& Subject(const std::string& id, int type = 1, const std::string& name = {});
    SchoolDoc& Teacher(const std::string& id, const std::string& name = {}, const std::string& group = {});
    // A teaching-research group.
    SchoolDoc& Group(const std::string& id, const std::string& name = {});
    // As after a save: the stored tables become the working ones, nothing pending.
    SchoolDoc& MarkSaved();
    // A classroom type whose count says it has `rooms` rooms (the rooms are added apart).
    SchoolDoc& RoomType(const std::string& id, const std::string& name = {}, int rooms = 0);
    SchoolDoc& Room(const std::string& id, int seats = 50, const std::string& name = {});
    SchoolDoc& GradeCourse(const std::string& grade, const std::string& subject, int num,
                           const std::string& roomType = {});
    SchoolDoc& Xuanke(const std::string& teacher, const std::string& banji, const std::string& subject, int num);
    SchoolDoc& HeadTeacher(const std::string& banji, const std::string& teacher);
    SchoolDoc& HeadTeacherSlot(const Timeslice& ts);
    SchoolDoc& Hebanke(const jgHebankeT& head, std::initializer_list<std::string> classes);
    SchoolDoc& Danshuangke(const jgDanshuangKeB& head, const jgDanshuangKeT& odd, const jgDanshuangKeT& even);
    SchoolDoc& Liantang(const std::string& grade, const std::string& subject, int cishu, int num);
    SchoolDoc& ZhengkeZaodu(const std::string& zhengke, const std::string& zaodu);
    // A lesson with its id given (five digits).
    SchoolDoc& Lesson(const jgCourseAll& lesson);
    SchoolDoc& Lesson(const std::string& id, const std::string& banji, const std::string& subject,
                      const std::string& teacher, Timeslice ts, int type = 1);

    // ---- the exam plan ----
    // A session on a date, from sdt to edt (hour and minute on 2010-01-01).
    SchoolDoc& Changci(const std::string& id, const std::string& name, const DateTime& riqi, int sHour = 8,
                       int sMin = 0, int eHour = 10, int eMin = 0);
    SchoolDoc& Xiangmu(const std::string& id, const std::string& changci, const std::string& subject,
                       const std::string& name = {}, int sHour = 8, int sMin = 0, int eHour = 10, int eMin = 0);
    SchoolDoc& Kaochang(const std::string& id, const std::string& name = {}, int renshu = 30);
    // A room of an item (its session taken from the item) with its invigilators.
    SchoolDoc& XiangmuKaochang(const std::string& xiangmu, const std::string& kaochang, int teacherNum);
    SchoolDoc& XiangmuTeacher(const std::string& xiangmu, const std::string& teacher);
    SchoolDoc& KaochangBanji(const std::string& kaochang, const std::string& banji, int renshu = 30);
    // A duty (its session taken from the item).
    SchoolDoc& KaochangTeacher(const std::string& xiangmu, const std::string& kaochang, const std::string& teacher);
    SchoolDoc& JiankaoCishu(const std::string& teacher, int zuiduo, int zhishao = 0);

    // ---- substitute teaching ----
    SchoolDoc& LeaveType(const std::string& id, const std::string& name);
    // A substitute record, which names its teachers, class and subject: `dTeacher` takes
    // the lesson of `qTeacher` at `ts` on `riqi`, for leave of type `xingzhi` (an ID).
    SchoolDoc& Daike(const std::string& qTeacher, const std::string& dTeacher, const std::string& banji,
                     const std::string& subject, const DateTime& riqi, Timeslice ts, const std::string& xingzhi);
    // A holiday record: class `banji` has no lesson at `ts` on `riqi`.
    SchoolDoc& Holiday(const DateTime& riqi, Timeslice ts, const std::string& banji, const std::string& yuanyin = {});
};

// A slot: day, period, half-day.
inline Timeslice Ts(int day, int period, int wubie) { return Timeslice{day, period, wubie}; }
