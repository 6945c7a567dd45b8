#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "model/timeslice.h"
#include "platform/date_time.h"

// One plain record per table of a timetable file. Fields keep the order of the
// record, not of the table's columns; texts are UTF-8, identifiers are texts.
// Records carry no comparison operators: the tables compare the fields their keys name.

// The number of a row of a table whose key another program may have written more than
// once (substitute lessons, holidays): the file's rowid as loaded, or the number the
// document gave a new row. Rows of one key differ in it; a record without one (built by
// hand, not held by the document) stands for the first row of its key.
using RowId = std::optional<std::int64_t>;

// ---- School structure and names ----

struct jgSchoolInfo {
    std::string SchoolName = "测试学校";
    std::string SchoolJiancheng;
    std::string CourseName;
    DateTime KaixueRiqi = DateTime::FromFields(2010, 3, 28, 13, 28, 0);
    int WeekDayNum = 0;
    int zaodunum = 0;
    int mornum = 0;
    int aftnum = 0;
    int evenum = 0;
    bool operator==(const jgSchoolInfo&) const = default;
};

struct jgXingqiInfo {
    int xuhao = 0;  // display order
    int tian = 0;   // day number: the day of every slot
    std::string quancheng;
    std::string jiancheng;
};

struct jgSubjectInfo {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
    int type = 0;  // 1 正课, 2 早读, 3 晚自习, 4 自习
};

struct jgGradeInfo {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
    int banjinum = 0;
};

struct jgBanjiInfo {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
    std::string banzhuren;
    int num = 0;
};

struct jgTeacherInfo {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
    std::string jiaoyanzu;
    std::string phone;
};

// Classroom type.
struct jgJiaoshiInfo {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
    int num = 0;  // rooms of the type
};

// Classroom.
struct jgJiaoshiBanjiInfo {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
    int num = 0;  // capacity
};

struct jgJiaoyanInfo {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
};

struct jgQingjiaXingzhi {
    std::string ID;
    std::string quancheng;
    std::string jiancheng;
};

// ---- Course assignment ----

struct jgGradeXuanke {
    std::string grade;
    std::string subject;
    int num = 0;
    std::string jiaoshi;  // classroom-type identifier
};

struct jgTeacherXuanke {
    std::string teacher;
    std::string banji;
    std::string subject;
    int num = 0;
};

struct jgBanzhuren {
    std::string banji;
    std::string teacher;
};

struct jgHebankeT {
    std::string id;
    std::string teacher;
    std::string subject;
    int num = 0;
    int banjishu = 0;
    std::string jiaoshi;
};

struct jgHebankeB {
    std::string id;
    std::string banji;
};

struct jgDanshuangKeB {
    std::string id;
    std::string banji;
    int num = 0;
};

struct jgDanshuangKeT {
    std::string id;
    std::string teacher;
    std::string subject;
    int ds = 0;        // 1 odd week, any other value even week
    std::string note;  // never stored
};

// ---- Scheduling restrictions (tag: 1 preferred, 2 fixed, 3 avoid, 4 forbidden) ----

struct jgSubjectResKepai {
    std::string grade;
    std::string subject;
    Timeslice ts;
    int tag = 0;
};

struct jgSubjectResDayNum {
    std::string grade;
    std::string subject;
    int Xingqi = 0;
    int mornum = 0;
    int aftnum = 0;
    int evenum = 0;
    int daynum = 0;
};

struct jgSubjectResWeekKejieNum {
    std::string subject;
    std::string grade;
    Timeslice ts;  // day 0
    int num = 0;
};

struct jgSubjectResWeekWubieNum {
    std::string grade;
    std::string subject;
    int Wubie = 0;
    int num = 0;
};

struct jgSubjectResQuanxiao {
    std::string subject;
    int tongshinum = 0;
};

struct jgSubjectLiantang {
    std::string grade;
    std::string subject;
    int cishu = 0;
    int num = 0;
};

struct jgSubjectResDayHuchi {
    std::string grade;
    std::string subject1;
    std::string subject2;
};

struct jgZhengkeZaodu {
    std::string zhengke;
    std::string zaodu;
};

struct jgTeacherResKepai {
    std::string teacher;
    Timeslice ts;
    int tag = 0;
};

struct jgTeacherResDayNum {
    std::string teacher;
    int Xingqi = 0;
    int mornum = 0;
    int aftnum = 0;
    int evenum = 0;
    int daynum = 0;
};

struct jgTeacherResWeekKejieNum {
    std::string teacher;
    Timeslice ts;  // day 0
    int num = 0;
};

struct jgTeacherResWeekWubieNum {
    std::string teacher;
    int Wubie = 0;
    int num = 0;
};

struct jgTeacherResKejieHuchi {
    std::string teacher1;
    std::string teacher2;
};

// ---- The timetable ----

struct jgCourseAll {
    std::string id;  // five digits
    std::string banji;
    std::string subject;
    std::string teacher;
    Timeslice ts;
    std::string hebanid;
    std::string DanshuangID;
    std::string JiaoshiBanji;
    int ds = 0;
    int type = 0;  // 1 ordinary, 2 combined-class, 3 odd/even-week, 4 self-study; 0 empty cell
    int lock = 0;
};

// ---- Substitute teaching, holidays and bell schedule ----

struct jgDaike {
    std::string qTeacher;
    std::string DTeacher;
    std::string banji;
    std::string subject;
    std::string yuanyin;
    std::string beizhu;
    std::string xingzhi;
    Timeslice ts;
    DateTime riqi = DateTime::Now();
    int banjiNum = 0;
    int zhouci = 0;
    int leixing = 0;  // kind of the covered lesson; never stored
    RowId rowId;      // which row of its table this is; not a column
};

struct jgFangjia {
    DateTime riqi = DateTime::Now();
    Timeslice ts;
    std::string yuanyin;
    std::string banji;
    std::string beizhu;
    RowId rowId;  // which row of its table this is; not a column
};

struct jgZuoxiShijian {
    int wubie = 0;
    std::string xiangmu;
    DateTime dt_start = DateTime::Now();
    DateTime dt_end = DateTime::Now();
    int xuhao = 0;
};

// ---- Exams and invigilation ----

struct jgChangciInfo {
    std::string ID;
    std::string name;
    std::string note;  // never stored
    DateTime riqi = DateTime::Now().DatePart();
    DateTime sdt = DateTime::FromFields(0, 0, 0, 0, 0, 0);  // invalid
    DateTime edt = DateTime::FromFields(0, 0, 0, 0, 0, 0);  // invalid
};

struct jgXiangmuInfo {
    std::string ID;
    std::string name;
    std::string changci;
    DateTime sdt = DateTime::FromFields(0, 0, 0, 0, 0, 0);  // invalid
    DateTime edt = DateTime::FromFields(0, 0, 0, 0, 0, 0);  // invalid
    std::string subject;
};

struct jgKaochangInfo {
    std::string ID;
    std::string name;
    int renshu = 0;
};

struct jgXiangmu_Kaochang {
    std::string changci;
    std::string xiangmu;
    std::string kaochang;
    int teacher_num = 0;
};

struct jgXiangmu_Teacher {
    std::string xiangmu;
    std::string teacher;
};

struct jgKaochang_Banji {
    std::string kaochang;
    std::string banji;
    int renshu = 0;
};

struct jgKaochang_Teacher {
    std::string changci;
    std::string kaochang;
    std::string xiangmu;
    std::string teacher;
};

struct jgTeacherJiankaoCishu {
    std::string teacher;
    int zuiduo_num = 0;
    int zhishao_num = 0;
};
