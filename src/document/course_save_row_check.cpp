/*
 * Rewrites a DELETE or UPDATE that matches by key, so that a NULL stored key column also matches a
 * bound '' or 0. The added anyNull clause restricts it to rows with at least one NULL key column,
 * which the plain statement could not have met.
 */
#include "document/course_save_row_check.h"

#include <algorithm>
#include <stdexcept>

namespace course_save {

std::string NullKeyStatement(std::string_view sql) {
    constexpr std::string_view kWhere = " WHERE ";
    constexpr std::string_view kAnd = " AND ";
    const std::size_t where = sql.rfind(kWhere);
    if (where == std::string_view::npos) throw std::logic_error("no WHERE in " + std::string(sql));
    const std::string_view head = sql.substr(0, where);
    // The key's values follow those before the WHERE, in the order of its terms.
    auto number = std::count(head.begin(), head.end(), '?');
    std::string each;
    std::string anyNull;
    std::string_view terms = sql.substr(where + kWhere.size());
    // Each turn takes one term off the text.
    while (true) {
        const std::size_t end = terms.find(kAnd);
        const std::string_view term = terms.substr(0, end);
        if (term.size() < 3 || !term.ends_with("=?"))
            throw std::logic_error("not a key term in " + std::string(sql));
        const std::string column(term.substr(0, term.size() - 2));
        // Numbering continues after the question marks before WHERE. For example, UPDATE T SET a=?
        // WHERE k=? AND j=? gives key terms ?2 and ?3, each used twice in its term.
        const std::string value = "?" + std::to_string(++number);
        each += (each.empty() ? "(" : " AND (") + column + "=" + value + " OR " + column + " IS NULL AND " + value +
                " IN ('',0))";
        anyNull += (anyNull.empty() ? "" : " OR ") + column + " IS NULL";
        if (end == std::string_view::npos) break;
        terms.remove_prefix(end + kAnd.size());
    }
    return std::string(head) + std::string(kWhere) + each + " AND (" + anyNull + ")";
}

}  // namespace course_save
