// Edit operations of the placed lessons.
#include <algorithm>

#include "document/course_doc.h"
#include "document/course_doc_edit.h"
#include "platform/format.h"

void CCourseDoc::AddCourseAll(const jgCourseAll& lesson, int notify) {
    RecordAdd(data_.CourseAll, lesson);
    if (notify) Hint(HINT_COURSEALL_ADD);
}

void CCourseDoc::DeleteCourseAll(const jgCourseAll& lesson, int notify) {
    RecordDelete(data_.CourseAll, lesson);
    if (notify) Hint(HINT_COURSEALL_DELETE);
}

// The bulk add goes through TrackAddMany with the document's Sink() rather than one RecordAdd per
// lesson, and sends no hint of its own.
void CCourseDoc::AddMany(const std::vector<jgCourseAll>& lessons) { TrackAddMany(data_.CourseAll, lessons, Sink()); }

void CCourseDoc::DeleteMany(const std::vector<jgCourseAll>& lessons) {
    TrackDeleteMany(data_.CourseAll, lessons, Sink());
}

void CCourseDoc::UpdateCourseAll(const jgCourseAll& lesson, int notify) {
    RecordUpdate(data_.CourseAll, lesson);
    if (notify) Hint(HINT_COURSEALL_UPDATE);
}

void CCourseDoc::DeleteCourseAllLinked(const jgCourseAll& lesson, int notify) {
    const CourseAllIndex& w = data_.CourseAll.working;
    // type picks the scope: 1 and 4 delete just this lesson with the caller's notify; 2 deletes
    // every lesson of the same teacher at the same ts; 3 every lesson of the same class at the
    // same ts; any other type deletes nothing and sends no hint.
    switch (lesson.type) {
        case 1:
        case 4:
            DeleteCourseAll(lesson, notify);
            return;
        case 2: {
            const int first = w.FindFirstTeacherAt(lesson.teacher, lesson.ts);
            const int last = w.FindLastTeacherAt(lesson.teacher, lesson.ts);
            if (first >= 0)
                for (int i = last; i >= first; --i) DeleteCourseAll(jgCourseAll(w.GetAtByTeacher(i)), 0);
            break;
        }
        case 3: {
            const int first = w.FindFirstBanjiAt(lesson.banji, lesson.ts);
            const int last = w.FindLastBanjiAt(lesson.banji, lesson.ts);
            if (first >= 0)
                for (int i = last; i >= first; --i) DeleteCourseAll(jgCourseAll(w.GetAtByBanji(i)), 0);
            break;
        }
        default:
            return;
    }
    if (notify) Hint(HINT_COURSEALL_DELETE);
}

std::string CCourseDoc::NewCourseAllId() {
    constexpr int kIdCount = 100000;
    const CourseAllIndex& w = data_.CourseAll.working;
    const CourseAllIndex& s = data_.CourseAll.stored;
    long long start = 0;
    // The search starts one past the numeric prefix of the row at position 0 of the ID order,
    // clamped to 0: a prefix of 42 starts it at 43; an empty working set starts it at 0.
    if (w.GetCount() > 0) start = std::max(0LL, static_cast<long long>(ParseIntPrefix(w.GetAtById(0).id)) + 1);
    const auto freeId = [&](long long n, std::string& out) {
        out = FormatZeroPadded(n, 5);
        // An ID counts as free only if neither the working nor the stored set holds it, so an ID
        // still present in the stored set is not handed out again.
        return w.FindById(out) < 0 && s.FindById(out) < 0;
    };
    std::string id;
    for (long long n = start; n < kIdCount; ++n)
        if (freeId(n, id)) return id;
    // The second pass wraps around to the numbers below start, and min keeps it inside the 100000
    // IDs; for example, start 99999 tries 99999 first, then 0 to 99998.
    for (long long n = 0; n < std::min<long long>(start, kIdCount); ++n)
        if (freeId(n, id)) return id;
    // When all 100000 five-digit IDs are taken, a message box is shown and an empty string is
    // returned, which callers must check before use.
    host().MessageBox("\r\n写入课程失败:ID资源不够,请保存数据后再试试.", "错误", MsgButtons::Ok, MsgIcon::Exclamation,
                      MsgOwner::None);
    return {};
}

void CCourseDoc::DeleteCourseAllByBanji(const std::string& banji) {
    // The deletes run on the global document whenever g_pCourseDoc is set, which need not be this
    // object.
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    const CourseAllIndex& w = doc.data_.CourseAll.working;
    const int first = w.FindFirstBanji(banji);
    if (first < 0) return;
    const int last = w.FindLastBanji(banji);
    // Walking from the class's last lesson back to its first, each is deleted with notify 0; no
    // hint is sent here.
    for (int i = last; i >= first; --i) doc.DeleteCourseAll(jgCourseAll(w.GetAtByBanji(i)), 0);
}

// The guard copies the lesson blocks and the changed_ flag when it is made.
CCourseDoc::CourseAllGuard::CourseAllGuard(CCourseDoc& doc)
    : doc_(doc), blocks_(doc.data_.CourseAll), changed_(doc.changed_) {}

CCourseDoc::CourseAllGuard::~CourseAllGuard() {
    // Unless committed_ was set, leaving the scope, by return or by exception, puts both copies
    // back and undoes every lesson edit made meanwhile.
    if (committed_) return;
    doc_.data_.CourseAll = std::move(blocks_);
    doc_.changed_ = changed_;
}
