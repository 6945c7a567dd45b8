#include "support/fixture_school.h"

namespace {

void Tag(SchoolDoc& doc, const std::string& grade, const std::string& subject, Timeslice ts, int tag) {
    for (auto* t : {&doc.Mut().SubjectResKepai.stored, &doc.Mut().SubjectResKepai.working})
        t->Insert(jgSubjectResKepai{grade, subject, ts, tag});
}

void TeacherTag(SchoolDoc& doc, const std::string& teacher, Timeslice ts, int tag) {
    for (auto* t : {&doc.Mut().TeacherResKepai.stored, &doc.Mut().TeacherResKepai.working})
        t->Insert(jgTeacherResKepai{teacher, ts, tag});
}

// A rule row in both the stored and the working table: the timetable is loaded, not edited.
template <class Blocks, class Rec>
void Rule(Blocks& b, const Rec& r) {
    b.stored.Insert(r);
    b.working.Insert(r);
}

jgCourseAll Kept(const std::string& id, const std::string& banji, const std::string& subject,
                 const std::string& teacher, Timeslice ts, int type, const std::string& room = {}) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    l.JiaoshiBanji = room;
    return l;
}

}  // namespace

std::vector<std::string> FixtureTickedClasses() { return {"G0101", "G0102", "G0103", "G0201", "G0202"}; }

void BuildFixtureSchool(SchoolDoc& doc) {
    doc.Week(5, 1, 4, 4, 2).DropSlot(Ts(5, 2, 3));  // no second evening period on Friday
    doc.Grade("G01").Grade("G02");
    doc.Class("G0101", 38).Class("G0102", 45).Class("G0103", 50);
    doc.Class("G0201", 38).Class("G0202", 45).Class("G0203", 50);
    doc.Subject("S01", 1, "语文").Subject("S02", 1, "数学").Subject("S03", 1, "英语");
    doc.Subject("S04", 1, "物理").Subject("S05", 1, "音乐").Subject("S06", 1, "美术");
    doc.Subject("M01", 2, "语文早读").Subject("M02", 2, "英语早读");
    doc.Subject("E01", 3, "晚自习").Subject("Z01", 4, "自习");
    for (int t = 1; t <= 14; ++t) doc.Teacher((t < 10 ? "T0" : "T") + std::to_string(t));
    doc.RoomType("R01", "实验室").Room("R0101", 40).Room("R0102", 60);
    doc.ZhengkeZaodu("S01", "M01").ZhengkeZaodu("S03", "M02");

    const int counts[] = {5, 5, 5, 4, 2, 2};
    for (const char* g : {"G01", "G02"}) {
        for (int s = 0; s < 6; ++s)
            doc.GradeCourse(g, "S0" + std::to_string(s + 1), counts[s], s == 3 ? "R01" : "");
        doc.GradeCourse(g, "M01", 2).GradeCourse(g, "M02", 2).GradeCourse(g, "E01", 2).GradeCourse(g, "Z01", 2);
    }
    // Ordinary selections: 语文, 数学, 英语, 物理 (lab), 音乐, 美术, both readings, evening.
    struct Row {
        const char* banji;
        const char* teachers[6];
    };
    const Row rows[] = {
        {"G0101", {"T01", "T03", "T04", "T06", "T07", "T08"}}, {"G0102", {"T01", "T03", "T04", "T06", "T07", "T08"}},
        {"G0103", {"T02", "T03", "T05", "T06", "T07", "T08"}}, {"G0201", {"T02", "T03", "T05", "T06", "T07", "T08"}},
        {"G0202", {"T02", "T09", "T05", "T13", "T07", "T08"}}, {"G0203", {"T02", "T09", "T05", "T06", "T07", "T08"}},
    };
    for (const Row& r : rows) {
        for (int s = 0; s < 6; ++s) doc.Xuanke(r.teachers[s], r.banji, "S0" + std::to_string(s + 1), counts[s]);
        doc.Xuanke(r.teachers[0], r.banji, "M01", 2).Xuanke(r.teachers[2], r.banji, "M02", 2);
        doc.Xuanke("T12", r.banji, "E01", 2);
    }
    // The math teacher is barred from two Friday afternoon periods.
    TeacherTag(doc, "T03", Ts(5, 3, 2), 4);
    TeacherTag(doc, "T03", Ts(5, 4, 2), 4);

    // Head teachers: T01 teaches 语文 and its reading in G0101; T12 holds the evenings.
    doc.HeadTeacher("G0101", "T01").HeadTeacher("G0102", "T04").HeadTeacher("G0103", "T12");
    doc.HeadTeacher("G0201", "T05").HeadTeacher("G0202", "T09").HeadTeacher("G0203", "T08");
    doc.HeadTeacherSlot(Ts(1, 1, 1)).HeadTeacherSlot(Ts(2, 1, 1)).HeadTeacherSlot(Ts(1, 1, 0));
    doc.HeadTeacherSlot(Ts(1, 1, 3));

    doc.Liantang("G01", "S04", 2, 2).Liantang("G02", "Z01", 1, 2);

    // Combined items.
    doc.Hebanke(jgHebankeT{"H01", "T10", "S06", 2, 2, "R01"}, {"G0101", "G0102"});  // one room seats them
    doc.Hebanke(jgHebankeT{"H02", "T10", "S05", 1, 3, ""}, {"G0101", "G0102", "G0103"});
    doc.Hebanke(jgHebankeT{"H03", "T11", "S01", 2, 2, ""}, {"G0201", "G0202"});
    doc.Hebanke(jgHebankeT{"H04", "T11", "M01", 2, 2, ""}, {"G0201", "G0202"});  // linked to H03
    doc.Hebanke(jgHebankeT{"H05", "T12", "E01", 3, 2, ""}, {"G0101", "G0102"});
    doc.Hebanke(jgHebankeT{"H06", "T10", "S06", 1, 2, ""}, {"G0202", "G0203"});  // one member not ticked

    // Odd/even items: 音乐 / 美术 (the 美术 half in grade 2 needs no room, the lab
    // half below does), morning reading linked to a regular pair, evening.
    doc.Danshuangke(jgDanshuangKeB{"D01", "G0103", 2}, jgDanshuangKeT{"D01", "T07", "S05", 1, {}},
                    jgDanshuangKeT{"D01", "T13", "S04", 2, {}});
    doc.Danshuangke(jgDanshuangKeB{"D02", "G0201", 2}, jgDanshuangKeT{"D02", "T13", "S01", 1, {}},
                    jgDanshuangKeT{"D02", "T14", "S03", 2, {}});
    doc.Danshuangke(jgDanshuangKeB{"D03", "G0201", 2}, jgDanshuangKeT{"D03", "T13", "M01", 1, {}},
                    jgDanshuangKeT{"D03", "T14", "M02", 2, {}});
    doc.Danshuangke(jgDanshuangKeB{"D04", "G0202", 2}, jgDanshuangKeT{"D04", "T12", "E01", 1, {}},
                    jgDanshuangKeT{"D04", "T14", "E01", 2, {}});

    // Fixed periods (tag 2): placed in an afternoon; in an evening (refused); self-study in
    // a morning-reading period; one whose teacher is barred; the lab where the big room is
    // taken by a kept lesson of the unticked class.
    Tag(doc, "G02", "S02", Ts(2, 2, 2), 2);
    Tag(doc, "G01", "S02", Ts(3, 1, 3), 2);
    Tag(doc, "G01", "Z01", Ts(3, 1, 0), 2);
    Tag(doc, "G02", "S05", Ts(4, 1, 1), 2);
    TeacherTag(doc, "T07", Ts(4, 1, 1), 4);
    Tag(doc, "G02", "S04", Ts(5, 3, 1), 2);
    // Self-study preferred and avoided periods; a subject barred from a period.
    Tag(doc, "G01", "Z01", Ts(4, 4, 2), 1);
    Tag(doc, "G01", "Z01", Ts(1, 4, 2), 3);
    Tag(doc, "G01", "S03", Ts(3, 4, 2), 4);

    // Rule rows that bite: 数学 at most two a morning and three a day in grade 1; 语文 at
    // most once at the first morning period over the week in grade 2; 英语 at most twice
    // an afternoon over the week in grade 1; one 美术 lesson at a time in the whole school;
    // 音乐 and 美术 never on one day in grade 2; T07 and T08 never at the same time; T14
    // at most one lesson a day, evenings counted (the engine counts them in the run).
    CourseDocData& m = doc.Mut();
    for (int day = 1; day <= 5; ++day) {
        Rule(m.SubjectResDayNum, jgSubjectResDayNum{"G01", "S02", day, 2, 0, 0, 3});
        Rule(m.TeacherResDayNum, jgTeacherResDayNum{"T14", day, 0, 0, 0, 1});
    }
    Rule(m.SubjectResWeekKejieNum, jgSubjectResWeekKejieNum{"S01", "G02", Timeslice{0, 1, 1}, 1});
    Rule(m.SubjectResWeekWubieNum, jgSubjectResWeekWubieNum{"G01", "S03", 2, 2});
    Rule(m.SubjectResQuanxiao, jgSubjectResQuanxiao{"S06", 1});
    Rule(m.SubjectResDayHuchi, jgSubjectResDayHuchi{"G02", "S05", "S06"});
    Rule(m.TeacherResKejieHuchi, jgTeacherResKejieHuchi{"T07", "T08"});

    // Kept lessons: the unticked class in the big lab, an ordinary and a self-study lesson.
    doc.Lesson(Kept("90001", "G0203", "S04", "T06", Ts(5, 3, 1), 1, "R0102"));
    doc.Lesson(Kept("90002", "G0101", "S02", "T03", Ts(5, 4, 1), 1));
    doc.Lesson(Kept("90003", "G0102", "Z01", "", Ts(4, 4, 2), 4));
}
