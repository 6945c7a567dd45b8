#pragma once
// How a save finds the stored row of a substitute record or a holiday.
//
// Such records carry the number of their row (RowId): the rowid they were loaded with, or
// the one the document gave a new record, which its INSERT writes. A row is deleted and
// changed by that number alone, so that of a key another program wrote more than once the
// record chosen goes or changes and its twins stay.
//
// A table that names no rowid (RowIdColumn), or a record without a number, finds its row as
// the lists tie records to rows: by the whole second of the date that loading makes of the
// stored value (VariantToDate, which cuts a fraction of a second), so that a row another
// program wrote at 00:00:01.3, 0.3 s either side of a midnight or as text goes and changes
// with the record the list shows for it, and no other row does. A record with a date looks
// at the day numbers two seconds either side of its second, a range of the key index, and,
// where none is met in a file that holds any, at the dates held otherwise (text; day
// numbers below 0, whose order is not the order of time); a record without a valid date
// takes the rows without a date.
//
// Either way each record's DELETE or UPDATE must meet one row: any other count means that
// the file holds the record's row more than once (or not at all), so the save fails rather
// than leave rows the list does not show.
#include <sqlite3.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "document/course_schema.h"
#include "model/records.h"
#include "model/timeslice.h"
#include "platform/date_time.h"
#include "platform/db.h"
#include "platform/format.h"

namespace course_save {

enum class Kind { Insert, Delete, Update };

// ---- values ----------------------------------------------------------------------

// Each binds its value at i and moves i past it.
inline void BindValue(DbStatement& s, int& i, const std::string& v) {
    s.Bind(i++, std::string_view(v.data(), v.size()));
}
inline void BindValue(DbStatement& s, int& i, int v) { s.Bind(i++, v); }
inline void BindValue(DbStatement& s, int& i, const Timeslice& v) { s.Bind(i++, v.GetCode()); }
// A date is stored as its day number to six decimals; an invalid or null date as NULL.
inline void BindValue(DbStatement& s, int& i, const DateTime& v) {
    if (!v.IsValid()) {
        s.BindNull(i++);
        return;
    }
    s.Bind(i++, std::round(v.GetDays() * 1e6) / 1e6);
}
inline void BindValue(DbStatement& s, int& i, const RowId& v) {
    if (v) s.Bind(i++, *v);
    else s.BindNull(i++);
}

// Which rows of the key a record with its date, or without a valid one, looks at.
enum class DateRows { Near, Elsewhere, None };
inline constexpr int kDateRowsCount = 3;

// A record's date as the statement's condition for `rows` takes it.
struct DateKey {
    const DateTime& date;
    DateRows rows;
};
inline void BindValue(DbStatement& s, int& i, const DateKey& k) {
    if (k.rows == DateRows::None) return;
    const long long second = k.date.NearestSecond();
    if (k.rows == DateRows::Near) {
        s.Bind(i++, static_cast<double>(second - 2) / 86400.0);
        s.Bind(i++, static_cast<double>(second + 2) / 86400.0);
    }
    s.Bind(i++, static_cast<std::int64_t>(second));
}

template <class... V>
void BindFrom(DbStatement& s, int& i, const V&... v) {
    (BindValue(s, i, v), ...);
}

template <class... V>
void BindAll(DbStatement& s, const V&... v) {
    int i = 1;
    BindFrom(s, i, v...);
}

// ---- statements ------------------------------------------------------------------

// The pieces of the statements of a table whose rows are found by number, key or date.
struct RowTable {
    CourseTable table;
    const char* columns;  // of the INSERT
    const char* set;      // of the UPDATE
    const char* key;      // the key but the date
};
inline constexpr RowTable kDaikeRows{
    kDaike, "qTeacher,DTeacher,banji,subject,xingzhi,yuanyin,beizhu,riqi,ts,banjiNum,zhouci",
    "dTeacher=?,banji=?,subject=?,xingzhi=?,yuanyin=?,beizhu=?,banjiNum=?,zhouci=?", "qTeacher=? AND ts=?"};
inline constexpr RowTable kFangjiaRows{kFangjia, "banji,yuanyin,beizhu,riqi,ts", "yuanyin=?,beizhu=?",
                                       "banji=? AND ts=?"};

struct RowSql {
    std::string insert;  // writes the number last where the file names a rowid
    std::string del;     // by number; empty where the file names no rowid
    std::string update;
    std::string datedDel[kDateRowsCount];
    std::string datedUpdate[kDateRowsCount];
    std::string holdsElsewhere;  // a row when some date of the table is held otherwise
};
// `rowId`: how the file names the table's rowid, or "".
RowSql MakeRowSql(const RowTable& t, const std::string& rowId);

// Defines on the connection the function that the dated statements call.
void DefineLoadedSecond(Db& db);

// How a statement of RowSql finds its row: by the record's number, or by key and date.
struct RowWhere {
    bool byNumber = false;
    DateRows rows = DateRows::Near;
};

// The values of RowSql's statements: an INSERT's columns then, by number, the number; an
// UPDATE's SET values; then the row's number, or its key and date.
template <Kind K, class Rec, class Key, class... V>
void BindRow(DbStatement& s, const Rec& r, const RowWhere& where, const Key& key, const V&... values) {
    int i = 1;
    BindFrom(s, i, values...);
    if (where.byNumber) BindValue(s, i, r.rowId);
    else if constexpr (K != Kind::Insert)
        std::apply([&](const auto&... k) { BindFrom(s, i, k..., DateKey{r.riqi, where.rows}); }, key);
}

// A pass over the deletes or updates of a table of RowSql: each record's statement must
// meet one row. `run(sql, record, where)` runs a statement and returns the rows it met;
// `elsewhere()` tells whether some date of the table is held otherwise.
template <Kind K, class Table, class Run, class HoldsElsewhere>
void RowPass(const RowSql& sql, const Table& block, std::string_view table, Run&& run, HoldsElsewhere&& elsewhere) {
    const std::string& byNumber = K == Kind::Delete ? sql.del : sql.update;
    const std::string(&dated)[kDateRowsCount] = K == Kind::Delete ? sql.datedDel : sql.datedUpdate;
    const auto byDate = [&](const auto& r, DateRows rows) {
        return run(dated[static_cast<int>(rows)].c_str(), r, RowWhere{false, rows});
    };
    for (int n = 0; n < block.GetCount(); ++n) {
        const auto& r = block.GetAt(n);
        int met = 0;
        if (!byNumber.empty() && r.rowId) {
            met = run(byNumber.c_str(), r, RowWhere{true});
        } else if (!r.riqi.IsValid()) {
            met = byDate(r, DateRows::None);
        } else {
            met = byDate(r, DateRows::Near);
            if (met == 0 && elsewhere()) met = byDate(r, DateRows::Elsewhere);
        }
        if (met != 1) {
            const char* what = K == Kind::Delete ? ": the DELETE of one record met " : ": the UPDATE of one record met ";
            throw DbError::FromCode(SQLITE_CONSTRAINT, std::string(table) + what + FormatInt(met) + " rows");
        }
    }
}

}  // namespace course_save
