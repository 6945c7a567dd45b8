#pragma once
// A small school in memory for the validators of manual adjustment.
//
// Days 星期一 (tian 1), 星期二 (2), 星期三 (3); one morning-reading, four morning, four
// afternoon and two evening periods. Grade 001 高一 with classes 00101 高一1班 (45 pupils),
// 00102 高一2班 (40) and 00103 高一3班 (50). Subjects 001 数学, 002 语文, 003 物理 (needs
// classroom type 001 实验室), 007 音乐, 008 美术 (regular), 004 英语早读 (morning
// reading), 005 晚自习 (evening), 006 自习 (self-study), 009 化学 (needs type 002 多媒体,
// which has no rooms). Teachers 001 张三, 002 李四, 003 王五, 004 赵六. Rooms of 实验室:
// 00101 物理实验室 (45 seats), 00102 化学实验室 (60). 美术 needs type 003 画室 with room 00301 画室1 (50).
#include <initializer_list>
#include <string>

#include "document/course_doc.h"
#include "engine/paike_checks.h"

class TiaokeDoc : public CCourseDoc {
public:
    CourseDocData& Rows() { return data_; }
};

// A slot given as day, half-day, period (the shared Ts takes day, period, half-day).
inline Timeslice TsWubie(int day, int wubie, int period) { return Timeslice{day, period, wubie}; }

inline jgCourseAll Lesson(const std::string& id, const std::string& banji, const std::string& subject,
                          const std::string& teacher, Timeslice ts, int type = 1, const std::string& room = "") {
    jgCourseAll c;
    c.id = id;
    c.banji = banji;
    c.subject = subject;
    c.teacher = teacher;
    c.ts = ts;
    c.type = type;
    c.JiaoshiBanji = room;
    return c;
}

inline jgCourseAll Empty(Timeslice ts) {
    jgCourseAll c;
    c.ts = ts;
    return c;
}

struct TiaokeSchool {
    TiaokeDoc doc;
    PaikeCheckContext ctx;

    TiaokeSchool() {
        CourseDocData& d = doc.Rows();
        d.workingSchool.info.WeekDayNum = 3;
        d.workingSchool.info.zaodunum = 1;
        d.workingSchool.info.mornum = 4;
        d.workingSchool.info.aftnum = 4;
        d.workingSchool.info.evenum = 2;
        const char* days[] = {"星期一", "星期二", "星期三"};
        for (int t = 1; t <= 3; ++t) {
            d.XingqiInfo.working.Insert({t, t, days[t - 1], days[t - 1]});
            d.workingSchool.xingqi.Insert({t, t, days[t - 1], days[t - 1]});
        }
        d.GradeInfo.working.Insert({"001", "高一", "高一", 3});
        d.BanjiInfo.working.Insert({"00101", "高一1班", "1班", "", 45});
        d.BanjiInfo.working.Insert({"00102", "高一2班", "2班", "", 40});
        d.BanjiInfo.working.Insert({"00103", "高一3班", "3班", "", 50});
        const struct {
            const char* id;
            const char* name;
            int type;
            const char* room;
        } subjects[] = {{"001", "数学", 1, ""},  {"002", "语文", 1, ""},   {"003", "物理", 1, "001"},
                        {"004", "英语早读", 2, ""}, {"005", "晚自习", 3, ""}, {"006", "自习", 4, ""},
                        {"007", "音乐", 1, ""},  {"008", "美术", 1, "003"},   {"009", "化学", 1, "002"}};
        for (const auto& s : subjects) {
            d.SubjectInfo.working.Insert({s.id, s.name, s.name, s.type});
            d.GradeXuanke.working.Insert({"001", s.id, 2, s.room});
        }
        d.TeacherInfo.working.Insert({"001", "张三", "张三", "", ""});
        d.TeacherInfo.working.Insert({"002", "李四", "李四", "", ""});
        d.TeacherInfo.working.Insert({"003", "王五", "王五", "", ""});
        d.TeacherInfo.working.Insert({"004", "赵六", "赵六", "", ""});
        d.JiaoshiInfo.working.Insert({"001", "实验室", "实验室", 2});
        d.JiaoshiInfo.working.Insert({"002", "多媒体", "多媒体", 0});
        d.JiaoshiInfo.working.Insert({"003", "画室", "画室", 1});
        d.JiaoshiBanjiInfo.working.Insert({"00101", "物理实验室", "物理", 45});
        d.JiaoshiBanjiInfo.working.Insert({"00102", "化学实验室", "化学", 60});
        d.JiaoshiBanjiInfo.working.Insert({"00301", "画室1", "画室1", 50});
        ctx.doc = &doc;
    }

    CourseDocData& D() { return doc.Rows(); }
    void Add(const jgCourseAll& c) { D().CourseAll.working.Insert(c); }
    void Forbid(const std::string& subject, Timeslice ts, int tag = 4) {
        D().SubjectResKepai.working.Insert({"001", subject, ts, tag});
    }
    void ForbidTeacher(const std::string& teacher, Timeslice ts) { D().TeacherResKepai.working.Insert({teacher, ts, 4}); }
    void AddHeban(const std::string& id, const std::string& teacher, const std::string& subject,
                  const std::string& roomType, std::initializer_list<const char*> members) {
        D().Hebanke.working.InsertT({id, teacher, subject, 1, static_cast<int>(members.size()), roomType});
        for (const char* m : members) D().Hebanke.working.InsertB({id, m});
    }
    void AddWeekHalf(const std::string& id, const std::string& teacher, const std::string& subject, int ds) {
        D().Danshuangke.working.InsertT({id, teacher, subject, ds, ""});
    }
    void AllSwitches(int on) {
        for (int i = 1; i <= 12; ++i) ctx.sw[i] = on;
    }
};
