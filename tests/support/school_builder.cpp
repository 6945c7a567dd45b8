#include "support/school_builder.h"

namespace {

const char* const kDayNames[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

template <class Group, class Rec>
void InsertBoth(Group& g, const Rec& r) {
    g.stored.Insert(r);
    g.working.Insert(r);
}

}  // namespace

SchoolDoc& SchoolDoc::Week(int days, int zaodu, int mor, int aft, int eve) {
    for (SchoolStructure* s : {&data_.storedSchool, &data_.workingSchool}) {
        s->info.WeekDayNum = days;
        s->info.zaodunum = zaodu;
        s->info.mornum = mor;
        s->info.aftnum = aft;
        s->info.evenum = eve;
        s->xingqi.RemoveAll();
        s->slots.clear();
    }
    data_.XingqiInfo.stored.RemoveAll();
    data_.XingqiInfo.working.RemoveAll();
    data_.TimesliceInfo.stored.clear();
    data_.TimesliceInfo.working.clear();
    const int counts[4] = {zaodu, mor, aft, eve};
    for (int d = 1; d <= days; ++d) {
        jgXingqiInfo x;
        x.xuhao = d;
        x.tian = d;
        x.quancheng = d <= 7 ? kDayNames[d - 1] : "第" + std::to_string(d) + "天";
        x.jiancheng = x.quancheng;
        for (SchoolStructure* s : {&data_.storedSchool, &data_.workingSchool}) s->xingqi.Insert(x);
        InsertBoth(data_.XingqiInfo, x);
        for (int w = 0; w < 4; ++w)
            for (int p = 1; p <= counts[w]; ++p) {
                const Timeslice ts{d, p, w};
                for (SchoolStructure* s : {&data_.storedSchool, &data_.workingSchool})
                    InsertTimesliceSorted(s->slots, ts);
                InsertTimesliceSorted(data_.TimesliceInfo.stored, ts);
                InsertTimesliceSorted(data_.TimesliceInfo.working, ts);
            }
    }
    return *this;
}

SchoolDoc& SchoolDoc::DropSlot(const Timeslice& ts) {
    for (SchoolStructure* s : {&data_.storedSchool, &data_.workingSchool}) DeleteTimesliceSorted(s->slots, ts);
    DeleteTimesliceSorted(data_.TimesliceInfo.stored, ts);
    DeleteTimesliceSorted(data_.TimesliceInfo.working, ts);
    return *this;
}

SchoolDoc& SchoolDoc::Grade(const std::string& id, int banjinum, const std::string& name) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.GradeInfo, jgGradeInfo{id, n, n, banjinum});
    return *this;
}

SchoolDoc& SchoolDoc::Class(const std::string& id, int pupils, const std::string& name) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.BanjiInfo, jgBanjiInfo{id, n, n, "", pupils});
    return *this;
}

SchoolDoc& SchoolDoc::Subject(const std::string& id, int type, const std::string& name) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.SubjectInfo, jgSubjectInfo{id, n, n, type});
    return *this;
}

SchoolDoc& SchoolDoc::Teacher(const std::string& id, const std::string& name) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.TeacherInfo, jgTeacherInfo{id, n, n, "", ""});
    return *this;
}

SchoolDoc& SchoolDoc::RoomType(const std::string& id, const std::string& name) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.JiaoshiInfo, jgJiaoshiInfo{id, n, n, 0});
    return *this;
}

SchoolDoc& SchoolDoc::Room(const std::string& id, int seats, const std::string& name) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.JiaoshiBanjiInfo, jgJiaoshiBanjiInfo{id, n, n, seats});
    return *this;
}

SchoolDoc& SchoolDoc::GradeCourse(const std::string& grade, const std::string& subject, int num,
                                  const std::string& roomType) {
    InsertBoth(data_.GradeXuanke, jgGradeXuanke{grade, subject, num, roomType});
    return *this;
}

SchoolDoc& SchoolDoc::Xuanke(const std::string& teacher, const std::string& banji, const std::string& subject,
                             int num) {
    InsertBoth(data_.TeacherXuanke, jgTeacherXuanke{teacher, banji, subject, num});
    return *this;
}

SchoolDoc& SchoolDoc::HeadTeacher(const std::string& banji, const std::string& teacher) {
    InsertBoth(data_.Banzhuren, jgBanzhuren{banji, teacher});
    return *this;
}

SchoolDoc& SchoolDoc::HeadTeacherSlot(const Timeslice& ts) {
    InsertTimesliceSorted(data_.Banzhuren_guding_timeslice.stored, ts);
    InsertTimesliceSorted(data_.Banzhuren_guding_timeslice.working, ts);
    return *this;
}

SchoolDoc& SchoolDoc::Hebanke(const jgHebankeT& head, std::initializer_list<std::string> classes) {
    for (auto* t : {&data_.Hebanke.stored, &data_.Hebanke.working}) {
        t->InsertT(head);
        for (const std::string& c : classes) t->InsertB(jgHebankeB{head.id, c});
    }
    return *this;
}

SchoolDoc& SchoolDoc::Danshuangke(const jgDanshuangKeB& head, const jgDanshuangKeT& odd,
                                  const jgDanshuangKeT& even) {
    for (auto* t : {&data_.Danshuangke.stored, &data_.Danshuangke.working}) {
        t->InsertB(head);
        t->InsertT(odd);
        t->InsertT(even);
    }
    return *this;
}

SchoolDoc& SchoolDoc::Liantang(const std::string& grade, const std::string& subject, int cishu, int num) {
    InsertBoth(data_.SubjectLiantang, jgSubjectLiantang{grade, subject, cishu, num});
    return *this;
}

SchoolDoc& SchoolDoc::ZhengkeZaodu(const std::string& zhengke, const std::string& zaodu) {
    InsertBoth(data_.ZhengkeZaodu, jgZhengkeZaodu{zhengke, zaodu});
    return *this;
}

SchoolDoc& SchoolDoc::Lesson(const jgCourseAll& lesson) {
    InsertBoth(data_.CourseAll, lesson);
    return *this;
}

SchoolDoc& SchoolDoc::Lesson(const std::string& id, const std::string& banji, const std::string& subject,
                             const std::string& teacher, Timeslice ts, int type) {
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    return Lesson(l);
}
