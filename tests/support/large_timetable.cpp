/*
 * Writes a timetable file of a chosen size through CourseFileBuilder, filling every table with
 * rows derived by fixed formulas from loop counters, so the same SchoolSize always gives the same
 * file. School settings and lookup tables come first. Then, per grade, come the subject plans and,
 * per class, the head teacher, assignments and placed lessons. Combined and odd/even lessons,
 * restrictions, substitutions, holidays, the bell schedule and exams follow. Without keyIndexes,
 * the builder drops its key indexes before Finish writes the file.
 */
#include "support/large_timetable.h"

#include <array>
#include <string>
#include <vector>

#include "platform/format.h"
#include "support/course_file_builder.h"

namespace {

constexpr int kDays = 5;
// Half-days: 0 morning reading, 1 morning, 2 afternoon, 3 evening.
constexpr std::array<int, 4> kPeriods = {1, 4, 4, 2};
// Weekly lessons of each subject, in kSubjectNames order; each class gets kWeekly[s] lessons of
// subject s.
constexpr std::array<int, 13> kWeekly = {6, 6, 6, 4, 4, 3, 3, 3, 3, 3, 2, 2, 2};  // sums to 47
const char* const kSubjectNames[] = {"语文", "数学", "英语", "物理", "化学", "生物", "政治",
                                     "历史", "地理", "体育", "音乐", "美术", "信息"};

std::string Id3(int n) { return FormatZeroPadded(n, 3); }
std::string TeacherId(int n) { return FormatZeroPadded(n, 4); }
std::string ClassId(int grade, int cls) { return Id3(grade) + FormatSerial(cls); }

// Five days of 1 + 4 + 4 + 2 = 11 periods give 55 slots, ordered by day, then half-day, then
// period.
std::vector<Timeslice> WeekSlots() {
    std::vector<Timeslice> out;
    for (int day = 1; day <= kDays; ++day)
        for (int w = 0; w < 4; ++w)
            for (int p = 1; p <= kPeriods[w]; ++p) out.push_back(Timeslice{day, p, w});
    return out;
}

}  // namespace

void WriteLargeTimetable(const std::filesystem::path& file, const SchoolSize& size) {
    CourseFileBuilder b(file);
    const int subjects = static_cast<int>(kWeekly.size());
    const std::vector<Timeslice> slots = WeekSlots();

    jgSchoolInfo school;
    school.SchoolName = "青禾实验中学";
    school.SchoolJiancheng = "青禾中学";
    school.CourseName = "2010学年第一学期";
    school.KaixueRiqi = DateTime::FromFields(2010, 9, 1);
    school.WeekDayNum = kDays;
    school.zaodunum = kPeriods[0];
    school.mornum = kPeriods[1];
    school.aftnum = kPeriods[2];
    school.evenum = kPeriods[3];
    b.Add<kSchoolInfo>(school);
    const char* const dayNames[] = {"星期一", "星期二", "星期三", "星期四", "星期五"};
    for (int d = 1; d <= kDays; ++d) b.Add<kXingqiInfo>({d, d, dayNames[d - 1], dayNames[d - 1] + std::string()});
    for (const Timeslice& ts : slots) b.Add<kTimesliceInfo>(ts);

    for (int s = 0; s < subjects; ++s) b.Add<kSubjectInfo>({Id3(s), kSubjectNames[s], kSubjectNames[s], 1});
    // The two extra subjects come after the 13 regular ones and carry types 2 and 3, where the
    // regular ones carry 1.
    b.Add<kSubjectInfo>({Id3(subjects), "早读", "早读", 2});
    b.Add<kSubjectInfo>({Id3(subjects + 1), "晚自习", "晚自习", 3});
    for (int g = 0; g < size.grades; ++g)
        b.Add<kGradeInfo>({Id3(g), "高" + FormatInt(g + 1) + "年级", "高" + FormatInt(g + 1), size.classesPerGrade});
    // Five room types of 12 rooms each; a room id is its type id followed by a serial.
    for (int r = 0; r < 5; ++r) b.Add<kJiaoshiInfo>({Id3(r), "教室类型" + FormatInt(r), "类" + FormatInt(r), 12});
    for (int r = 0; r < 5; ++r)
        for (int n = 1; n <= 12; ++n) b.Add<kJiaoshiBanjiInfo>({Id3(r) + FormatSerial(n), "教室" + FormatInt(n), "", 50});
    for (int j = 0; j < 12; ++j) b.Add<kJiaoyanzuInfo>({Id3(j), "教研组" + FormatInt(j), "组" + FormatInt(j)});
    for (int t = 0; t < size.teachers; ++t)
        b.Add<kTeacherInfo>({TeacherId(t), "教师" + FormatInt(t), "师" + FormatInt(t), Id3(t % 12), "1380000" + FormatZeroPadded(t, 4)});
    for (int q = 0; q < 4; ++q) b.Add<kQingjiaXingzhi>({Id3(q), "请假" + FormatInt(q), ""});

    // Classes, their head teachers, assignments and the placed lessons.
    int lessonId = 0;
    // The teacher of grade g, class c and subject s is ((g * 13 + s) * 4 + c % 4) % teachers, so
    // classes c and c + 4 of a grade share teachers; grade 0, class 1, subject 0 gets teacher
    // 0001.
    const auto teacherOf = [&](int g, int c, int s) { return TeacherId(((g * subjects + s) * 4 + c % 4) % size.teachers); };
    for (int g = 0; g < size.grades; ++g) {
        for (int s = 0; s < subjects; ++s) b.Add<kGradeXuanke>({Id3(g), Id3(s), kWeekly[s], Id3(s % 5)});
        for (int c = 1; c <= size.classesPerGrade; ++c) {
            const std::string cls = ClassId(g, c);
            // A class's head teacher is its teacher of subject 0.
            const std::string head = teacherOf(g, c, 0);
            b.Add<kBanjiInfo>({cls, FormatInt(c) + "班", FormatInt(c) + "班", head, 45});
            b.Add<kBanzhuren>({cls, head});
            // Each class starts at its own slot, g * 7 + c, and takes the next slot for each
            // lesson. Its 47 lessons fit within the 55 slots, so no class has two lessons in one
            // slot.
            std::size_t slot = static_cast<std::size_t>(g * 7 + c);
            for (int s = 0; s < subjects; ++s) {
                const std::string teacher = teacherOf(g, c, s);
                b.Add<kTeacherXuanke>({teacher, cls, Id3(s), kWeekly[s]});
                for (int k = 0; k < kWeekly[s]; ++k) {
                    jgCourseAll l;
                    l.id = FormatZeroPadded(lessonId++, 5);
                    l.banji = cls;
                    l.subject = Id3(s);
                    l.teacher = teacher;
                    l.ts = slots[slot++ % slots.size()];
                    // Subjects 0, 5 and 10 are taught in room c % 12 + 1 of type 000; the other
                    // subjects name no room.
                    l.JiaoshiBanji = s % 5 == 0 ? Id3(0) + FormatSerial(c % 12 + 1) : "";
                    l.type = 1;
                    // The first lesson of each subject in each class is locked.
                    l.lock = k == 0 ? 1 : 0;
                    b.Add<kCourseAll>(l);
                }
            }
        }
    }

    // Combined-class and odd/even-week lessons.
    for (int h = 0; h < 10; ++h) {
        const std::string id = Id3(h);
        // Ten combined lessons, each joining classes 1 and 2 of grade h % grades in subject 9 and
        // taught by class 1's teacher of that subject.
        b.Add<kHebankeT>({id, teacherOf(h % size.grades, 1, 9), Id3(9), 2, 2, Id3(1)});
        b.Add<kHebankeB>({id, ClassId(h % size.grades, 1)});
        b.Add<kHebankeB>({id, ClassId(h % size.grades, 2)});
    }
    for (int d = 0; d < 5; ++d) {
        const std::string id = Id3(d);
        // Five odd/even pairs in class 3 of grade d % grades: subject 10 with ds 1 and subject 11
        // with ds 2.
        b.Add<kDanshuangkeB>({id, ClassId(d % size.grades, 3), 1});
        b.Add<kDanshuangkeT>({id, teacherOf(d % size.grades, 3, 10), Id3(10), 1, ""});
        b.Add<kDanshuangkeT>({id, teacherOf(d % size.grades, 3, 11), Id3(11), 2, ""});
    }

    // Restrictions.
    for (int g = 0; g < size.grades; ++g)
        for (int s = 0; s < subjects; ++s) {
            // Restriction rows for each grade and subject, their values cycling with s so that
            // neighbouring subjects differ; only subjects 0 to 2 get a kSubjectLiantang row.
            b.Add<kSubjectResKepai>({Id3(g), Id3(s), slots[static_cast<std::size_t>(g + s) % slots.size()], 1 + s % 4});
            b.Add<kSubjectResDayNum>({Id3(g), Id3(s), 1 + s % kDays, 2, 2, 1, 3});
            b.Add<kSubjectResWeekKejieNum>({Id3(s), Id3(g), Timeslice{0, 1 + s % 4, 1}, 3});
            b.Add<kSubjectResWeekWubieNum>({Id3(g), Id3(s), 1 + s % 3, 10});
            if (s < 3) b.Add<kSubjectLiantang>({Id3(g), Id3(s), 1, 2});
        }
    for (int s = 0; s < subjects; ++s) b.Add<kSubjectResQuanxiao>({Id3(s), 40});
    b.Add<kSubjectResDayHuchi>({Id3(0), Id3(3), Id3(4)});
    b.Add<kZhengkeZaodu>({Id3(0), Id3(subjects)});
    b.Add<kZhengkeZaodu>({Id3(2), Id3(subjects)});
    for (int t = 0; t < size.teachers; ++t) {
        // Each teacher gets a slot row at slot t % 55 and a day row. Teachers with t % 4 == 0 also
        // get a weekly period row, and those with t % 4 == 1 a weekly half-day row.
        b.Add<kTeacherResKepai>({TeacherId(t), slots[static_cast<std::size_t>(t) % slots.size()], 4});
        b.Add<kTeacherResDayNum>({TeacherId(t), 1 + t % kDays, 3, 3, 2, 6});
        if (t % 4 == 0) b.Add<kTeacherResWeekKejieNum>({TeacherId(t), Timeslice{0, 1, 1}, 3});
        if (t % 4 == 1) b.Add<kTeacherResWeekWubieNum>({TeacherId(t), 3, 2});
    }
    b.Add<kTeacherResKejieHuchi>({TeacherId(1), TeacherId(2)});
    for (int d = 1; d <= kDays; ++d) b.Add<kBanzhuren_guding_timeslice>(Timeslice{d, 1, 1});

    // Substitutions, holidays and the bell schedule.
    for (int i = 0; i < size.substitutions; ++i) {
        jgDaike d;
        // The substitute is the teacher seven places on, wrapping at the teacher count.
        d.qTeacher = TeacherId(i % size.teachers);
        d.DTeacher = TeacherId((i + 7) % size.teachers);
        d.banji = ClassId(i % size.grades, 1 + i % size.classesPerGrade);
        d.subject = Id3(i % subjects);
        d.yuanyin = "病假";
        d.xingzhi = Id3(i % 4);
        d.ts = slots[static_cast<std::size_t>(i) % slots.size()];
        // Four substitutions a day from the term's opening day, the week number rising every 20:
        // substitution 21 falls five days on, in week 2.
        d.riqi = DateTime::FromFields(2010, 9, 1).AddDays(i / 4);
        d.banjiNum = 1;
        d.zhouci = 1 + i / 20;
        b.Add<kDaike>(d);
    }
    for (int i = 0; i < 50; ++i) {
        jgFangjia f;
        // Ten holidays a day over five days, each for class 1 of a grade in turn.
        f.riqi = DateTime::FromFields(2010, 10, 1).AddDays(i / 10);
        f.ts = slots[static_cast<std::size_t>(i) % slots.size()];
        f.yuanyin = "国庆";
        f.banji = ClassId(i % size.grades, 1);
        b.Add<kFangjia>(f);
    }
    int order = 0;
    for (int w = 1; w < 4; ++w)
        for (int p = 1; p <= kPeriods[w]; ++p) {
            jgZuoxiShijian z;
            z.wubie = w;
            z.xiangmu = "第" + FormatInt(p) + "节";
            // Periods of half-days 1 to 3 start at hour 6 + 4w + p - 1 and last 45 minutes:
            // half-day 1, period 1 runs from 10:00 to 10:45, and half-day 3, period 2 starts at
            // 19:00. Half-day 0 gets no bell times, and xuhao runs from 1 to 10.
            z.dt_start = DateTime::FromFields(1899, 12, 30, 6 + w * 4 + p - 1, 0, 0);
            z.dt_end = DateTime::FromFields(1899, 12, 30, 6 + w * 4 + p - 1, 45, 0);
            z.xuhao = ++order;
            b.Add<kZuoxiShijian>(z);
        }

    // Exams.
    for (int c = 0; c < 5; ++c) {
        jgChangciInfo s;
        s.ID = Id3(c);
        s.name = "第" + FormatInt(c + 1) + "场";
        s.riqi = DateTime::FromFields(2011, 1, 10 + c);
        s.sdt = DateTime::FromFields(2011, 1, 10 + c, 8, 0, 0);
        s.edt = DateTime::FromFields(2011, 1, 10 + c, 10, 0, 0);
        b.Add<kChangciInfo>(s);
    }
    for (int x = 0; x < 30; ++x) {
        jgXiangmuInfo item;
        item.ID = Id3(x);
        item.name = std::string(kSubjectNames[x % subjects]) + "考试";
        // Item x belongs to session x % 5 and subject x % 13, and is paired with teacher x.
        item.changci = Id3(x % 5);
        item.subject = Id3(x % subjects);
        b.Add<kXiangmuInfo>(item);
        b.Add<kXiangmu_Teacher>({Id3(x), TeacherId(x)});
    }
    for (int k = 0; k < 40; ++k) {
        b.Add<kKaochangInfo>({Id3(k), "考场" + FormatInt(k + 1), 30});
        // Room k serves item k % 30 in session k % 5; because 30 is a multiple of 5, that is
        // always the item's own session. Each room gets two duties, for teachers k and k + 40.
        b.Add<kXiangmu_Kaochang>({Id3(k % 5), Id3(k % 30), Id3(k), 2});
        b.Add<kKaochang_Teacher>({Id3(k % 5), Id3(k), Id3(k % 30), TeacherId(k)});
        b.Add<kKaochang_Teacher>({Id3(k % 5), Id3(k), Id3(k % 30), TeacherId(k + 40)});
    }
    for (int g = 0; g < size.grades; ++g)
        for (int c = 1; c <= size.classesPerGrade; ++c)
            b.Add<kKaochang_Banji>({Id3((g * size.classesPerGrade + c) % 40), ClassId(g, c), 15});
    // The first 100 teachers, or all of them when there are fewer, get a most-count row with the
    // values 4 and 1.
    for (int t = 0; t < 100 && t < size.teachers; ++t) b.Add<kTeacher_JiankaoCishu>({TeacherId(t), 4, 1});
    if (!size.keyIndexes) b.DropKeyIndexes();
    b.Finish();
}
