/*
 * Builds the entry flows' message texts by putting the record noun between fixed phrases, shows
 * questions and plain messages through HostMessage, and finds the place of a new text in a sorted
 * list.
 */
#include "views/entry/core/entry_rules.h"

#include "platform/host.h"
#include "platform/text.h"

int SortedInsertPlace(const std::vector<std::string>& texts, std::string_view text) {
    int place = 0;
    for (int i = 0; i < static_cast<int>(texts.size()); ++i)
        if (utf16_compare(texts[static_cast<std::size_t>(i)], text) <= 0) place = i + 1;
    return place;
}

namespace {

std::string Fill(std::string_view before, std::string_view noun, std::string_view after) {
    std::string s(before);
    s += noun;
    s += after;
    return s;
}

}  // namespace

std::string DuplicateOnAddText(std::string_view noun) {
    // The noun appears twice, so Fill places the first and the second is appended after the fixed
    // middle text.
    return Fill("此", noun, "名已存在是否继续添加?\n请尽量不要有重复的") + std::string(noun) + "名.";
}

std::string DuplicateOnModifyText(std::string_view noun) {
    return Fill("此", noun, "名已存在是否继续修改?\n请尽量不要有重复的") + std::string(noun) + "名.";
}

std::string EmptyNameText(std::string_view noun) { return Fill("", noun, "名称为空是否继续添加?"); }

std::string SelectOneText(std::string_view noun) { return Fill("请在列表中选中一个", noun, "!"); }

std::string OnlyOneText(std::string_view noun) {
    return Fill("因为不能同时更改两个以上的", noun, "信息,所以修改信息只能选中一个") + std::string(noun) + "!";
}

std::string SelectAtLeastOneText(std::string_view noun) { return Fill("请在列表中至少选中一个", noun, "!"); }

bool AskYesNo(std::string_view text) {
    return HostMessage(text, "提示", MsgButtons::YesNo) == MsgResult::Yes;
}

bool WarnYesNo(std::string_view text) {
    return HostMessage(text, "警告", MsgButtons::YesNo, MsgIcon::Exclamation) == MsgResult::Yes;
}

void Tell(std::string_view text) { HostMessage(text); }
