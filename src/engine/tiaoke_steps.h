#pragma once
// Pieces shared by the validators of manual adjustment: the context's switches and text
// flag, lessons at a slot, and the restriction checks grouped as the validators run them.
#include <optional>
#include <string>
#include <vector>

#include "document/course_doc.h"
#include "engine/paike_checks.h"
#include "engine/tiaoke_checks.h"

namespace tiaoke {

// The outcome of one step: nothing when it passes, else the whole result of the validator.
using Step = std::optional<std::string>;

inline const CCourseDoc& Doc(const PaikeCheckContext& c) { return *c.doc; }
inline const CourseDocData& Data(const PaikeCheckContext& c) { return c.doc->Data(); }
inline const CourseAllIndex& Lessons(const PaikeCheckContext& c) { return c.doc->Data().CourseAll.working; }
inline bool On(const PaikeCheckContext& c, int n) { return c.sw[n] != 0; }
inline bool Texts(const PaikeCheckContext& c) { return c.reasonTexts != 0; }

// Ends the calling validator with the step's result when the step refuses.
#define QH_RUN(step)                      \
    do {                                  \
        if (Step s_ = (step)) return *s_; \
    } while (0)

// A fixed refusal text, or "" when the context asks for verdicts only.
inline std::string Fixed(const PaikeCheckContext& c, const char* text) { return Texts(c) ? std::string(text) : std::string(); }

// A record of type 0 carrying only the slot: the lesson of an empty cell.
inline jgCourseAll BlankAt(const Timeslice& ts) {
    jgCourseAll c;
    c.ts = ts;
    return c;
}

// Type of the subject (1 regular, 2 morning reading, 3 evening, 4 self-study); 0 when missing.
int SubjectType(const PaikeCheckContext& c, const std::string& subject);
// The first and the last lesson of the class at the slot in the class order; blank
// records carrying the slot when the class has none there.
struct CellPair {
    jgCourseAll first;
    jgCourseAll last;
};
CellPair CellAt(const PaikeCheckContext& c, const std::string& banji, const Timeslice& ts);
// Every lesson of the class at the slot, in the class order.
std::vector<jgCourseAll> RowsAt(const PaikeCheckContext& c, const std::string& banji, const Timeslice& ts);
// The subject period tag of (grade of the class, subject, slot); 0 when no row.
int SubjectTag(const PaikeCheckContext& c, const std::string& banji, const std::string& subject,
               const Timeslice& ts);
// More than one lesson of the teacher / in the classroom at the slot.
bool TeacherHasSeveral(const PaikeCheckContext& c, const std::string& teacher, const Timeslice& ts);
bool RoomHasSeveral(const PaikeCheckContext& c, const std::string& room, const Timeslice& ts);

// Restriction checks in the order of the place validators, each under its switch; the
// reason code of the first refusal, or -1.
int PlaceTeacherRules(const PaikeCheckContext& c, const std::string& teacher, const Timeslice& ts);
int PlaceSubjectRules(const PaikeCheckContext& c, const std::string& banji, const std::string& subject,
                      const Timeslice& ts);

// The swap validators' teacher and subject steps, split into single checks so that two
// lessons can be tested check by check; steps count from 0 in the order below. `own` is
// the lesson's slot, `at` the slot tested. Each gives the reason code of a refusal, or -1.
constexpr int kTeacherSteps = 7;  // forbidden, busy, half-day of day, day, period, half-day, exclusion
constexpr int kSubjectSteps = 7;  // forbidden, half-day of day, day, school, period, half-day, exclusion
int SwapTeacherStep(const PaikeCheckContext& c, int step, const std::string& teacher, const Timeslice& own,
                    const Timeslice& at);
int SwapSubjectStep(const PaikeCheckContext& c, int step, const std::string& banji, const std::string& subject,
                    const Timeslice& own, const Timeslice& at);

}  // namespace tiaoke
