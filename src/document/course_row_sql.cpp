#include "document/course_row_sql.h"

#include "document/values.h"

namespace course_save {

namespace {

// The second of the date loading makes of a stored value; NULL when it makes no valid date.
CellValue LoadedSecond(const CellValue& stored) {
    const DateTime d = VariantToDate(stored);
    return d.IsValid() ? CellValue(static_cast<std::int64_t>(d.NearestSecond())) : CellValue();
}

// The condition on riqi for each DateRows; DateKey binds its values.
constexpr const char* kRiqiWhere[kDateRowsCount] = {
    "riqi>=? AND riqi<? AND qh_loaded_second(riqi)=?",
    "(riqi<0 OR riqi>='') AND qh_loaded_second(riqi)=?",
    "riqi IS NULL",
};

}  // namespace

void DefineLoadedSecond(Db& db) { db.DefineFunction("qh_loaded_second", LoadedSecond); }

RowSql MakeRowSql(const RowTable& t, const std::string& rowId) {
    const std::string table(CourseTableDef(t.table).name);
    const std::string columns = std::string(t.columns) + (rowId.empty() ? "" : "," + rowId);
    std::string values = "?";
    for (char c : columns)
        if (c == ',') values += ",?";
    RowSql sql;
    sql.insert = "INSERT INTO " + table + "(" + columns + ") VALUES(" + values + ")";
    if (!rowId.empty()) {
        sql.del = "DELETE FROM " + table + " WHERE " + rowId + "=?";
        sql.update = "UPDATE " + table + " SET " + t.set + " WHERE " + rowId + "=?";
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
        const RowSql sql = MakeRowSql(t, "");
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
