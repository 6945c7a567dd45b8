/*
 * Builds a test school through chained SchoolDoc calls, each returning *this. Nearly every record
 * is written into both the stored and the working table of its group, so the two copies stay alike
 * until MarkSaved or the program changes them. Week rebuilds the days and timeslices from nothing,
 * and DropSlot takes single timeslices back out; the other calls only add records. Some calls rely
 * on earlier ones: XiangmuKaochang and KaochangTeacher look up the changci of a xiangmu already
 * added with Xiangmu, and Daike takes its zhouci from the working school as it stands at the call.
 */
#include "support/school_builder.h"

namespace {

// Names for days 1 to 7 in Week; a week longer than seven days names the rest from the day number.
const char* const kDayNames[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

// Writes the same record into the group's stored and working tables, so the two agree after each
// builder call.
template <class Group, class Rec>
void InsertBoth(Group& g, const Rec& r) {
    g.stored.Insert(r);
    g.working.Insert(r);
}

}  // namespace

SchoolDoc& SchoolDoc::Week(int days, int zaodu, int mor, int aft, int eve) {
    // Days and slots are cleared in both school structures and both tables first, so a second Week
    // replaces the week rather than adding to it.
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
    // The four counts in this order give w from 0 to 3 in each Timeslice; e.g. Week(5, 1, 4, 3, 0)
    // makes 5 × (1 + 4 + 3 + 0) = 40 timeslices, with p counting from 1 within each part of the
    // day.
    const int counts[4] = {zaodu, mor, aft, eve};
    for (int d = 1; d <= days; ++d) {
        jgXingqiInfo x;
        x.xuhao = d;
        // xuhao and tian both take the day number.
        x.tian = d;
        // d counts from 1, hence kDayNames[d - 1]; past 7 the name is built from d instead.
        x.quancheng = d <= 7 ? kDayNames[d - 1] : "第" + std::to_string(d) + "天";
        x.jiancheng = x.quancheng;
        for (SchoolStructure* s : {&data_.storedSchool, &data_.workingSchool}) s->xingqi.Insert(x);
        InsertBoth(data_.XingqiInfo, x);
        for (int w = 0; w < 4; ++w)
            for (int p = 1; p <= counts[w]; ++p) {
                const Timeslice ts{d, p, w};
                // Each timeslice goes into four lists: the slots of both schools and both
                // TimesliceInfo tables.
                for (SchoolStructure* s : {&data_.storedSchool, &data_.workingSchool})
                    InsertTimesliceSorted(s->slots, ts);
                InsertTimesliceSorted(data_.TimesliceInfo.stored, ts);
                InsertTimesliceSorted(data_.TimesliceInfo.working, ts);
            }
    }
    return *this;
}

SchoolDoc& SchoolDoc::DropSlot(const Timeslice& ts) {
    // Removes the timeslice from the same four lists Week fills; the day's xingqi record stays.
    for (SchoolStructure* s : {&data_.storedSchool, &data_.workingSchool}) DeleteTimesliceSorted(s->slots, ts);
    DeleteTimesliceSorted(data_.TimesliceInfo.stored, ts);
    DeleteTimesliceSorted(data_.TimesliceInfo.working, ts);
    return *this;
}

SchoolDoc& SchoolDoc::Grade(const std::string& id, int banjinum, const std::string& name) {
    // An empty name falls back to the id for both name fields, e.g. Grade("g1", 6) stores "g1"
    // twice with 6 as banjinum.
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

SchoolDoc& SchoolDoc::Teacher(const std::string& id, const std::string& name, const std::string& group) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.TeacherInfo, jgTeacherInfo{id, n, n, group, ""});
    return *this;
}

SchoolDoc& SchoolDoc::Group(const std::string& id, const std::string& name) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.JiaoyanzuInfo, jgJiaoyanInfo{id, n, n});
    return *this;
}

SchoolDoc& SchoolDoc::MarkSaved() {
    // Builder calls made after this one write both tables again.
    CommitSavedChanges();
    return *this;
}

SchoolDoc& SchoolDoc::RoomType(const std::string& id, const std::string& name, int rooms) {
    const std::string n = name.empty() ? id : name;
    InsertBoth(data_.JiaoshiInfo, jgJiaoshiInfo{id, n, n, rooms});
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
    // The head goes in once per table, then one B record per class carrying head.id; an empty
    // class list leaves only the head.
    for (auto* t : {&data_.Hebanke.stored, &data_.Hebanke.working}) {
        t->InsertT(head);
        for (const std::string& c : classes) t->InsertB(jgHebankeB{head.id, c});
    }
    return *this;
}

SchoolDoc& SchoolDoc::Danshuangke(const jgDanshuangKeB& head, const jgDanshuangKeT& odd,
                                  const jgDanshuangKeT& even) {
    // The head is stored as a B record and the odd and even parts as T records, in both tables.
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
    // Fields not passed keep jgCourseAll's defaults; the record then goes through the other
    // overload, so both go through InsertBoth.
    jgCourseAll l;
    l.id = id;
    l.banji = banji;
    l.subject = subject;
    l.teacher = teacher;
    l.ts = ts;
    l.type = type;
    return Lesson(l);
}

SchoolDoc& SchoolDoc::Changci(const std::string& id, const std::string& name, const DateTime& riqi, int sHour,
                              int sMin, int eHour, int eMin) {
    jgChangciInfo c;
    c.ID = id;
    c.name = name;
    // Only the date part of riqi is kept; start and end times are placed on one fixed day, so
    // records differ only in hour and minute.
    c.riqi = riqi.DatePart();
    c.sdt = DateTime::FromFields(2010, 1, 1, sHour, sMin);
    c.edt = DateTime::FromFields(2010, 1, 1, eHour, eMin);
    InsertBoth(data_.ChangciInfo, c);
    return *this;
}

SchoolDoc& SchoolDoc::Xiangmu(const std::string& id, const std::string& changci, const std::string& subject,
                              const std::string& name, int sHour, int sMin, int eHour, int eMin) {
    jgXiangmuInfo x;
    x.ID = id;
    x.name = name.empty() ? id : name;
    x.changci = changci;
    x.subject = subject;
    // The same fixed day as in Changci, so these times compare with the changci's.
    x.sdt = DateTime::FromFields(2010, 1, 1, sHour, sMin);
    x.edt = DateTime::FromFields(2010, 1, 1, eHour, eMin);
    InsertBoth(data_.XiangmuInfo, x);
    return *this;
}

SchoolDoc& SchoolDoc::Kaochang(const std::string& id, const std::string& name, int renshu) {
    InsertBoth(data_.KaochangInfo, jgKaochangInfo{id, name.empty() ? id : name, renshu});
    return *this;
}

SchoolDoc& SchoolDoc::XiangmuKaochang(const std::string& xiangmu, const std::string& kaochang, int teacherNum) {
    // The changci comes from the working xiangmu table, so Xiangmu for this id has to be called
    // before this.
    const std::string changci = data_.XiangmuInfo.working.GetById(xiangmu).changci;
    InsertBoth(data_.Xiangmu_Kaochang, jgXiangmu_Kaochang{changci, xiangmu, kaochang, teacherNum});
    return *this;
}

SchoolDoc& SchoolDoc::XiangmuTeacher(const std::string& xiangmu, const std::string& teacher) {
    InsertBoth(data_.Xiangmu_Teacher, jgXiangmu_Teacher{xiangmu, teacher});
    return *this;
}

SchoolDoc& SchoolDoc::KaochangBanji(const std::string& kaochang, const std::string& banji, int renshu) {
    InsertBoth(data_.Kaochang_Banji, jgKaochang_Banji{kaochang, banji, renshu});
    return *this;
}

SchoolDoc& SchoolDoc::KaochangTeacher(const std::string& xiangmu, const std::string& kaochang,
                                      const std::string& teacher) {
    // The same lookup as XiangmuKaochang; the record takes changci, kaochang, xiangmu, teacher in
    // that order, not the argument order.
    const std::string changci = data_.XiangmuInfo.working.GetById(xiangmu).changci;
    InsertBoth(data_.Kaochang_Teacher, jgKaochang_Teacher{changci, kaochang, xiangmu, teacher});
    return *this;
}

SchoolDoc& SchoolDoc::JiankaoCishu(const std::string& teacher, int zuiduo, int zhishao) {
    InsertBoth(data_.Teacher_JiankaoCishu, jgTeacherJiankaoCishu{teacher, zuiduo, zhishao});
    return *this;
}

SchoolDoc& SchoolDoc::LeaveType(const std::string& id, const std::string& name) {
    InsertBoth(data_.QingjiaXingzhi, jgQingjiaXingzhi{id, name, ""});
    return *this;
}

SchoolDoc& SchoolDoc::Daike(const std::string& qTeacher, const std::string& dTeacher, const std::string& banji,
                            const std::string& subject, const DateTime& riqi, Timeslice ts,
                            const std::string& xingzhi) {
    jgDaike r;
    r.qTeacher = qTeacher;
    r.DTeacher = dTeacher;
    r.banji = banji;
    r.subject = subject;
    r.riqi = riqi;
    r.ts = ts;
    r.xingzhi = xingzhi;
    // banjiNum is always 1 here.
    r.banjiNum = 1;
    // Computed from the working school at this call, so it reflects the week and calendar set up
    // before it.
    r.zhouci = data_.workingSchool.GetZhouci(riqi);
    InsertBoth(data_.Daike, r);
    return *this;
}

SchoolDoc& SchoolDoc::Holiday(const DateTime& riqi, Timeslice ts, const std::string& banji,
                              const std::string& yuanyin) {
    // The last two fields are left value-initialised.
    InsertBoth(data_.Fangjia, jgFangjia{riqi, ts, yuanyin, banji, {}, {}});
    return *this;
}
