/*
 * Builds the SQL text a save uses to insert, delete and update substitute and holiday rows,
 * finding each row by its rowid, by its key columns, or by key plus the whole second that riqi
 * loads as. The dated conditions call qh_loaded_second, so DefineLoadedSecond must run on a
 * connection before they are prepared, as DatedRowPlans does first.
 */
#include "document/course_row_sql.h"

#include "document/values.h"

namespace course_save {

namespace {

// The second of the date loading makes of a stored value; NULL when it makes no valid date.
CellValue LoadedSecond(const CellValue& stored) {
    const DateTime d = VariantToDate(stored);
    // An invalid date gives NULL, which no "=?" condition meets; only the "IS NULL" condition of
    // DateRows::None takes such rows.
    return d.IsValid() ? CellValue(static_cast<std::int64_t>(d.NearestSecond())) : CellValue();
}

// The condition on riqi for each DateRows; DateKey binds its values.
constexpr const char* kRiqiWhere[kDateRowsCount] = {
    "riqi>=? AND riqi<? AND qh_loaded_second(riqi)=?",
    "(riqi<0 OR riqi>='') AND qh_loaded_second(riqi)=?",
    "qh_loaded_second(riqi) IS NULL",
};

}  // namespace

void DefineLoadedSecond(Db& db) { db.DefineFunction("qh_loaded_second", LoadedSecond); }

RowSql MakeRowSql(const RowTable& t, const RowNaming& naming) {
    const std::string table(CourseTableDef(t.table).name);
    RowSql sql;
    sql.by = naming.by;
    std::string columns = t.columns;
    std::string where;
    std::string given;
    if (naming.by == RowNaming::By::RowId) {
        // The rowid column goes last, so an INSERT binds the record's number after its other
        // columns and writes it as the rowid.
        columns += "," + naming.columns.front();
        where = naming.columns.front() + "=?";
    } else if (naming.by == RowNaming::By::Key) {
        // IS: a key column of a table with a rowid may hold NULL.
        for (const std::string& c : naming.columns) {
            where += (where.empty() ? "" : " AND ") + QuoteIdentifier(c) + " IS ?";
            given += (given.empty() ? " RETURNING " : ",") + QuoteIdentifier(c);
        }
    }
    std::string values = "?";
    // One placeholder per column: kFangjiaRows' five columns hold four commas, giving "?,?,?,?,?",
    // or six placeholders once a rowid column is appended.
    for (char c : columns)
        if (c == ',') values += ",?";
    sql.insert = "INSERT INTO " + table + "(" + columns + ") VALUES(" + values + ")" + given;
    // Where the file names no row, del and update stay empty, and RowPass then finds each row by
    // its key and date.
    if (!where.empty()) {
        sql.del = "DELETE FROM " + table + " WHERE " + where;
        sql.update = "UPDATE " + table + " SET " + t.set + " WHERE " + where + given;
    }
    for (int k = 0; k < kDateRowsCount; ++k) {
        sql.datedDel[k] = "DELETE FROM " + table + " WHERE " + t.key + " AND " + kRiqiWhere[k];
        sql.datedUpdate[k] = "UPDATE " + table + " SET " + t.set + " WHERE " + t.key + " AND " + kRiqiWhere[k];
    }
    sql.holdsElsewhere = "SELECT 1 FROM " + table + " WHERE riqi<0 OR riqi>='' LIMIT 1";
    return sql;
}

std::vector<std::string> DatedRowPlans(Db& db) {
    DefineLoadedSecond(db);
    std::vector<std::string> plans;
    for (const RowTable& t : {kDaikeRows, kFangjiaRows}) {
        const RowSql sql = MakeRowSql(t, RowNaming{});
        // Only the Near conditions are planned, the ones that look at a range of the key index.
        for (const std::string* text : {&sql.datedDel[0], &sql.datedUpdate[0]}) {
            DbStatement s = db.Prepare("EXPLAIN QUERY PLAN " + *text);
            std::string plan;
            while (s.Step()) plan += VariantToString(s.Get("detail")) + "\n";
            plans.push_back(plan);
        }
    }
    return plans;
}

}  // namespace course_save
