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
    SchoolDoc& Teacher(const std::string& id, const std::string& name = {});
    SchoolDoc& RoomType(const std::string& id, const std::string& name = {});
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
};

// A slot: day, period, half-day.
inline Timeslice Ts(int day, int period, int wubie) { return Timeslice{day, period, wubie}; }
