// What a save writes into a timetable file, and its statements: the rows of each table that
// differ from the file's, one rule for every table.
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_row_sql.h"
#include "document/course_rows.h"
#include "document/course_save_row_check.h"
#include "document/course_save_sql.h"
#include "document/course_save_statements.h"
#include "document/file_fingerprint.h"
#include "document/file_signature.h"

namespace course_save {

namespace {

// ---- what a statement writes, compared without a file -----------------------------

using WrittenValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using WrittenRow = std::vector<WrittenValue>;

// Takes the values a statement binds (Bind<K>), in their order.
class WrittenValues {
public:
    void Bind(int, std::string_view v) { values_.emplace_back(std::string(v)); }
    void Bind(int, int v) { values_.emplace_back(std::int64_t{v}); }
    void Bind(int, std::int64_t v) { values_.emplace_back(v); }
    void Bind(int, double v) { values_.emplace_back(v); }
    void Bind(int, const CellValue& v) {
        if (v.Is<std::int64_t>()) values_.emplace_back(v.Get<std::int64_t>());
        else if (v.Is<double>()) values_.emplace_back(v.Get<double>());
        else if (v.Is<std::string>()) values_.emplace_back(v.Get<std::string>());
        else values_.emplace_back(std::monostate{});
    }
    void BindNull(int) { values_.emplace_back(std::monostate{}); }
    WrittenRow Take() { return std::move(values_); }

private:
    WrittenRow values_;
};

// What the statement of kind K of table T writes of `r` (a substitute record or holiday: into
// the row its number names).
template <Kind K, CourseTable T, class Rec>
WrittenRow Written(const Rec& r) {
    WrittenValues v;
    if constexpr (T == kDaike || T == kFangjia) Bind<K>(v, r, RowWhere{true});
    else Bind<K>(v, r);
    return v.Take();
}

WrittenRow WrittenSchool(const jgSchoolInfo& s) {
    WrittenValues v;
    BindSchool(v, s);
    return v.Take();
}

// Tables whose pending updates a save writes: those with an UPDATE (the head of a combined
// lesson stands for its member rows).
template <CourseTable T>
constexpr bool kUpdatesWritten = kSql[T].update != nullptr || T == kDaike || T == kFangjia;

// The member table written with a head table, the head table of a member table, and the member
// table of a head table (the table itself for any other).
template <CourseTable T>
constexpr bool kMemberTable = T == kHebankeB || T == kDanshuangkeT;
template <CourseTable T>
constexpr CourseTable kHeadOf = T == kHebankeB ? kHebankeT : T == kDanshuangkeT ? kDanshuangkeB : T;
template <CourseTable T>
constexpr CourseTable kMembersOf = T == kHebankeT ? kHebankeB : T == kDanshuangkeB ? kDanshuangkeT : T;

// The head rows and member rows of the combined lessons: a head and the rows of its id are
// one unit.
template <class Index>
struct CombinedRows;
template <>
struct CombinedRows<HebankeIndex> {
    static int Heads(const HebankeIndex& t) { return t.GetTCount(); }
    static jgHebankeT Head(const HebankeIndex& t, int i) { return t.GetTAt(i); }
    static int Members(const HebankeIndex& t) { return t.GetBCount(); }
    static jgHebankeB Member(const HebankeIndex& t, int i) { return t.GetBAt(i); }
    static jgHebankeB MembersOf(const std::string& id) { return {id, {}}; }
};
template <>
struct CombinedRows<DanshuangkeIndex> {
    static int Heads(const DanshuangkeIndex& t) { return t.GetBCount(); }
    static jgDanshuangKeB Head(const DanshuangkeIndex& t, int i) { return t.GetBAt(i); }
    static int Members(const DanshuangkeIndex& t) { return t.GetTCount(); }
    static jgDanshuangKeT Member(const DanshuangkeIndex& t, int i) { return t.GetTAt(i); }
    static jgDanshuangKeT MembersOf(const std::string& id) { return {id, {}, {}, 0, {}}; }
};

// The pending updates of `updates` whose values, as T's UPDATE writes them, differ from a stored
// row of their key (the UPDATE meets them all), or whose key no stored row holds, into
// `changing`; into `meant`, the stored rows of the key of each, for its UPDATE to meet (a later
// record of a key: none, the first met them all).
template <CourseTable T, class Table>
void UpdatesThatChange(const Table& updates, const Table& stored, std::vector<TrackedRec<Table>>& changing,
                       std::vector<int>& meant) {
    using Rec = TrackedRec<Table>;
    std::vector<Rec> rows;
    ForEachRow(updates, [&](const Rec& r) { rows.push_back(r); });
    if (rows.empty()) return;
    struct Key {
        std::size_t row;  // its first record
        WrittenRow values;
        int stored = 0;
        bool changes = false;
    };
    std::map<Rec, Key, KeyOrder<Table>> byKey;
    for (std::size_t i = 0; i < rows.size(); ++i)
        byKey.try_emplace(rows[i], Key{i, Written<Kind::Update, T>(rows[i])});
    ForEachRow(stored, [&](const Rec& s) {
        const auto it = byKey.find(s);
        if (it == byKey.end()) return;
        ++it->second.stored;
        if (!it->second.changes) it->second.changes = Written<Kind::Update, T>(s) != it->second.values;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Key& key = byKey.find(rows[i])->second;
        if (key.stored > 0 && !key.changes) continue;
        meant.push_back(key.row == i ? key.stored : 0);
        changing.push_back(std::move(rows[i]));
    }
}

// A combined lesson as its UPDATE writes it: its head row (each, where the file holds its id
// more than once) and its member rows.
struct CombinedUnit {
    std::vector<WrittenRow> heads;
    std::vector<WrittenRow> members;
};

// The combined lessons of `g` (T its head table) whose pending update changes them: its head or
// its member rows differ from the stored ones of its id. Their heads into `heads`, in the order
// of the pending updates, their member rows into `members`.
template <CourseTable T, class Index, class Head, class Member>
void CombinedUpdatesThatChange(const TableBlocks<Index>& g, std::vector<Head>& heads, std::vector<Member>& members) {
    using R = CombinedRows<Index>;
    constexpr CourseTable kMember = T == kHebankeT ? kHebankeB : kDanshuangkeT;
    std::map<std::string, CombinedUnit> pending, stored;
    for (int i = 0; i < R::Heads(g.updates); ++i) {
        const auto head = R::Head(g.updates, i);
        pending[head.id].heads.push_back(Written<Kind::Update, T>(head));
    }
    if (pending.empty()) return;
    const auto gather = [](std::map<std::string, CombinedUnit>& units, const auto& member) {
        if (const auto it = units.find(member.id); it != units.end())
            it->second.members.push_back(Written<Kind::Insert, kMember>(member));
    };
    for (int i = 0; i < R::Members(g.updates); ++i) gather(pending, R::Member(g.updates, i));
    for (int i = 0; i < R::Heads(g.stored); ++i) {
        const auto head = R::Head(g.stored, i);
        if (pending.count(head.id)) stored[head.id].heads.push_back(Written<Kind::Update, T>(head));
    }
    for (int i = 0; i < R::Members(g.stored); ++i) gather(stored, R::Member(g.stored, i));
    std::map<std::string, bool> changes;
    for (auto& [id, now] : pending) {
        const auto at = stored.find(id);
        bool same = at != stored.end() && now.heads.size() == 1;
        if (same) {
            CombinedUnit& was = at->second;
            std::sort(was.members.begin(), was.members.end());
            std::sort(now.members.begin(), now.members.end());
            same = was.members == now.members &&
                   std::all_of(was.heads.begin(), was.heads.end(),
                               [&](const WrittenRow& h) { return h == now.heads.front(); });
        }
        changes.emplace(id, !same);
    }
    for (int i = 0; i < R::Heads(g.updates); ++i)
        if (changes.at(R::Head(g.updates, i).id)) heads.push_back(R::Head(g.updates, i));
    for (int i = 0; i < R::Members(g.updates); ++i) {
        const auto member = R::Member(g.updates, i);
        if (const auto it = changes.find(member.id); it != changes.end() && it->second) members.push_back(member);
    }
}

template <std::size_t... I>
auto UpdateLists(std::index_sequence<I...>) {
    return std::tuple<std::vector<CourseRecord<static_cast<CourseTable>(I)>>...>{};
}

}  // namespace

// The pending updates of each table that the save writes, by table (a member table's: the
// member rows of the combined lessons whose head it writes).
struct SaveRows::Updates {
    decltype(UpdateLists(std::make_index_sequence<kCourseTableCount>{})) lists;
    // For each table whose UPDATE the save checks by count, the rows each of its records is to meet.
    std::array<std::vector<int>, kCourseTableCount> meant;

    template <CourseTable T>
    auto& Of() {
        return std::get<T>(lists);
    }
    template <CourseTable T>
    const auto& Of() const {
        return std::get<T>(lists);
    }
};

namespace {

// Whether a pending list holds no row (of either kind, for the combined lessons).
template <class Table>
bool NoPendingRows(const Table& t) {
    if constexpr (std::is_same_v<Table, TimesliceList>) return t.empty();
    else if constexpr (requires { t.GetTCount(); }) return t.GetTCount() == 0 && t.GetBCount() == 0;
    else return t.GetCount() == 0;
}

template <CourseTable T>
void PickUpdates(SaveRows::Updates& u, const CourseDocData& d) {
    if constexpr (!kMemberTable<T> && kUpdatesWritten<T>) {
        const auto& g = CourseGroup<T>(d);
        if (NoPendingRows(g.updates)) return;
        if constexpr (T == kHebankeT) CombinedUpdatesThatChange<T>(g, u.Of<T>(), u.Of<kHebankeB>());
        else if constexpr (T == kDanshuangkeB) CombinedUpdatesThatChange<T>(g, u.Of<T>(), u.Of<kDanshuangkeT>());
        else UpdatesThatChange<T>(g.updates, g.stored, u.Of<T>(), u.meant[T]);
    }
}

// The blocks of table T that a save writes, each the rows of a pass of statements: the group's
// pending inserts and deletes, and the pending updates SaveRows picked (for the head table of
// combined lessons, with the member rows they put in place). A member table has none of its own:
// its rows go with its head table's. Whether a save has anything to write, and what each table's
// writer passes over, are both read from here: the writer takes each block it writes, and a block
// that holds a row but was not taken fails the save (std::logic_error, the program's fault) rather
// than let it be reported saved.
template <CourseTable T>
class SaveBlocks {
public:
    SaveBlocks(const CourseDocData& d, const SaveRows::Updates& u) : g_(CourseGroup<T>(d)), u_(u) {}

    // Whether a block holds a row.
    bool Any() const {
        for (int b = 0; b < kBlocks; ++b)
            if (Holds(static_cast<Block>(b))) return true;
        return false;
    }
    // Whether a block holding a row was not taken.
    bool LeftUnwritten() const {
        for (int b = 0; b < kBlocks; ++b)
            if (Holds(static_cast<Block>(b)) && !taken_[b]) return true;
        return false;
    }

    const auto& Inserts() { return Take(Block::Inserts, g_.inserts); }
    const auto& Deletes() { return Take(Block::Deletes, g_.deletes); }
    const auto& Updates() { return Take(Block::Updates, u_.template Of<T>()); }
    const auto& Members() { return Take(Block::Members, u_.template Of<kMembersOf<T>>()); }
    // What the statements of the deletes and updates are to meet.
    const auto& Stored() const { return g_.stored; }
    const std::vector<int>& Meant() const { return u_.meant[T]; }

private:
    enum class Block { Inserts, Deletes, Updates, Members };
    static constexpr int kBlocks = 4;

    bool Holds(Block b) const {
        if constexpr (kMemberTable<T>) {
            return false;
        } else {
            switch (b) {
            case Block::Inserts: return !NoPendingRows(g_.inserts);
            case Block::Deletes: return !NoPendingRows(g_.deletes);
            case Block::Updates: return !u_.template Of<T>().empty();
            case Block::Members: return kMembersOf<T> != T && !u_.template Of<kMembersOf<T>>().empty();
            }
            return false;
        }
    }
    template <class Rows>
    const Rows& Take(Block b, const Rows& rows) {
        taken_[static_cast<int>(b)] = true;
        return rows;
    }

    const decltype(CourseGroup<T>(std::declval<const CourseDocData&>()))& g_;
    const SaveRows::Updates& u_;
    std::array<bool, kBlocks> taken_{};
};

// Whether the save finds rows of table T by key: a DELETE of its group's, or an UPDATE it (or,
// for a member table, its head table) writes.
template <CourseTable T>
bool SearchesRowsOf(const SaveRows::Updates& u, const CourseDocData& d) {
    return !NoPendingRows(CourseGroup<T>(d).deletes) || !u.Of<kHeadOf<T>>().empty();
}

template <std::size_t... I>
void PickAllUpdates(SaveRows::Updates& u, const CourseDocData& d, std::index_sequence<I...>) {
    (PickUpdates<static_cast<CourseTable>(I + 1)>(u, d), ...);
}

template <std::size_t... I>
bool WritesAnyRows(const SaveRows::Updates& u, const CourseDocData& d, std::index_sequence<I...>) {
    return (SaveBlocks<static_cast<CourseTable>(I + 1)>(d, u).Any() || ...);
}

template <CourseTable T>
void AddSearchedTable(std::vector<std::string_view>& names, const SaveRows::Updates& u, const CourseDocData& d) {
    if (SearchesRowsOf<T>(u, d)) names.push_back(CourseTableDef(T).name);
}

template <std::size_t... I>
void AddSearchedTables(std::vector<std::string_view>& names, const SaveRows::Updates& u, const CourseDocData& d,
                       std::index_sequence<I...>) {
    (AddSearchedTable<static_cast<CourseTable>(I + 1)>(names, u, d), ...);
}

// The records of a block, for a pass that takes records.
template <class Table>
auto RecordsOf(const Table& t) {
    std::vector<TrackedRec<Table>> records;
    ForEachRow(t, [&](const auto& r) { records.push_back(r); });
    return records;
}

// Every statement of one save, each prepared once and reused row after row.
class SaveWriter {
public:
    // `keys`: the stored rows' key values, which the statements keep up to date.
    SaveWriter(Db& db, StoredRowKeys& keys) : db_(db), keys_(keys) { DefineLoadedSecond(db); }

    // Returns the number of rows the statement met.
    template <Kind K, class Rec, class... Extra>
    int Run(const char* sql, const Rec& r, const Extra&... extra) {
        DbStatement& s = Statement(sql);
        Bind<K>(s, r, extra...);
        s.Run();
        s.Reset();
        return sqlite3_changes(db_.Handle());
    }

    // Runs a statement that gives back the key values of the rows it met: returns their
    // count, and the first row's values in `given`.
    template <Kind K, class Rec>
    int RunGiving(const char* sql, const Rec& r, const RowWhere& where, std::vector<CellValue>& given) {
        DbStatement& s = Statement(sql);
        Bind<K>(s, r, where);
        int met = 0;
        while (s.Step()) {
            if (met++ > 0) continue;
            given.clear();
            for (int c = 0; c < s.ColumnCount(); ++c) given.push_back(s.Column(c));
        }
        s.Reset();
        return met;
    }

    // Whether the query gives a row.
    bool Holds(const char* sql) {
        DbStatement& s = Statement(sql);
        const bool row = s.Step();
        s.Reset();
        return row;
    }

    // NullKeyStatement of `sql`, made once.
    const char* NullKeySql(const char* sql) {
        auto it = nullKeySql_.find(sql);
        if (it == nullKeySql_.end()) it = nullKeySql_.emplace(sql, NullKeyStatement(sql)).first;
        return it->second.c_str();
    }

    DbStatement& Statement(const char* sql) {
        auto it = statements_.find(sql);
        if (it == statements_.end()) it = statements_.emplace(sql, db_.Prepare(sql)).first;
        return it->second;
    }

    template <Kind K, class Table>
    void Pass(const char* sql, const Table& block) {
        ForEachRow(block, [&](const auto& r) { Run<K>(sql, r); });
    }

    // A pass of DELETE or UPDATE statements of table T, each to meet every row of its key
    // that `stored` holds (else RowsMissed).
    template <Kind K, class Table>
    void CheckedPass(const char* sql, const Table& block, const Table& stored) {
        course_save::CheckedPass(
            block, stored, [&](const auto& r) { return Run<K>(sql, r); },
            [&](const auto& r) { return Run<K>(NullKeySql(sql), r); });
    }

    // A pass of DELETE or UPDATE statements over `block`, each to meet the rows `meant` gives
    // (else RowsMissed).
    template <Kind K, class Rec>
    void CountedPass(const char* sql, const std::vector<Rec>& block, const std::vector<int>& meant) {
        course_save::CountedPass(
            block, meant, [&](const auto& r) { return Run<K>(sql, r); },
            [&](const auto& r) { return Run<K>(NullKeySql(sql), r); });
    }

    // The statement of `r` (with its NullKeyStatement where needed), to meet every row of
    // `key` that `meant` counts (else RowsMissed).
    template <Kind K, class Key, class Less, class Rec>
    void Meet(RowsMeant<Key, Less>& meant, const Key& key, const char* sql, const Rec& r) {
        meant.Meet(key, [&] { return Run<K>(sql, r); }, [&] { return Run<K>(NullKeySql(sql), r); });
    }

    // The statements of a table found by number, key or date, as this file names its rows.
    const RowSql& Rows(const RowTable& t) {
        std::optional<RowSql>& sql = t.table == kDaike ? daikeRows_ : fangjiaRows_;
        if (!sql) sql = MakeRowSql(t, RowNamingOf(db_, CourseTableDef(t.table)));
        return *sql;
    }
    RowKeyValues& Keys(CourseTable t) { return keys_.Of(t); }

private:
    Db& db_;
    StoredRowKeys& keys_;
    std::unordered_map<const char*, DbStatement> statements_;
    std::unordered_map<const char*, std::string> nullKeySql_;
    std::optional<RowSql> daikeRows_;
    std::optional<RowSql> fangjiaRows_;
};

// RowPass's statements of kind K, run by the writer.
template <Kind K>
auto RowRunner(SaveWriter& w) {
    return [&w](const char* sql, const auto& r, const RowWhere& where, std::vector<CellValue>* giving) {
        return giving ? w.RunGiving<K>(sql, r, where, *giving) : w.Run<K>(sql, r, where);
    };
}

// A group of combined lessons (T its head table): a head deleted takes the member rows of its id
// with it, a head changed puts its new member rows in place of its old ones. Each DELETE and UPDATE
// is to meet every row of the head's id that the stored copy holds (else RowsMissed).
template <CourseTable T>
void WriteCombinedLessons(SaveWriter& w, SaveBlocks<T>& b, const char* deleteMembers) {
    using Index = std::remove_cvref_t<decltype(b.Stored())>;
    using R = CombinedRows<Index>;
    const TableSql& head = kSql[T];
    const TableSql& member = kSql[kMembersOf<T>];
    const Index& inserts = b.Inserts();
    const Index& deletes = b.Deletes();
    const Index& stored = b.Stored();
    const auto& changedHeads = b.Updates();
    for (int i = 0; i < R::Heads(inserts); ++i) w.Run<Kind::Insert>(head.insert, R::Head(inserts, i));
    for (int i = 0; i < R::Members(inserts); ++i) w.Run<Kind::Insert>(member.insert, R::Member(inserts, i));
    RowsMeant<std::string> heads, members;
    const auto want = [&](const std::string& id) {
        heads.Want(id);
        members.Want(id);
    };
    for (int i = 0; i < R::Heads(deletes); ++i) want(R::Head(deletes, i).id);
    for (const auto& row : changedHeads) want(row.id);
    for (int i = 0; i < R::Heads(stored); ++i) heads.Count(R::Head(stored, i).id);
    for (int i = 0; i < R::Members(stored); ++i) members.Count(R::Member(stored, i).id);
    for (int i = 0; i < R::Heads(deletes); ++i) {
        const auto row = R::Head(deletes, i);
        w.Meet<Kind::Delete>(heads, row.id, head.del, row);
        w.Meet<Kind::Delete>(members, row.id, deleteMembers, R::MembersOf(row.id));
    }
    for (const auto& row : changedHeads) {
        w.Meet<Kind::Update>(heads, row.id, head.update, row);
        w.Meet<Kind::Delete>(members, row.id, deleteMembers, R::MembersOf(row.id));
    }
    for (const auto& row : b.Members()) w.Run<Kind::Insert>(member.insert, row);
}

template <CourseTable T>
void WriteTable(SaveWriter& w, SaveBlocks<T>& b) {
    const TableSql& sql = kSql[T];
    if constexpr (kMemberTable<T>) {
        // written with the other table of the pair
    } else if constexpr (T == kHebankeT) {
        WriteCombinedLessons(w, b, kHebankeBDeleteById);
    } else if constexpr (T == kDanshuangkeB) {
        // The head table is written before the week rows.
        WriteCombinedLessons(w, b, kDanshuangkeTDeleteById);
    } else if constexpr (T == kDaike || T == kFangjia) {
        const RowSql& rows = w.Rows(T == kDaike ? kDaikeRows : kFangjiaRows);
        RowKeyValues& keys = w.Keys(T);
        const RowWhere numbered{rows.by == RowNaming::By::RowId};
        std::vector<CellValue> given;
        ForEachRow(b.Inserts(), [&](const auto& r) {
            if (rows.by != RowNaming::By::Key) {
                w.Run<Kind::Insert>(rows.insert.c_str(), r, numbered);
            } else if (w.RunGiving<Kind::Insert>(rows.insert.c_str(), r, numbered, given) == 1 && r.rowId) {
                keys[*r.rowId] = std::move(given);
            }
        });
        // Asked once, and only where a record is found by its date.
        std::optional<bool> holds;
        const auto elsewhere = [&] {
            if (!holds) holds = w.Holds(rows.holdsElsewhere.c_str());
            return *holds;
        };
        RowPass<Kind::Delete>(rows, RecordsOf(b.Deletes()), T, keys, RowRunner<Kind::Delete>(w), elsewhere);
        RowPass<Kind::Update>(rows, b.Updates(), T, keys, RowRunner<Kind::Update>(w), elsewhere);
    } else {
        if constexpr (T == kTimesliceInfo || T == kBanzhuren_guding_timeslice) {
            w.CheckedPass<Kind::Delete>(sql.del, b.Deletes(), b.Stored());
            w.Pass<Kind::Insert>(sql.insert, b.Inserts());
        } else {
            w.Pass<Kind::Insert>(sql.insert, b.Inserts());
            w.CheckedPass<Kind::Delete>(sql.del, b.Deletes(), b.Stored());
            if constexpr (kUpdatesWritten<T>) w.CountedPass<Kind::Update>(sql.update, b.Updates(), b.Meant());
        }
    }
}

template <CourseTable T>
void WriteBlocks(SaveWriter& w, const CourseDocData& d, const SaveRows::Updates& u) {
    SaveBlocks<T> b(d, u);
    WriteTable<T>(w, b);
    if (b.LeftUnwritten())
        throw std::logic_error("the save left pending rows of table " + std::string(CourseTableDef(T).name) +
                               " unwritten");
}

template <std::size_t... I>
void WriteTables(SaveWriter& w, const CourseDocData& d, const SaveRows::Updates& u, std::index_sequence<I...>) {
    (WriteBlocks<static_cast<CourseTable>(I + 1)>(w, d, u), ...);
}

// A whole save is the pending save of a document whose every working row is a pending
// insert, into a file without rows.
template <CourseTable T>
void CopyAsInserts(CourseDocData& whole, const CourseDocData& d) {
    if constexpr (!kMemberTable<T>) CourseGroup<T>(whole).inserts = CourseGroup<T>(d).working;
}

template <std::size_t... I>
void CopyAllAsInserts(CourseDocData& whole, const CourseDocData& d, std::index_sequence<I...>) {
    (CopyAsInserts<static_cast<CourseTable>(I + 1)>(whole, d), ...);
}

}  // namespace

SaveRows::SaveRows(const CourseDocData& d) : updates_(std::make_unique<Updates>()) {
    constexpr auto kTables = std::make_index_sequence<kCourseTableCount - 1>{};
    PickAllUpdates(*updates_, d, kTables);
    any_ = WrittenSchool(d.workingSchool.info) != WrittenSchool(d.storedSchool.info) ||
           WritesAnyRows(*updates_, d, kTables);
}

SaveRows::~SaveRows() = default;
SaveRows::SaveRows(SaveRows&&) noexcept = default;
SaveRows& SaveRows::operator=(SaveRows&&) noexcept = default;

std::vector<std::string> SearchedTableFindings(Db& db, const CourseDocData& d, const SaveRows& rows) {
    std::vector<std::string_view> names;
    AddSearchedTables(names, *rows.updates_, d, std::make_index_sequence<kCourseTableCount - 1>{});
    std::vector<std::string> findings;
    for (std::string_view name : names) {
        std::vector<std::string> found = CheckFindings(db, DbCheck::Integrity, name);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    return findings;
}

std::optional<std::int64_t> RecordSaveMark(Db& db) {
    switch (SaveMarksTableOf(db)) {
    case SaveMarksTable::Foreign: return std::nullopt;  // another program's: left alone
    case SaveMarksTable::None: db.Exec(std::string(kSaveMarksTableSql)); break;
    case SaveMarksTable::Ours: break;
    }
    std::int64_t mark = 0;
    sqlite3_randomness(sizeof mark, &mark);
    if (mark == 0) mark = 1;  // one draw in 2^64
    DbStatement insert = db.Prepare("INSERT INTO BaocunJilu(biaoji) VALUES(?)");
    insert.Bind(1, mark);
    insert.Run();
    // The older marks go with every kSaveMarksKept-th save: the others only add theirs.
    const std::int64_t number = sqlite3_last_insert_rowid(db.Handle());
    if (number % kSaveMarksKept == 0) {
        DbStatement trim = db.Prepare("DELETE FROM BaocunJilu WHERE xuhao<=?");
        trim.Bind(1, number - kSaveMarksKept);
        trim.Run();
    }
    return mark;
}

std::optional<std::int64_t> WriteChanges(Db& db, const CourseDocData& d, const SaveRows& rows, StoredRowKeys& keys) {
    AddMissingKeyIndexes(db, CourseTables());
    SaveWriter w(db, keys);
    DbStatement& select = w.Statement(kSchoolSelect);
    const bool hasRow = select.Step();
    select.Reset();  // no read lock kept for the rest of the save
    DbStatement& school = w.Statement(hasRow ? kSchoolUpdate : kSchoolInsert);
    BindSchool(school, d.workingSchool.info);
    school.Run();
    school.Reset();
    WriteTables(w, d, *rows.updates_, std::make_index_sequence<kCourseTableCount - 1>{});
    return RecordSaveMark(db);
}

// A save writes in one transaction; once its pages outgrow sqlite3's page cache (2 MiB
// by default) they spill into the file mid-transaction, and the time grows faster than
// the rows. 16 MiB holds the whole transaction of a school of some 3,000 classes; pages
// are taken only as the transaction touches them.
void HoldWholeTransaction(Db& db) { db.Exec("PRAGMA cache_size=-16384"); }

void RollbackQuietly(Db& db) noexcept {
    if (!db.IsOpen() || sqlite3_get_autocommit(db.Handle())) return;
    try {
        db.Exec("ROLLBACK");
    } catch (...) {
        // the first error is the one reported
    }
}

void InsertMissingSchoolRow(Db& db, const jgSchoolInfo& info) {
    bool hasRow = false;
    {
        DbStatement select = db.Prepare(kSchoolSelect);
        hasRow = select.Step();
    }
    if (hasRow) return;
    DbStatement insert = db.Prepare(kSchoolInsert);
    BindSchool(insert, info);
    insert.Run();
}

std::optional<std::int64_t> WriteWholeTimetable(Db& db, const CourseDocData& d, StoredRowKeys& keys) {
    for (const TableDef& t : CourseTables()) db.Exec("DELETE FROM " + QuoteIdentifier(t.name));
    CourseDocData whole;
    whole.workingSchool.info = d.workingSchool.info;
    CopyAllAsInserts(whole, d, std::make_index_sequence<kCourseTableCount - 1>{});
    return WriteChanges(db, whole, SaveRows(whole), keys);
}

}  // namespace course_save
