/*
 * Exercises the Qt-free helpers the restriction views share. One tells whether a table hint came
 * from the view itself, and another reads grid tags. Another turns a list's entries and selection
 * into the record to show and the records to write. WritePlan gathers add, update and delete ops
 * from presence and emptiness, and ApplyWritePlan applies them to the document.
 */
#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "support/school_builder.h"
#include "support/scripted_host.h"
#include "views/restrictions/core/restriction_view_rules.h"

namespace {

TEST(RestrictionViewRules, OwnTableHintsAreSkippedOnlyWhenTheViewSentThem) {
    int view = 0, other = 0;
    const auto own = [&](int hint, const void* object) {
        // A hint counts as the view's own only when its code lies in one of the inclusive ranges
        // and its object is the view itself.
        return IsOwnTableHint(hint, object, &view, {{0x39, 0x3b}, {0x3d, 0x3f}});
    };
    EXPECT_TRUE(own(0x39, &view));
    EXPECT_TRUE(own(0x3f, &view));
    EXPECT_FALSE(own(0x3c, &view));     // between the ranges
    EXPECT_FALSE(own(0x02, &view));     // not a table hint: the view handles it
    EXPECT_FALSE(own(0x3a, nullptr));   // from the document
    EXPECT_FALSE(own(0x3a, &other));    // from another view
}

TEST(RestrictionViewRules, GridTagsLeaveOutSlotsWithoutACell) {
    const TimesliceList slots = {Ts(1, 1, 1), Ts(6, 1, 1), Ts(1, 2, 1)};
    // The reader returns -1 where no cell exists, so the day-6 slot is left out. The others keep
    // their order with tag period + 1.
    const auto tags = ReadGridTags(slots, [](const Timeslice& ts) { return ts.day == 6 ? -1 : ts.period + 1; });
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].ts.GetCode(), Ts(1, 1, 1).GetCode());
    EXPECT_EQ(tags[0].tag, 2);
    EXPECT_EQ(tags[1].ts.GetCode(), Ts(1, 2, 1).GetCode());
    EXPECT_EQ(tags[1].tag, 3);
}

TEST(RestrictionViewRules, ListTargetsFromEntriesAndSelection) {
    using E = TargetEntry<std::string>;
    // Index 0 holds the all-entry, and the records follow it in combo order.
    const std::vector<E> three = {{true, ""}, {false, "003"}, {false, "002"}, {false, "001"}};
    const std::vector<E> onlyAll = {{true, ""}};
    const std::vector<E> one = {{false, "001"}};
    struct Case {
        const char* name;
        const std::vector<E>* entries;
        int selected;
        std::optional<std::string> show;
        std::vector<std::string> write;
    };
    const Case cases[] = {
        {"all-entry", &three, 0, "003", {"003", "002", "001"}},
        {"one record", &three, 2, "002", {"002"}},
        {"nothing selected", &three, -1, std::nullopt, {}},
        {"stale index", &three, 7, std::nullopt, {}},
        {"only the all-entry", &onlyAll, 0, std::nullopt, {}},
        {"a single entry", &one, 0, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const ListTargets<std::string> t = ResolveListTargets(*c.entries, c.selected);
        EXPECT_EQ(t.show, c.show) << c.name;
        EXPECT_EQ(t.write, c.write) << c.name;
    }
    // Day numbers work alike: "全周" writes every day in combo order.
    const std::vector<TargetEntry<int>> week = {{true, 0}, {false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 5}};
    const ListTargets<int> w = ResolveListTargets(week, 0);
    EXPECT_EQ(w.show, 1);
    EXPECT_EQ(w.write, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(RestrictionViewRules, PlanPutFollowsPresenceAndEmptiness) {
    WritePlan<int> plan;
    // Put(rec, present, empty): absent and empty adds nothing, present and non-empty updates,
    // absent and non-empty adds, present and empty deletes. Each kind sets its own flag.
    plan.Put(1, false, true);  // empty and absent: nothing
    EXPECT_TRUE(plan.ops.empty());
    plan.Put(2, true, false);  // present: updated, changed or not
    plan.Put(3, false, false);
    plan.Put(4, true, true);
    ASSERT_EQ(plan.ops.size(), 3u);
    EXPECT_EQ(plan.ops[0].kind, WriteKind::Update);
    EXPECT_EQ(plan.ops[1].kind, WriteKind::Add);
    EXPECT_EQ(plan.ops[2].kind, WriteKind::Delete);
    EXPECT_TRUE(plan.added && plan.deleted && plan.updated);
}

TEST(RestrictionViewRules, ApplyCallsTheDocumentThenSendsOneHintPerKindInOrder) {
    ScriptedHost host;
    SchoolDoc doc;
    doc.Week(5, 0, 4, 4, 0).Grade("001").Subject("001");
    // Two stored tags, 4 at (1,1,1) and 3 at (1,2,1), before the host is set.
    doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"001", "001", Ts(1, 1, 1), 4});
    doc.Mut().SubjectResKepai.working.Insert(jgSubjectResKepai{"001", "001", Ts(1, 2, 1), 3});
    doc.SetHost(&host);
    WritePlan<jgSubjectResKepai> plan;
    // Traced: (1,1,1) is present with 2, so it is updated. (1,2,1) is present and empty, so it is
    // deleted and reads back 0. (1,3,1) is absent, so it is added with 1.
    plan.Put({"001", "001", Ts(1, 1, 1), 2}, true, false);
    plan.Put({"001", "001", Ts(1, 2, 1), 0}, true, true);
    plan.Put({"001", "001", Ts(1, 3, 1), 1}, false, false);
    int view = 0;
    ApplyWritePlan(doc, plan,
                   DocTableOps<jgSubjectResKepai>{&CCourseDoc::AddSubjectResKepai, &CCourseDoc::DeleteSubjectResKepai,
                                                  &CCourseDoc::UpdateSubjectResKepai},
                   TableHints{HINT_SUBJECTRESKEPAI_ADD, HINT_SUBJECTRESKEPAI_DELETE, HINT_SUBJECTRESKEPAI_UPDATE},
                   &view);
    const SubjectResKepaiIndex& t = doc.Data().SubjectResKepai.working;
    EXPECT_EQ(t.GetTag("001", "001", Ts(1, 1, 1)), 2);
    EXPECT_EQ(t.GetTag("001", "001", Ts(1, 2, 1)), 0);
    EXPECT_EQ(t.GetTag("001", "001", Ts(1, 3, 1)), 1);
    ASSERT_EQ(host.hints.size(), 3u);
    // One hint per kind of op, in the order shown, although the plan's ops ran update, delete,
    // add. Every hint carries the view as sender and object.
    EXPECT_EQ(host.HintCodes(), (std::vector<int>{0x39, 0x3a, 0x3b}));
    for (const auto& h : host.hints) {
        EXPECT_EQ(h.sender, &view);
        EXPECT_EQ(h.object, &view);
    }
}

}  // namespace
