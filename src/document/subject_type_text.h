#pragma once
// The decorations of a subject's type (1 正课, 2 早读, 3 晚自习, 4 自习) in the lists,
// list boxes, grid headers and workbook headers of the assignment views; the imports find a
// subject by its name with the bracketed type after it as these lists show it.
#include <string>

enum class SubjectTypeStyle {
    Plain,        // "正课"
    Parenthesis,  // " (正课)", with a leading blank
    Bracket,      // "[正课]"
    Dash,         // "-正课"
};

// The type's text in the given style; empty for a type outside 1..4.
std::string SubjectTypeText(int type, SubjectTypeStyle style);
