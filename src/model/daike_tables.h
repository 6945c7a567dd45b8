#pragma once
// Substitute lessons and holidays. Both order and search their dates by the whole second
// they round to (CompareKey in model/multi_order_table.h), so that a search finds every
// row whose date equals a whole-second date, which the half-second equality of dates,
// not being transitive, cannot order by. A search for an invalid date finds nothing, but
// the row a numbered record stands for: a row whose stored date is no date (NULL, '',
// other text) is found by its number.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/multi_order_table.h"
#include "model/records.h"
#include "model/row_ids.h"

// Substitute lessons: an absent-teacher order (qTeacher, riqi, slot code) and a
// substitute order (DTeacher, riqi, slot code), both inserting before equal keys.
// Teachers are full names. A record is held once, by both orders; it never changes while
// held, so copies of the table and the tables Select makes hold it too. Rows of one key
// that another program wrote more than once are told apart by their row numbers: the row
// that a record stands for is the row of its key with its number, or, for a record
// without one, the first row of its key.
class DaikeIndex {
public:
    // Returns the new row's index in the substitute order.
    int Insert(const jgDaike& rec);
    // The same rows in the same places as inserting the records one by one, in order,
    // without shifting the arrays once per record (loading, filtering).
    void InsertMany(const std::vector<jgDaike>& recs);
    // The same rows as Delete on each record in turn, in one pass over each order; a record
    // that no row left stands for is passed over. Returns the number of rows removed. A
    // failure leaves the table as it was.
    int DeleteMany(const std::vector<jgDaike>& recs);
    // For each record in turn, the index in the absent-teacher order of the row it stands
    // for, the rows met before it passed over (the rows DeleteMany removes); -1 for none.
    std::vector<int> RowsStandingFor(const std::vector<jgDaike>& recs) const;
    // Removes the rows at `rows` of the absent-teacher order (each at most once; -1 passed
    // over) from both orders, in one pass over each. Returns the number removed.
    int EraseRows(const std::vector<int>& rows);
    // The rows that `keep` keeps, as inserting them one by one in the substitute order gives
    // (a filter that copies no record).
    DaikeIndex Select(const std::function<bool(const jgDaike&)>& keep) const;
    // The rows at `rows` of the absent-teacher order, as inserting them one by one in that
    // order gives (a selection that copies no record).
    DaikeIndex Pick(const std::vector<int>& rows) const;
    // Removes the row that `rec` stands for from both arrays and returns its index in the
    // substitute order; -1 and no change when there is none.
    int Delete(const jgDaike& rec);
    int Contains(const jgDaike& rec) const;
    // Whether `rec` (not held) has one place among the rows in both orders, whenever it comes
    // in: no row of its absent teacher, nor of its substitute, has its key, and its date is
    // not invalid (a search finds it again). Then inserting the held rows and `rec` in any
    // order that keeps the held rows' own order gives the arrays of Insert(rec), and
    // Delete(rec) after Insert(rec) gives the arrays back.
    bool HasFixedPlace(const jgDaike& rec) const;
    // Sign of (a - b) by the key that Find seeks: absent teacher, date, slot code.
    static int CompareKeys(const jgDaike& a, const jgDaike& b);
    // The same, then by row number (none first): equal for records of one row.
    static int CompareRows(const jgDaike& a, const jgDaike& b);

    // The first row of the key in the absent-teacher order, or -1.
    int Find(const std::string& qTeacher, const DateTime& riqi, const Timeslice& ts) const;
    // The row in the absent-teacher order that a record of the key numbered `rowId` stands
    // for, or -1.
    int FindRow(const std::string& qTeacher, const DateTime& riqi, const Timeslice& ts, const RowId& rowId) const;
    int FindRow(const jgDaike& rec) const { return FindRow(rec.qTeacher, rec.riqi, rec.ts, rec.rowId); }
    int HasDTeacherAt(const std::string& dTeacher, const DateTime& riqi, const Timeslice& ts) const;
    int FindFirstByQTeacher(const std::string& teacher) const;
    int FindLastByQTeacher(const std::string& teacher) const;
    int FindFirstByDTeacher(const std::string& teacher) const;
    int FindLastByDTeacher(const std::string& teacher) const;

    // The held record; the reference lasts while this table or a copy of it holds the record.
    const jgDaike& GetAt(int i) const;            // absent-teacher order
    const jgDaike& GetAtByDTeacher(int i) const;  // substitute order
    int GetCount() const;
    // The numbers the rows have had since the table was emptied.
    const RowIdRange& RowIds() const { return rowIds_; }

    // Weighted lessons that the teacher missed / took over, over every row of the
    // teacher (no date range). An empty leave type counts every row. A row of more than
    // one class counts (n-1)*c+1, n*c+1 or n*c in modes 1, 2, 3 and nothing otherwise.
    double CountQingjiaJieshu(const std::string& teacher, const std::string& xingzhi, double coefficient,
                              int mode) const;
    double CountDaikeJieshu(const std::string& teacher, const std::string& xingzhi, double coefficient,
                            int mode) const;

    void RemoveAll();

private:
    const std::vector<std::shared_ptr<const jgDaike>>& Rows(int order) const {
        return rows_[static_cast<std::size_t>(order)];
    }
    int FindIn(int order, const std::string& teacher, const DateTime& riqi, const Timeslice& ts) const;
    // The index of the held row in an order, or -1.
    int IndexOf(int order, const std::shared_ptr<const jgDaike>& row) const;
    int FindFirstIn(int order, const std::string& teacher) const;
    int FindLastIn(int order, const std::string& teacher) const;
    double Count(int order, const std::string& teacher, const std::string& xingzhi, double coefficient,
                 int mode) const;

    std::array<std::vector<std::shared_ptr<const jgDaike>>, 2> rows_;
    RowIdRange rowIds_;
};

// Holidays: a date order (riqi, slot code, banji) and a class order (banji, riqi,
// slot code), both inserting before equal keys. The document deletes a row by index in
// each order (FindRow, then RemoveAt). Rows of one key are told apart by their row numbers
// as substitute lessons are.
class FangjiaIndex {
public:
    enum Order { ByDate = 0, ByBanji = 1 };

    FangjiaIndex();

    void Insert(const jgFangjia& rec);
    int Find(const jgFangjia& rec) const;
    int FindByBanji(const jgFangjia& rec) const;
    // The index in `order` of the row that `rec` stands for, or -1.
    int FindRow(int order, const jgFangjia& rec) const;
    int FindFirstByBanji(const std::string& banji) const;
    int FindLastByBanji(const std::string& banji) const;

    jgFangjia GetAt(int i) const;
    jgFangjia GetAtByBanji(int i) const;
    int GetCount() const;
    // The numbers the rows have had since the table was emptied.
    const RowIdRange& RowIds() const { return rowIds_; }
    // InvalidArgException for a bad order or index.
    void RemoveAt(int order, int i);
    void RemoveAll();

private:
    MultiOrderTable<jgFangjia, 2> rows_;
    RowIdRange rowIds_;
};
