/*
 * Wraps the name GetCourseTypeName gives a type in the chosen style's brackets, blank or dash; a
 * type without a name gives an empty text in every style.
 */
#include "document/subject_type_text.h"

#include "document/values.h"

std::string SubjectTypeText(int type, SubjectTypeStyle style) {
    const std::string name = GetCourseTypeName(type);
    if (name.empty()) return {};
    switch (style) {
        case SubjectTypeStyle::Plain: return name;
        case SubjectTypeStyle::Parenthesis: return " (" + name + ")";
        case SubjectTypeStyle::Bracket: return "[" + name + "]";
        case SubjectTypeStyle::Dash: return "-" + name;
    }
    return {};
}
