/*
 * Caches per-slot scheduling rules for one run. Start indexes the working school's slots by code
 * and maps each to four group keys, keeping one representative slot per group; Teacher and Subject
 * then work out tags and limits once per slot or group on first request and keep them until Stop
 * or the next Start. Lists whose entries are all the default collapse to empty, so readers take an
 * empty list as the default everywhere.
 */
#include "engine/paike_rule_cache.h"

#include <array>

#include "document/course_doc.h"

namespace {
bool Digit(int v) { return v >= 0 && v <= 9; }

// Drops a list that holds only `none`, the value an empty list stands for.
template <class T>
void Compact(std::vector<T>& v, T none) {
    // Returns at the first value other than none; only an all-none list, such as tagOk all 1,
    // becomes empty.
    for (const T& x : v)
        if (x != none) return;
    v = {};
}
}  // namespace

void PaikeRuleCache::Start(const PaikeCheckContext& ctx) {
    ctx_ = &ctx;
    teachers_.clear();
    subjects_.clear();
    slots_.clear();
    index_.fill(-1);
    for (const Timeslice& ts : ctx.doc->WorkingSchool().slots) {
        // Only digit fields are cached; SlotIndex returns -1 for other slots and for codes the
        // school lacks.
        if (!Digit(ts.day) || !Digit(ts.wubie) || !Digit(ts.period)) continue;
        std::int16_t& at = index_[static_cast<std::size_t>(ts.GetCode())];
        // A repeated code keeps its first slot.
        if (at >= 0) continue;
        at = static_cast<std::int16_t>(slots_.size());
        slots_.push_back(ts);
    }
    // Fields are digits, so each key has at most 100 values.
    keys_.clear();
    dayWubieAt_.clear();
    dayAt_.clear();
    weekKejieAt_.clear();
    weekWubieAt_.clear();
    std::array<std::int16_t, 100> dayWubie, day, weekKejie, weekWubie;
    for (auto* seen : {&dayWubie, &day, &weekKejie, &weekWubie}) seen->fill(-1);
    // Gives each group a key in first-seen order and keeps its first slot as representative; the
    // key fits a byte because group codes stay below 100.
    auto keyOf = [](std::array<std::int16_t, 100>& seen, std::vector<Timeslice>& at, int code, const Timeslice& ts) {
        std::int16_t& k = seen[static_cast<std::size_t>(code)];
        if (k < 0) {
            k = static_cast<std::int16_t>(at.size());
            at.push_back(ts);
        }
        return static_cast<std::uint8_t>(k);
    };
    for (const Timeslice& ts : slots_) {
        SlotKeys k;
        // A slot of day 2, wubie 1, period 3 groups under codes 21, 2, 13 and 1.
        k.dayWubie = keyOf(dayWubie, dayWubieAt_, ts.day * 10 + ts.wubie, ts);
        k.day = keyOf(day, dayAt_, ts.day, ts);
        k.weekKejie = keyOf(weekKejie, weekKejieAt_, ts.wubie * 10 + ts.period, ts);
        k.weekWubie = keyOf(weekWubie, weekWubieAt_, ts.wubie, ts);
        keys_.push_back(k);
    }
}

template <class LimitAt>
std::vector<int> PaikeRuleCache::Limits(const std::vector<Timeslice>& at, LimitAt limit) const {
    std::vector<int> out;
    out.reserve(at.size());
    for (const Timeslice& ts : at) out.push_back(limit(ts));
    Compact(out, 0);
    return out;
}

// ctx_ is null afterwards, so Teacher and Subject need a new Start; the slot tables stay.
void PaikeRuleCache::Stop() {
    ctx_ = nullptr;
    teachers_.clear();
    subjects_.clear();
}

int PaikeRuleCache::SlotIndex(const Timeslice& ts) const {
    if (!Digit(ts.day) || !Digit(ts.wubie) || !Digit(ts.period)) return -1;
    return index_[static_cast<std::size_t>(ts.GetCode())];
}

const PaikeRuleCache::TeacherRules& PaikeRuleCache::Teacher(const std::string& teacher) {
    if (auto it = teachers_.find(teacher); it != teachers_.end()) return it->second;
    TeacherRules r;
    const PaikeCheckContext& c = *ctx_;
    r.tagOk.reserve(slots_.size());
    for (const Timeslice& ts : slots_) r.tagOk.push_back(static_cast<std::uint8_t>(CheckTeacherKepai(c, teacher, ts)));
    Compact<std::uint8_t>(r.tagOk, 1);
    r.dayWubie = Limits(dayWubieAt_, [&](const Timeslice& ts) { return TeacherDayWubieLimit(c, teacher, ts); });
    r.day = Limits(dayAt_, [&](const Timeslice& ts) { return TeacherDayLimit(c, teacher, ts); });
    r.weekKejie = Limits(weekKejieAt_, [&](const Timeslice& ts) { return TeacherWeekKejieLimit(c, teacher, ts); });
    r.weekWubie = Limits(weekWubieAt_, [&](const Timeslice& ts) { return TeacherWeekWubieLimit(c, teacher, ts); });
    r.exclusive = TeacherKejieHuchiPartners(*ctx_, teacher);
    return teachers_.emplace(teacher, std::move(r)).first->second;
}

const PaikeRuleCache::SubjectRules& PaikeRuleCache::Subject(const std::string& grade, const std::string& subject) {
    // The separator keeps grade "a" with subject "bc" apart from grade "ab" with subject "c".
    key_.assign(grade);
    key_ += '\x1f';
    key_ += subject;
    if (auto it = subjects_.find(key_); it != subjects_.end()) return it->second;
    const CourseDocData& d = ctx_->doc->Data();
    SubjectRules r;
    const int g = d.GradeXuanke.working.Find(grade, subject);
    // roomType keeps its default when the grade has no selection row for the subject.
    if (g >= 0) r.roomType = d.GradeXuanke.working.GetAt(g).jiaoshi;
    const PaikeCheckContext& c = *ctx_;
    r.tagOk.reserve(slots_.size());
    for (const Timeslice& ts : slots_)
        r.tagOk.push_back(d.SubjectResKepai.working.GetTag(grade, subject, ts) == 4 ? 0 : 1);
    Compact<std::uint8_t>(r.tagOk, 1);
    r.dayWubie = Limits(dayWubieAt_, [&](const Timeslice& ts) { return SubjectDayWubieLimit(c, grade, subject, ts); });
    r.day = Limits(dayAt_, [&](const Timeslice& ts) { return SubjectDayLimit(c, grade, subject, ts); });
    r.weekKejie = Limits(weekKejieAt_, [&](const Timeslice& ts) { return SubjectWeekKejieLimit(c, grade, subject, ts); });
    r.weekWubie = Limits(weekWubieAt_, [&](const Timeslice& ts) { return SubjectWeekWubieLimit(c, grade, subject, ts); });
    r.quanxiao = SubjectQuanxiaoLimit(*ctx_, subject);
    r.dayExclusive = SubjectDayHuchiPartners(*ctx_, grade, subject);
    return subjects_.emplace(key_, std::move(r)).first->second;
}
