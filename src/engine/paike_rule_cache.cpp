#include "engine/paike_rule_cache.h"

#include "document/course_doc.h"

namespace {
bool Digit(int v) { return v >= 0 && v <= 9; }

// Drops a list that holds only `none`, the value an empty list stands for.
template <class T>
void Compact(std::vector<T>& v, T none) {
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
        if (!Digit(ts.day) || !Digit(ts.wubie) || !Digit(ts.period)) continue;
        std::int16_t& at = index_[static_cast<std::size_t>(ts.GetCode())];
        if (at >= 0) continue;
        at = static_cast<std::int16_t>(slots_.size());
        slots_.push_back(ts);
    }
}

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
    const std::size_t n = slots_.size();
    r.tagOk.resize(n);
    r.dayWubie.resize(n);
    r.day.resize(n);
    r.weekKejie.resize(n);
    r.weekWubie.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Timeslice& ts = slots_[i];
        r.tagOk[i] = static_cast<std::uint8_t>(CheckTeacherKepai(*ctx_, teacher, ts));
        r.dayWubie[i] = TeacherDayWubieLimit(*ctx_, teacher, ts);
        r.day[i] = TeacherDayLimit(*ctx_, teacher, ts);
        r.weekKejie[i] = TeacherWeekKejieLimit(*ctx_, teacher, ts);
        r.weekWubie[i] = TeacherWeekWubieLimit(*ctx_, teacher, ts);
    }
    Compact<std::uint8_t>(r.tagOk, 1);
    for (auto* v : {&r.dayWubie, &r.day, &r.weekKejie, &r.weekWubie}) Compact(*v, 0);
    r.exclusive = TeacherKejieHuchiPartners(*ctx_, teacher);
    return teachers_.emplace(teacher, std::move(r)).first->second;
}

const PaikeRuleCache::SubjectRules& PaikeRuleCache::Subject(const std::string& grade, const std::string& subject) {
    key_.assign(grade);
    key_ += '\x1f';
    key_ += subject;
    if (auto it = subjects_.find(key_); it != subjects_.end()) return it->second;
    const CourseDocData& d = ctx_->doc->Data();
    SubjectRules r;
    const int g = d.GradeXuanke.working.Find(grade, subject);
    if (g >= 0) r.roomType = d.GradeXuanke.working.GetAt(g).jiaoshi;
    const std::size_t n = slots_.size();
    r.tagOk.resize(n);
    r.dayWubie.resize(n);
    r.day.resize(n);
    r.weekKejie.resize(n);
    r.weekWubie.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Timeslice& ts = slots_[i];
        r.tagOk[i] = d.SubjectResKepai.working.GetTag(grade, subject, ts) == 4 ? 0 : 1;
        r.dayWubie[i] = SubjectDayWubieLimit(*ctx_, grade, subject, ts);
        r.day[i] = SubjectDayLimit(*ctx_, grade, subject, ts);
        r.weekKejie[i] = SubjectWeekKejieLimit(*ctx_, grade, subject, ts);
        r.weekWubie[i] = SubjectWeekWubieLimit(*ctx_, grade, subject, ts);
    }
    Compact<std::uint8_t>(r.tagOk, 1);
    for (auto* v : {&r.dayWubie, &r.day, &r.weekKejie, &r.weekWubie}) Compact(*v, 0);
    r.quanxiao = SubjectQuanxiaoLimit(*ctx_, subject);
    r.dayExclusive = SubjectDayHuchiPartners(*ctx_, grade, subject);
    return subjects_.emplace(key_, std::move(r)).first->second;
}
