#pragma once
// The rows, columns and cells of a sheet that an import passed over, each with why, and the
// one line that tells them after the import's counts:
//   有2行未导入:第3行 教研组"语文"不存在;第4行 没有教研组
// Places are named as the sheet shows them (the used range's first cell added back). The
// first kPassedOverListed places are listed in the order told, which every import keeps in
// sheet order (header columns first), then "…". A cause of the timetable or the sheet as a
// whole ("课程表中还没有教研组,请先录入教研组", "第1行不是导出所写的表头,没有导入;请在数据上面加上
// 表头") is said once, ahead of the list, and its places are counted without being listed. The
// line counts 行, 列 or 格 when every place is of that kind, else 处. Blank rows are the
// import's to leave out: it tells only places that held something.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CellValue;
class WorkbookSheet;

inline constexpr std::size_t kPassedOverListed = 10;

// Why a place was passed over.
struct PassCause {
    std::string text;
    bool once = false;  // of the timetable or the sheet as a whole: said once
};
// "没有<what>": a cell the row needs is empty.
PassCause EmptyCause(std::string_view what);
// "课程表中还没有<what>,请先录入<what>": said once.
PassCause NoneYetCause(std::string_view what);
// <what>"<value>"不存在; with `noneAtAll`, NoneYetCause(what).
PassCause UnknownCause(std::string_view what, std::string_view value, bool noneAtAll);
// <what>"<name>"有多个,请在名称后写上编号: several records share the name.
PassCause SharedNameCause(std::string_view what, std::string_view name);
// <what>"<name>"与编号"<id>"不符: the name before an ID is not that record's.
PassCause IdOfAnotherCause(std::string_view what, std::string_view name, std::string_view id);
// <what>"<value>"不是正整数
PassCause NotPositiveCause(std::string_view what, std::string_view value);
// A cause of the timetable as a whole, said once.
PassCause WholeTimetableCause(std::string text);
// A cell's text as a cause quotes it, as typed: the blanks around it gone, line breaks as
// blanks, then cut as ReasonQuote cuts.
std::string CauseQuote(std::string_view value);

class PassedOver {
public:
    PassedOver() = default;
    // Names places as `sheet` shows them.
    explicit PassedOver(const WorkbookSheet& sheet);

    // Row r, column c or cell (r, c), 1-based in the used range.
    void Row(int r, PassCause why);
    void Column(int c, PassCause why);
    void Cell(int r, int c, PassCause why);
    // Row r repeats the header: "是表头".
    void HeaderRow(int r);
    // The sheet's first row is not the header its export writes, and is not read:
    // "第<n>行不是导出所写的表头,没有导入;请在数据上面加上表头", said once.
    PassCause TitleCause() const;

    int Count() const { return count_; }
    // Empty without places; else the line above.
    std::string Line() const;
    // `counts`, then the line on a line of its own when there is one.
    std::string After(std::string counts) const;

private:
    enum Kind : unsigned { kRow = 1, kColumn = 2, kCell = 4 };
    void Add(Kind kind, std::string place, PassCause why);

    int originRow_ = 1;
    int originCol_ = 1;
    int count_ = 0;
    unsigned kinds_ = 0;
    std::vector<std::string> wholeCauses_;  // each once, in the order met
    std::vector<std::string> listed_;       // place and cause, at most kPassedOverListed
    bool moreThanListed_ = false;
};

// No value, or a text of blanks only.
bool CellIsBlank(const CellValue& v);
// Cells (r, first..last) all blank (those past the used range are); walks only the cells the
// row holds.
bool RowIsBlank(const WorkbookSheet& sheet, int r, int first, int last);
// For each column 0..colCount(), whether it holds a cell that is not blank in a row from
// `firstRow` on; one walk over the cells the sheet holds, however many columns lie between.
std::vector<bool> ColumnsNotBlank(const WorkbookSheet& sheet, int firstRow);
// Whether `some` of `of` values, at least one, are half of them or more: the share of a row's
// values that make it a header.
bool HalfOrMore(int some, int of);
// A count cell that says "none": blank, the number 0, or the text "0" (full-width too).
bool CountSaysNone(const CellValue& v);

// The header a list's export writes in row 1, a text a column from column 1. A row is that
// header, not data, when at least half of the values it holds in those columns are texts that
// repeat their column's header (blanks removed); one that repeats a header here and there (a
// remark "备注") is data. A first row that is no such header but holds something (a title, or
// the first row of a list typed without its header) is not read either: it is passed over
// under TitleCause, said once.
class ListHeader {
public:
    // Reads row 1 and passes it over when it is not the header.
    ListHeader(const WorkbookSheet& sheet, std::vector<std::string_view> texts, PassedOver& passed);
    // Whether row r (2 on) repeats the header; then it is passed over.
    bool Passes(int r);

private:
    bool IsHeader(int r) const;

    const WorkbookSheet& sheet_;
    std::vector<std::string_view> texts_;
    PassedOver& passed_;
};
