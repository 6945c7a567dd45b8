#include "platform/workbook/passed_over.h"

#include <algorithm>

#include "platform/cell_value.h"
#include "platform/format.h"
#include "platform/text.h"
#include "platform/workbook/workbook_error.h"
#include "platform/workbook/workbook_reader.h"

PassCause EmptyCause(std::string_view what) { return {"没有" + std::string(what)}; }

PassCause NoneYetCause(std::string_view what) {
    return WholeTimetableCause("课程表中还没有" + std::string(what) + ",请先录入" + std::string(what));
}

PassCause UnknownCause(std::string_view what, std::string_view value, bool noneAtAll) {
    if (noneAtAll) return NoneYetCause(what);
    return {std::string(what) + "\"" + CauseQuote(value) + "\"不存在"};
}

PassCause SharedNameCause(std::string_view what, std::string_view name) {
    return {std::string(what) + "\"" + CauseQuote(name) + "\"有多个,请在名称后写上编号"};
}

PassCause IdOfAnotherCause(std::string_view what, std::string_view name, std::string_view id) {
    return {std::string(what) + "\"" + CauseQuote(name) + "\"与编号\"" + CauseQuote(id) + "\"不符"};
}

PassCause NotPositiveCause(std::string_view what, std::string_view value) {
    return {std::string(what) + "\"" + CauseQuote(value) + "\"不是正整数"};
}

PassCause WholeTimetableCause(std::string text) { return {std::move(text), true}; }

std::string CauseQuote(std::string_view value) {
    // Only the quoted characters and the blanks around them are looked at, so a value of
    // megabytes costs nothing.
    std::string head = ReasonQuote(TrimmedBlanks(value));
    std::string out;
    out.reserve(head.size());
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '\r' && i + 1 < head.size() && head[i + 1] == '\n') continue;
        out.push_back(head[i] == '\r' || head[i] == '\n' ? ' ' : head[i]);
    }
    return out;
}

PassedOver::PassedOver(const WorkbookSheet& sheet) : originRow_(sheet.originRow()), originCol_(sheet.originCol()) {}

void PassedOver::Row(int r, PassCause why) {
    Add(kRow, "第" + FormatInt(originRow_ + r - 1) + "行", std::move(why));
}

void PassedOver::Column(int c, PassCause why) { Add(kColumn, ColumnName(originCol_ + c - 1) + "列", std::move(why)); }

void PassedOver::Cell(int r, int c, PassCause why) {
    Add(kCell, "第" + FormatInt(originRow_ + r - 1) + "行" + ColumnName(originCol_ + c - 1) + "列", std::move(why));
}

void PassedOver::HeaderRow(int r) { Row(r, {"是表头"}); }

PassCause PassedOver::TitleCause() const {
    return {"第" + FormatInt(originRow_) + "行不是导出所写的表头,没有导入;请在数据上面加上表头", true};
}

void PassedOver::Add(Kind kind, std::string place, PassCause why) {
    ++count_;
    kinds_ |= kind;
    if (why.once) {
        if (std::find(wholeCauses_.begin(), wholeCauses_.end(), why.text) == wholeCauses_.end())
            wholeCauses_.push_back(std::move(why.text));
    } else if (listed_.size() < kPassedOverListed) {
        listed_.push_back(std::move(place) + " " + why.text);
    } else {
        moreThanListed_ = true;
    }
}

std::string PassedOver::Line() const {
    if (count_ == 0) return {};
    const char* noun = kinds_ == kRow ? "行" : kinds_ == kColumn ? "列" : kinds_ == kCell ? "格" : "处";
    std::string line = "有" + FormatInt(count_) + noun + "未导入:";
    bool first = true;
    const auto append = [&](const std::string& part) {
        if (!first) line += ";";
        line += part;
        first = false;
    };
    for (const std::string& cause : wholeCauses_) append(cause);
    for (const std::string& place : listed_) append(place);
    if (moreThanListed_) append("…");
    return line;
}

std::string PassedOver::After(std::string counts) const {
    if (count_ > 0) counts += "\r\n" + Line();
    return counts;
}

bool HalfOrMore(int some, int of) { return some > 0 && 2 * some >= of; }

bool CellIsBlank(const CellValue& v) {
    if (v.IsNull()) return true;
    if (!v.Is<std::string>()) return false;
    static constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
    const std::string_view text = v.Get<std::string>();
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n') ++i;
        else if (text.substr(i, 3) == kIdeographicSpace) i += 3;
        else return false;
    }
    return true;
}

bool RowIsBlank(const WorkbookSheet& sheet, int r, int first, int last) {
    last = std::min(last, sheet.colCount());  // every cell past the used range is empty
    for (int c = sheet.nextCol(r, first); c <= last; c = sheet.nextCol(r, c + 1))
        if (!CellIsBlank(sheet.at(r, c))) return false;
    return true;
}

std::vector<bool> ColumnsNotBlank(const WorkbookSheet& sheet, int firstRow) {
    std::vector<bool> notBlank(static_cast<std::size_t>(std::max(sheet.colCount(), 0)) + 1);
    for (int r = sheet.nextRow(firstRow); r <= sheet.rowCount(); r = sheet.nextRow(r + 1))
        for (int c = sheet.nextCol(r, 1); c <= sheet.colCount(); c = sheet.nextCol(r, c + 1))
            if (!CellIsBlank(sheet.at(r, c))) notBlank[static_cast<std::size_t>(c)] = true;
    return notBlank;
}

bool CountSaysNone(const CellValue& v) {
    if (CellIsBlank(v)) return true;
    if (v.Is<double>()) return v.Get<double>() == 0;
    if (v.Is<std::int64_t>()) return v.Get<std::int64_t>() == 0;
    return v.Is<std::string>() && TrimBlanks(HalfWidthAscii(v.Get<std::string>())) == "0";
}

ListHeader::ListHeader(const WorkbookSheet& sheet, std::vector<std::string_view> texts, PassedOver& passed)
    : sheet_(sheet), texts_(std::move(texts)), passed_(passed) {
    if (!IsHeader(1) && !RowIsBlank(sheet, 1, 1, sheet.colCount())) passed.Row(1, passed.TitleCause());
}

bool ListHeader::Passes(int r) {
    if (!IsHeader(r)) return false;
    passed_.HeaderRow(r);
    return true;
}

bool ListHeader::IsHeader(int r) const {
    const int last = std::min(sheet_.colCount(), static_cast<int>(texts_.size()));
    int values = 0;
    int repeats = 0;
    for (int c = sheet_.nextCol(r, 1); c <= last; c = sheet_.nextCol(r, c + 1)) {
        const CellValue v = sheet_.at(r, c);
        if (CellIsBlank(v)) continue;
        ++values;
        const std::string_view header = texts_[static_cast<std::size_t>(c) - 1];
        if (!header.empty() && v.Is<std::string>() && RemoveBlanks(v.Get<std::string>()) == header) ++repeats;
    }
    return HalfOrMore(repeats, values);
}
