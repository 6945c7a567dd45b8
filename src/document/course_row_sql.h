#pragma once
// How a save finds the stored row of a substitute record or a holiday.
//
// Such records carry the number of their row (RowId): the rowid they were loaded with, their
// place in a table that names no rowid, or the number the document gave a new record. How
// the file names a row (RowNamingOf) decides the statements:
//  - by its rowid: an INSERT writes the number as the rowid, and a DELETE or UPDATE finds
//    the row by that number alone, so that of a key another program wrote more than once
//    the record chosen goes or changes and its twins stay;
//  - by the columns of its PRIMARY KEY (WITHOUT ROWID, or no rowid name left): the document
//    keeps the key values of each stored row by its number (RowKeyValues); a DELETE or
//    UPDATE finds the row by them, and an INSERT or UPDATE gives back the values the row
//    then has;
//  - by nothing, and for a record without a number: as the lists tie records to rows, by
//    the key and the whole second of the date that loading makes of the stored value
//    (VariantToDate, which cuts a fraction of a second), so that a row another program
//    wrote at 00:00:01.3, 0.3 s either side of a midnight or as text goes and changes with
//    the record the list shows for it, and no other row does. A record with a date looks
//    at the day numbers two seconds either side of its second, a range of the key index,
//    and, where none is met in a file that holds any, at the dates held otherwise (text;
//    day numbers below 0, whose order is not the order of time); a record without a valid
//    date takes the rows whose stored value loads as no date (NULL, '', other text).
//
// Either way each record's DELETE or UPDATE must meet one row: any other count means that
// the file holds the record's row more than once (or not at all), and RowPass throws
// RowsNotNamed rather than leave rows the list does not show.
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "document/course_schema.h"
#include "model/records.h"
#include "model/timeslice.h"
#include "platform/date_time.h"
#include "platform/db.h"

namespace course_save {

enum class Kind { Insert, Delete, Update };

// ---- values ----------------------------------------------------------------------

// Each binds its value at i and moves i past it, to a DbStatement or a sink with its Bind and
// BindNull calls.
template <class S>
void BindValue(S& s, int& i, const std::string& v) {
    s.Bind(i++, std::string_view(v.data(), v.size()));
}
template <class S>
void BindValue(S& s, int& i, int v) {
    s.Bind(i++, v);
}
template <class S>
void BindValue(S& s, int& i, const Timeslice& v) {
    s.Bind(i++, v.GetCode());
}
// A date is stored as its day number to six decimals; an invalid or null date as NULL.
template <class S>
void BindValue(S& s, int& i, const DateTime& v) {
    if (!v.IsValid()) {
        s.BindNull(i++);
        return;
    }
    s.Bind(i++, std::round(v.GetDays() * 1e6) / 1e6);
}
template <class S>
void BindValue(S& s, int& i, const RowId& v) {
    if (v) s.Bind(i++, *v);
    else s.BindNull(i++);
}
// Key values as the file gave them.
template <class S>
void BindValue(S& s, int& i, const std::vector<CellValue>& v) {
    for (const CellValue& c : v) s.Bind(i++, c);
}

// Which rows of the key a record with its date, or without a valid one, looks at.
enum class DateRows { Near, Elsewhere, None };
inline constexpr int kDateRowsCount = 3;

// A record's date as the statement's condition for `rows` takes it.
struct DateKey {
    const DateTime& date;
    DateRows rows;
};
template <class S>
void BindValue(S& s, int& i, const DateKey& k) {
    if (k.rows == DateRows::None) return;
    const long long second = k.date.NearestSecond();
    if (k.rows == DateRows::Near) {
        s.Bind(i++, static_cast<double>(second - 2) / 86400.0);
        s.Bind(i++, static_cast<double>(second + 2) / 86400.0);
    }
    s.Bind(i++, static_cast<std::int64_t>(second));
}

template <class S, class... V>
void BindFrom(S& s, int& i, const V&... v) {
    (BindValue(s, i, v), ...);
}

template <class S, class... V>
void BindAll(S& s, const V&... v) {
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
    RowNaming::By by = RowNaming::By::Nothing;
    std::string insert;  // writes the number last by rowid; gives back the key values by key
    std::string del;     // by number or key values; empty where the file names no row
    std::string update;  // likewise; gives back the key values by key
    std::string datedDel[kDateRowsCount];
    std::string datedUpdate[kDateRowsCount];
    std::string holdsElsewhere;  // a row when some date of the table is held otherwise
};
RowSql MakeRowSql(const RowTable& t, const RowNaming& naming);

// Defines on the connection the function that the dated statements call.
void DefineLoadedSecond(Db& db);

// How a statement of RowSql finds its row: by the record's number (an INSERT writes it),
// by the row's key values, or by key and date.
struct RowWhere {
    bool byNumber = false;
    const std::vector<CellValue>* keyValues = nullptr;
    DateRows rows = DateRows::Near;
};

// The values of RowSql's statements: an INSERT's columns then, by number, the number; an
// UPDATE's SET values; then the row's number, its key values, or its key and date.
template <Kind K, class S, class Rec, class Key, class... V>
void BindRow(S& s, const Rec& r, const RowWhere& where, const Key& key, const V&... values) {
    int i = 1;
    BindFrom(s, i, values...);
    if (where.keyValues) BindValue(s, i, *where.keyValues);
    else if (where.byNumber) BindValue(s, i, r.rowId);
    else if constexpr (K != Kind::Insert)
        std::apply([&](const auto&... k) { BindFrom(s, i, k..., DateKey{r.riqi, where.rows}); }, key);
}

// A record's DELETE or UPDATE of `table` met more or fewer rows than one: the file cannot
// tell the record's row from others (or lacks it).
class RowsNotNamed : public std::runtime_error {
public:
    explicit RowsNotNamed(CourseTable t) : std::runtime_error("a record's row is not named"), table(t) {}
    CourseTable table;
};

// A pass over the deletes or updates of a table of RowSql (a vector of its records), each record's statement to meet
// one row (else RowsNotNamed). `run(sql, record, where, given)` runs a statement and
// returns the rows it met; with `given`, the statement gives back the key values of the
// rows it met, the first row's into `given`. `elsewhere()` tells whether some date of the
// table is held otherwise. `keys`: the stored rows' key values where the file's key names
// them; a row deleted leaves them, a row changed takes its new values.
template <Kind K, class Rec, class Run, class HoldsElsewhere>
void RowPass(const RowSql& sql, const std::vector<Rec>& block, CourseTable table, RowKeyValues& keys, Run&& run,
             HoldsElsewhere&& elsewhere) {
    const std::string& named = K == Kind::Delete ? sql.del : sql.update;
    const std::string(&dated)[kDateRowsCount] = K == Kind::Delete ? sql.datedDel : sql.datedUpdate;
    const auto byDate = [&](const auto& r, DateRows rows) {
        return run(dated[static_cast<int>(rows)].c_str(), r, RowWhere{false, nullptr, rows}, nullptr);
    };
    std::vector<CellValue> given;
    for (const Rec& r : block) {
        int met = 0;
        if (!named.empty() && r.rowId) {
            if (sql.by != RowNaming::By::Key) {
                met = run(named.c_str(), r, RowWhere{true}, nullptr);
            } else if (const auto at = keys.find(*r.rowId); at != keys.end()) {
                met = run(named.c_str(), r, RowWhere{false, &at->second}, K == Kind::Update ? &given : nullptr);
                if (met == 1 && K == Kind::Update) at->second = std::move(given);
                if (met == 1 && K == Kind::Delete) keys.erase(at);
            }
        } else if (!r.riqi.IsValid()) {
            met = byDate(r, DateRows::None);
        } else {
            met = byDate(r, DateRows::Near);
            if (met == 0 && elsewhere()) met = byDate(r, DateRows::Elsewhere);
        }
        if (met != 1) throw RowsNotNamed(table);
    }
}

}  // namespace course_save
