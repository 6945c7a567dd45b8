// Subjects: the type asked first, IDs from the working table alone, no empty-name question.
#include <gtest/gtest.h>

#include "document/course_doc_hint.h"
#include "support/scripted_host.h"
#include "support/school_builder.h"
#include "views/entry/core/subject_entry.h"

namespace {

using Texts = std::vector<std::string>;

// The three subjects have types 1, 3 and 7. The save mark makes later deletions count as made
// since the save.
class SubjectEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.Install();
        doc.SetHost(&host);
        doc.Subject("000", 1, "语文").Subject("001", 3, "晚自习").Subject("002", 7, "怪课");
        doc.MarkSaved();
    }
    Texts Messages() const {
        Texts out;
        for (const auto& m : host.messages) out.push_back(m.text);
        return out;
    }
    ScriptedHost host;
    SchoolDoc doc;
};

TEST_F(SubjectEntryTest, RowsNameTheTypes) {
    const std::vector<EntryRow> rows = SubjectRows(doc.GetSubjectInfoList());
    // Type 1 is named 正课.
    EXPECT_EQ(rows[0].texts, (Texts{"000", "语文", "语文", "正课"}));
    EXPECT_EQ(rows[1].texts.back(), "晚自习");
    EXPECT_EQ(rows[2].texts.back(), "");  // a type outside 1..4 has no name
    EXPECT_EQ(SubjectTypeName(2), "早读");
    EXPECT_EQ(SubjectTypeName(4), "自习");
}

TEST_F(SubjectEntryTest, AddAsksTypeFirstReusesWorkingIdsAndAddsBlankNames) {
    bool focused = false;
    // Without a type nothing is added: the focus callback runs and one plain Ok message asks for
    // the type.
    EXPECT_FALSE(AddSubject(doc, jgSubjectInfo{"", "", ""}, std::nullopt, [&] { focused = true; }));
    EXPECT_TRUE(focused);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kChooseSubjectTypeText);
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);

    // "001" deleted since the save is handed out again at once.
    host.Clear();
    host.Answer(MsgResult::Yes);
    // The deletion is answered Yes, and one subject is removed with a single delete hint.
    EXPECT_EQ(DeleteEntries(SubjectOps(doc), {"001"}), 1);
    const std::vector<int> codes = host.HintCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HINT_SUBJECTINFO_DELETE), 1);
    // Blanks are removed from the full name, so " 数 学" becomes "数学". The ID "001" is free in the
    // working table, so it is reused at once.
    const auto added = AddSubject(doc, jgSubjectInfo{"", " 数 学", "数"}, 4);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->ID, "001");
    EXPECT_EQ(doc.GetSubjectInfoList().GetById("001").quancheng, "数学");
    EXPECT_EQ(doc.GetSubjectInfoList().GetById("001").type, 4);

    // A blank-only name: no question, added empty; the next such name asks the duplicate.
    host.Clear();
    // The name holds an ASCII blank and an ideographic space. It is stored as empty without a
    // question and takes the next ID, 003.
    ASSERT_TRUE(AddSubject(doc, jgSubjectInfo{"", " \u3000", ""}, 1));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.GetSubjectInfoList().GetById("003").quancheng, "");
    // A second blank-only name now duplicates the stored empty name. Answering No refuses it.
    host.Answer(MsgResult::No);
    EXPECT_FALSE(AddSubject(doc, jgSubjectInfo{"", " ", ""}, 1));
    EXPECT_EQ(Messages(), Texts{"此科目名已存在是否继续添加?\n请尽量不要有重复的科目名."});
}

TEST_F(SubjectEntryTest, ModifyNeedsATypeAndAsksNoEmptyQuestion) {
    // Modifying needs exactly one selected subject and a type; each missing part gives its own
    // message.
    EXPECT_FALSE(ModifySubject(doc, {}, jgSubjectInfo{"", "x", ""}, 1));
    EXPECT_FALSE(ModifySubject(doc, {"000"}, jgSubjectInfo{"", "x", ""}, std::nullopt));
    EXPECT_EQ(Messages(), (Texts{"请在列表中选中一个科目!", kChooseSubjectTypeText}));

    host.Clear();
    // A blank-only name is stored as empty without a question, and a single update hint is sent.
    ASSERT_TRUE(ModifySubject(doc, {"000"}, jgSubjectInfo{"", "  ", "语"}, 4));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc.GetSubjectInfoList().GetById("000").quancheng, "");
    EXPECT_EQ(doc.GetSubjectInfoList().GetById("000").type, 4);
    EXPECT_EQ(host.HintCodes(), std::vector<int>{HINT_SUBJECTINFO_UPDATE});

    host.Answer(MsgResult::No);
    // Renaming to the name of another subject asks first, and answering No leaves the subject as
    // it was.
    EXPECT_FALSE(ModifySubject(doc, {"000"}, jgSubjectInfo{"", "晚自习", ""}, 3));
    EXPECT_EQ(Messages(), Texts{"此科目名已存在是否继续修改?\n请尽量不要有重复的科目名."});
}

}  // namespace
