/*
 * Wraps each exam table in a MultiOrderTable whose orders are the OrderKeys lists declared here.
 * Each list gives the fields compared in sequence and whether a new row goes before or after rows
 * of an equal key. Lookups build a probe record with only the searched fields set, and pass a
 * prefix length when only the leading fields should count. Classes whose Delete takes an id or
 * record locate the row in every order first and only then remove it, so a missing entry throws
 * before anything changes. Classes whose RemoveAt takes an order leave removing the row from each
 * order to the caller.
 */
#include "model/exam_tables.h"

#include <vector>

namespace {

// ---- keys ----

using CC = jgChangciInfo;
// These must match the positions of the entries in kChangciKeys.
constexpr int kCcById = 0;
constexpr int kCcByName = 1;
constexpr int kCcByDate = 2;
// Dates by the whole second (CompareKey), so that sessions without a date or start have
// one place and a delete finds them.
const OrderKeys<CC, 3> kChangciKeys{{
    {{ByField<&CC::ID>}, InsertRule::AfterEqual},
    {{ByField<&CC::name>}, InsertRule::AfterEqual},
    {{ByField<&CC::riqi>, ByField<&CC::sdt>}, InsertRule::BeforeEqual},
}};

using KB = jgKaochang_Banji;
// Orders are chosen by their position in this list. The class code addresses them through the
// ByKaochang and ByBanji names.
const OrderKeys<KB, 2> kKaochangBanjiKeys{{
    {{ByField<&KB::kaochang>, ByField<&KB::banji>}, InsertRule::BeforeEqual},
    {{ByField<&KB::banji>, ByField<&KB::kaochang>}, InsertRule::BeforeEqual},
}};

using KT = jgKaochang_Teacher;
// Four orders, each of two fields; the first field alone is what the FindFirst and FindLast prefix
// searches compare.
const OrderKeys<KT, 4> kKaochangTeacherKeys{{
    {{ByField<&KT::changci>, ByField<&KT::teacher>}, InsertRule::BeforeEqual},
    {{ByField<&KT::kaochang>, ByField<&KT::teacher>}, InsertRule::BeforeEqual},
    {{ByField<&KT::teacher>, ByField<&KT::changci>}, InsertRule::BeforeEqual},
    {{ByField<&KT::xiangmu>, ByField<&KT::teacher>}, InsertRule::BeforeEqual},
}};

using JC = jgTeacherJiankaoCishu;
// A single order on teacher. Find, Delete and RemoveAt all address it as order 0.
const OrderKeys<JC, 1> kJiankaoKeys{{
    {{ByField<&JC::teacher>}, InsertRule::AfterEqual},
}};

using XI = jgXiangmuInfo;
constexpr int kXiById = 0;
constexpr int kXiByName = 1;
constexpr int kXiByChangci = 2;
// The ID and name orders put a new row after equal keys, and the changci order puts it before
// them.
const OrderKeys<XI, 3> kXiangmuInfoKeys{{
    {{ByField<&XI::ID>}, InsertRule::AfterEqual},
    {{ByField<&XI::name>}, InsertRule::AfterEqual},
    {{ByField<&XI::changci>}, InsertRule::BeforeEqual},
}};

using KI = jgKaochangInfo;
constexpr int kKiById = 0;
constexpr int kKiByName = 1;
const OrderKeys<KI, 2> kKaochangInfoKeys{{
    {{ByField<&KI::ID>}, InsertRule::AfterEqual},
    {{ByField<&KI::name>}, InsertRule::AfterEqual},
}};

using XK = jgXiangmu_Kaochang;
// These must match the positions of the entries in kXiangmuKaochangKeys.
constexpr int kXkByXiangmu = 0;
constexpr int kXkByKaochang = 1;
constexpr int kXkByChangci = 2;
const OrderKeys<XK, 3> kXiangmuKaochangKeys{{
    {{ByField<&XK::xiangmu>, ByField<&XK::kaochang>}, InsertRule::BeforeEqual},
    {{ByField<&XK::kaochang>, ByField<&XK::xiangmu>}, InsertRule::BeforeEqual},
    {{ByField<&XK::changci>, ByField<&XK::kaochang>}, InsertRule::BeforeEqual},
}};

using XT = jgXiangmu_Teacher;
const OrderKeys<XT, 2> kXiangmuTeacherKeys{{
    {{ByField<&XT::xiangmu>, ByField<&XT::teacher>}, InsertRule::BeforeEqual},
    {{ByField<&XT::teacher>, ByField<&XT::xiangmu>}, InsertRule::BeforeEqual},
}};

// Sets only ID and leaves every other field at its default, so the probe suits only searches whose
// compared fields are ID.
template <class Rec>
Rec IdProbe(const std::string& id) {
    Rec p;
    p.ID = id;
    return p;
}

// Sets only name, so it suits only searches that compare name alone.
template <class Rec>
Rec NameProbe(const std::string& name) {
    Rec p;
    p.name = name;
    return p;
}

}  // namespace

// ---- ChangciInfoIndex ----

ChangciInfoIndex::ChangciInfoIndex() : rows_(kChangciKeys) {}

void ChangciInfoIndex::Insert(const jgChangciInfo& rec) { rows_.Insert(rec); }

// An absent id returns 0. The row's name and date runs can hold other sessions, so sameId picks
// this one out. Both are located before the first RemoveAt, so a missing entry throws with all
// three orders unchanged.
int ChangciInfoIndex::Delete(const std::string& id) {
    const int i = FindById(id);
    if (i < 0) return 0;
    const CC stored = rows_.At(kCcById, i);
    auto sameId = [&](const CC& r) { return r.ID == id; };
    const int j = rows_.FindInRun(kCcByName, stored, 1, sameId);
    // A prefix of 2 compares riqi and sdt, the whole date key.
    const int k = rows_.FindInRun(kCcByDate, stored, 2, sameId);
    if (j < 0 || k < 0) throw InvalidArgException("session missing from the name or date order");
    rows_.RemoveAt(kCcByName, j);
    rows_.RemoveAt(kCcByDate, k);
    rows_.RemoveAt(kCcById, i);
    return 1;
}

int ChangciInfoIndex::FindById(const std::string& id) const { return rows_.Find(kCcById, IdProbe<CC>(id)); }

// An absent id yields a default-constructed record, which only FindById can tell apart from a
// stored one.
jgChangciInfo ChangciInfoIndex::GetById(const std::string& id) const {
    const int i = FindById(id);
    return i < 0 ? CC{} : rows_.At(kCcById, i);
}

int ChangciInfoIndex::FindFirstByName(const std::string& name) const {
    return rows_.FindFirst(kCcByName, NameProbe<CC>(name));
}

int ChangciInfoIndex::FindLastByName(const std::string& name) const {
    return rows_.FindLast(kCcByName, NameProbe<CC>(name));
}

// The prefix of 1 compares riqi alone, so every session of that date matches whatever its sdt. An
// unmatchable date returns -1.
int ChangciInfoIndex::FindFirstByDate(const DateTime& date) const {
    if (!DateCanMatch(date)) return -1;
    CC probe;
    probe.riqi = date;
    return rows_.FindFirst(kCcByDate, probe, 1);
}

int ChangciInfoIndex::FindLastByDate(const DateTime& date) const {
    if (!DateCanMatch(date)) return -1;
    CC probe;
    probe.riqi = date;
    return rows_.FindLast(kCcByDate, probe, 1);
}

jgChangciInfo ChangciInfoIndex::GetAt(int i) const { return rows_.At(kCcById, i); }
jgChangciInfo ChangciInfoIndex::GetAtByName(int i) const { return rows_.At(kCcByName, i); }
jgChangciInfo ChangciInfoIndex::GetAtByDate(int i) const { return rows_.At(kCcByDate, i); }
int ChangciInfoIndex::GetCount() const { return rows_.Count(); }
void ChangciInfoIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- Kaochang_BanjiIndex ----

namespace {
KB KbProbe(const std::string& kaochang, const std::string& banji) {
    KB p;
    p.kaochang = kaochang;
    p.banji = banji;
    return p;
}
}  // namespace

Kaochang_BanjiIndex::Kaochang_BanjiIndex() : rows_(kKaochangBanjiKeys) {}

// Each order receives the record through its own InsertInto call, so every order holds the row
// once.
void Kaochang_BanjiIndex::Insert(const jgKaochang_Banji& rec) {
    rows_.InsertInto(ByBanji, rec);
    rows_.InsertInto(ByKaochang, rec);
}

int Kaochang_BanjiIndex::Find(const std::string& kaochang, const std::string& banji) const {
    return rows_.Find(ByKaochang, KbProbe(kaochang, banji));
}

int Kaochang_BanjiIndex::FindByBanji(const std::string& kaochang, const std::string& banji) const {
    return rows_.Find(ByBanji, KbProbe(kaochang, banji));
}

int Kaochang_BanjiIndex::FindByKaochang(const std::string& kaochang) const {
    // The prefix of 1 compares kaochang alone, so the empty banji in the probe is ignored.
    return rows_.Find(ByKaochang, KbProbe(kaochang, {}), 1);
}

int Kaochang_BanjiIndex::FindFirstByBanji(const std::string& banji) const {
    return rows_.FindFirst(ByBanji, KbProbe({}, banji), 1);
}

int Kaochang_BanjiIndex::FindLastByBanji(const std::string& banji) const {
    return rows_.FindLast(ByBanji, KbProbe({}, banji), 1);
}

int Kaochang_BanjiIndex::FindFirstByKaochang(const std::string& kaochang) const {
    return rows_.FindFirst(ByKaochang, KbProbe(kaochang, {}), 1);
}

int Kaochang_BanjiIndex::FindLastByKaochang(const std::string& kaochang) const {
    return rows_.FindLast(ByKaochang, KbProbe(kaochang, {}), 1);
}

// The unqualified GetAt indexes the kaochang order.
jgKaochang_Banji Kaochang_BanjiIndex::GetAt(int i) const { return rows_.At(ByKaochang, i); }
jgKaochang_Banji Kaochang_BanjiIndex::GetAtByBanji(int i) const { return rows_.At(ByBanji, i); }
int Kaochang_BanjiIndex::GetCount() const { return rows_.Count(); }
// Removes from one order only; the caller removes the row from the other as well.
void Kaochang_BanjiIndex::RemoveAt(int order, int i) { rows_.RemoveAt(order, i); }
void Kaochang_BanjiIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- Kaochang_TeacherIndex ----

namespace {
KT KtProbe(const std::string& changci, const std::string& kaochang, const std::string& xiangmu,
           const std::string& teacher) {
    KT p;
    p.changci = changci;
    p.kaochang = kaochang;
    p.xiangmu = xiangmu;
    p.teacher = teacher;
    return p;
}
}  // namespace

Kaochang_TeacherIndex::Kaochang_TeacherIndex() : rows_(kKaochangTeacherKeys) {}

void Kaochang_TeacherIndex::Insert(const jgKaochang_Teacher& rec) {
    // Each of the four orders receives the record through its own call.
    for (int order : {ByChangci, ByKaochang, ByXiangmu, ByTeacher}) rows_.InsertInto(order, rec);
}

// Compares changci and teacher only, the ByChangci key.
int Kaochang_TeacherIndex::Find(const jgKaochang_Teacher& rec) const { return rows_.Find(ByChangci, rec); }

int Kaochang_TeacherIndex::HasTeacherInChangci(const std::string& teacher, const std::string& changci) const {
    // The empty kaochang and xiangmu are outside the ByChangci key, so they do not affect the
    // match.
    return Find(KtProbe(changci, {}, {}, teacher)) >= 0 ? 1 : 0;
}

int Kaochang_TeacherIndex::CountTeacher(const std::string& teacher) const {
    const int first = FindFirstByTeacher(teacher);
    // Counts the teacher's run in the teacher order. For example, a first row of 3 and a last row
    // of 5 give 3.
    return first < 0 ? 0 : FindLastByTeacher(teacher) - first + 1;
}

int Kaochang_TeacherIndex::FindRow(int order, const jgKaochang_Teacher& rec) const {
    if (order < ByChangci || order > ByXiangmu) return -1;
    // Narrows to the run of the order's two key fields, then requires all four fields to equal the
    // record's.
    return rows_.FindInRun(order, rec, 2, [&](const KT& r) {
        return r.changci == rec.changci && r.kaochang == rec.kaochang && r.xiangmu == rec.xiangmu &&
               r.teacher == rec.teacher;
    });
}

int Kaochang_TeacherIndex::FindFirstByTeacher(const std::string& teacher) const {
    return rows_.FindFirst(ByTeacher, KtProbe({}, {}, {}, teacher), 1);
}

int Kaochang_TeacherIndex::FindLastByTeacher(const std::string& teacher) const {
    return rows_.FindLast(ByTeacher, KtProbe({}, {}, {}, teacher), 1);
}

int Kaochang_TeacherIndex::FindFirstByKaochang(const std::string& kaochang) const {
    return rows_.FindFirst(ByKaochang, KtProbe({}, kaochang, {}, {}), 1);
}

int Kaochang_TeacherIndex::FindLastByKaochang(const std::string& kaochang) const {
    return rows_.FindLast(ByKaochang, KtProbe({}, kaochang, {}, {}), 1);
}

int Kaochang_TeacherIndex::FindFirstByXiangmu(const std::string& xiangmu) const {
    return rows_.FindFirst(ByXiangmu, KtProbe({}, {}, xiangmu, {}), 1);
}

int Kaochang_TeacherIndex::FindLastByXiangmu(const std::string& xiangmu) const {
    return rows_.FindLast(ByXiangmu, KtProbe({}, {}, xiangmu, {}), 1);
}

// The unqualified GetAt indexes the changci order.
jgKaochang_Teacher Kaochang_TeacherIndex::GetAt(int i) const { return rows_.At(ByChangci, i); }
jgKaochang_Teacher Kaochang_TeacherIndex::GetAtByKaochang(int i) const { return rows_.At(ByKaochang, i); }
jgKaochang_Teacher Kaochang_TeacherIndex::GetAtByTeacher(int i) const { return rows_.At(ByTeacher, i); }
jgKaochang_Teacher Kaochang_TeacherIndex::GetAtByXiangmu(int i) const { return rows_.At(ByXiangmu, i); }
int Kaochang_TeacherIndex::GetCount() const { return rows_.Count(); }
// Removes from one order only; the caller removes the row from each of the four.
void Kaochang_TeacherIndex::RemoveAt(int order, int i) { rows_.RemoveAt(order, i); }
void Kaochang_TeacherIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- TeacherJiankaoCishuIndex ----

TeacherJiankaoCishuIndex::TeacherJiankaoCishuIndex() : rows_(kJiankaoKeys) {}
void TeacherJiankaoCishuIndex::Insert(const jgTeacherJiankaoCishu& rec) { rows_.Insert(rec); }

int TeacherJiankaoCishuIndex::Find(const std::string& teacher) const {
    JC p;
    p.teacher = teacher;
    return rows_.Find(0, p);
}

int TeacherJiankaoCishuIndex::Contains(const std::string& teacher) const { return Find(teacher) >= 0 ? 1 : 0; }
int TeacherJiankaoCishuIndex::Contains(const jgTeacherJiankaoCishu& rec) const { return Contains(rec.teacher); }

void TeacherJiankaoCishuIndex::Delete(const std::string& teacher) {
    const int i = Find(teacher);
    // Unlike the other Delete methods here, an absent teacher throws rather than returning 0.
    if (i < 0) throw InvalidArgException("teacher has no invigilation limits");
    rows_.RemoveAt(0, i);
}

jgTeacherJiankaoCishu TeacherJiankaoCishuIndex::GetAt(int i) const { return rows_.At(0, i); }
int TeacherJiankaoCishuIndex::GetCount() const { return rows_.Count(); }
void TeacherJiankaoCishuIndex::RemoveAt(int i) { rows_.RemoveAt(0, i); }
void TeacherJiankaoCishuIndex::RemoveAll() { rows_.RemoveAll(); }

// ---- XiangmuInfoIndex ----

XiangmuInfoIndex::XiangmuInfoIndex() : rows_(kXiangmuInfoKeys) {}

// Always returns 1; the return value carries no outcome.
int XiangmuInfoIndex::Insert(const jgXiangmuInfo& rec) {
    rows_.Insert(rec);
    return 1;
}

// An absent id returns 0. Both the name and the changci orders are searched on their single field,
// and sameId picks this row out. Both are located before any removal, so a missing entry throws
// with all three orders unchanged.
int XiangmuInfoIndex::Delete(const std::string& id) {
    const int i = FindById(id);
    if (i < 0) return 0;
    const XI stored = rows_.At(kXiById, i);
    auto sameId = [&](const XI& r) { return r.ID == id; };
    const int j = rows_.FindInRun(kXiByName, stored, 1, sameId);
    const int k = rows_.FindInRun(kXiByChangci, stored, 1, sameId);
    if (j < 0 || k < 0) throw InvalidArgException("item missing from the name or session order");
    rows_.RemoveAt(kXiByName, j);
    rows_.RemoveAt(kXiByChangci, k);
    rows_.RemoveAt(kXiById, i);
    return 1;
}

int XiangmuInfoIndex::RemoveAll() {
    rows_.RemoveAll();
    return 1;
}

int XiangmuInfoIndex::FindById(const std::string& id) const { return rows_.Find(kXiById, IdProbe<XI>(id)); }

int XiangmuInfoIndex::FindFirstName(const std::string& name) const {
    return rows_.FindFirst(kXiByName, NameProbe<XI>(name));
}

int XiangmuInfoIndex::FindLastName(const std::string& name) const {
    return rows_.FindLast(kXiByName, NameProbe<XI>(name));
}

int XiangmuInfoIndex::FindFirstChangci(const std::string& changci) const {
    XI p;
    p.changci = changci;
    return rows_.FindFirst(kXiByChangci, p);
}

int XiangmuInfoIndex::FindLastChangci(const std::string& changci) const {
    XI p;
    p.changci = changci;
    return rows_.FindLast(kXiByChangci, p);
}

// The unqualified GetAt indexes the ID order.
jgXiangmuInfo XiangmuInfoIndex::GetAt(int i) const { return rows_.At(kXiById, i); }
jgXiangmuInfo XiangmuInfoIndex::GetAtByName(int i) const { return rows_.At(kXiByName, i); }
jgXiangmuInfo XiangmuInfoIndex::GetAtByChangci(int i) const { return rows_.At(kXiByChangci, i); }

jgXiangmuInfo XiangmuInfoIndex::GetById(const std::string& id) const {
    const int i = FindById(id);
    return i < 0 ? XI{} : rows_.At(kXiById, i);
}

int XiangmuInfoIndex::GetCount() const { return rows_.Count(); }

// ---- KaochangInfoIndex ----

KaochangInfoIndex::KaochangInfoIndex() : rows_(kKaochangInfoKeys) {}

int KaochangInfoIndex::Insert(const jgKaochangInfo& rec) {
    rows_.Insert(rec);
    return 1;
}

// An absent id returns 0. The row is located in the name order before either removal, so a missing
// entry throws with both orders unchanged.
int KaochangInfoIndex::Delete(const std::string& id) {
    const int i = FindById(id);
    if (i < 0) return 0;
    const KI stored = rows_.At(kKiById, i);
    const int j = rows_.FindInRun(kKiByName, stored, 1, [&](const KI& r) { return r.ID == id; });
    if (j < 0) throw InvalidArgException("room missing from the name order");
    rows_.RemoveAt(kKiByName, j);
    rows_.RemoveAt(kKiById, i);
    return 1;
}

int KaochangInfoIndex::Update(const jgKaochangInfo& rec) {
    // Delete's result is ignored, so an absent id turns into a plain insert. A throw from Delete
    // stops the update before the insert.
    Delete(rec.ID);
    return Insert(rec);
}

int KaochangInfoIndex::RemoveAll() {
    rows_.RemoveAll();
    return 1;
}

int KaochangInfoIndex::FindById(const std::string& id) const { return rows_.Find(kKiById, IdProbe<KI>(id)); }

int KaochangInfoIndex::FindFirstName(const std::string& name) const {
    return rows_.FindFirst(kKiByName, NameProbe<KI>(name));
}

int KaochangInfoIndex::FindLastName(const std::string& name) const {
    return rows_.FindLast(kKiByName, NameProbe<KI>(name));
}

jgKaochangInfo KaochangInfoIndex::GetAt(int i) const { return rows_.At(kKiById, i); }
jgKaochangInfo KaochangInfoIndex::GetAtByName(int i) const { return rows_.At(kKiByName, i); }

jgKaochangInfo KaochangInfoIndex::GetById(const std::string& id) const {
    const int i = FindById(id);
    return i < 0 ? KI{} : rows_.At(kKiById, i);
}

int KaochangInfoIndex::GetCount() const { return rows_.Count(); }

// ---- Xiangmu_KaochangIndex ----

Xiangmu_KaochangIndex::Xiangmu_KaochangIndex() : rows_(kXiangmuKaochangKeys) {}
void Xiangmu_KaochangIndex::Insert(const jgXiangmu_Kaochang& rec) { rows_.Insert(rec); }

// The removal is left to the table, keyed by the changci order index.
int Xiangmu_KaochangIndex::DeleteMany(const std::vector<jgXiangmu_Kaochang>& recs) {
    return rows_.DeleteMany(recs, kXkByChangci);
}

// Searches the changci order, whose key is changci then kaochang, so xiangmu is ignored.
int Xiangmu_KaochangIndex::Find(const std::string& changci, const std::string& kaochang) const {
    XK p;
    p.changci = changci;
    p.kaochang = kaochang;
    return rows_.Find(kXkByChangci, p);
}

bool Xiangmu_KaochangIndex::Contains(const jgXiangmu_Kaochang& rec) const {
    return Find(rec.changci, rec.kaochang) >= 0;
}

// `rec` is in and out. On success it is overwritten with the stored row, filling in xiangmu, and
// on an absent key it is left untouched. `same` ignores xiangmu, so within the xiangmu run it
// takes the first row with matching changci and kaochang. All three positions are found before any
// removal.
void Xiangmu_KaochangIndex::Delete(jgXiangmu_Kaochang& rec) {
    const int k = Find(rec.changci, rec.kaochang);
    if (k < 0) return;
    const XK stored = rows_.At(kXkByChangci, k);
    auto same = [&](const XK& r) { return r.changci == stored.changci && r.kaochang == stored.kaochang; };
    const int i = rows_.FindInRun(kXkByXiangmu, stored, 1, same);
    const int j = rows_.FindInRun(kXkByKaochang, stored, 1, same);
    if (i < 0 || j < 0) throw InvalidArgException("room of an item missing from the item or room order");
    rows_.RemoveAt(kXkByChangci, k);
    rows_.RemoveAt(kXkByXiangmu, i);
    rows_.RemoveAt(kXkByKaochang, j);
    rec = stored;
}

void Xiangmu_KaochangIndex::RemoveAll() { rows_.RemoveAll(); }

int Xiangmu_KaochangIndex::FindFirstXiangmu(const std::string& xiangmu) const {
    XK p;
    p.xiangmu = xiangmu;
    return rows_.FindFirst(kXkByXiangmu, p, 1);
}

int Xiangmu_KaochangIndex::FindLastXiangmu(const std::string& xiangmu) const {
    XK p;
    p.xiangmu = xiangmu;
    return rows_.FindLast(kXkByXiangmu, p, 1);
}

int Xiangmu_KaochangIndex::FindFirstKaochang(const std::string& kaochang) const {
    XK p;
    p.kaochang = kaochang;
    return rows_.FindFirst(kXkByKaochang, p, 1);
}

int Xiangmu_KaochangIndex::FindLastKaochang(const std::string& kaochang) const {
    XK p;
    p.kaochang = kaochang;
    return rows_.FindLast(kXkByKaochang, p, 1);
}

// The unqualified GetAt indexes the xiangmu order.
jgXiangmu_Kaochang Xiangmu_KaochangIndex::GetAt(int i) const { return rows_.At(kXkByXiangmu, i); }
jgXiangmu_Kaochang Xiangmu_KaochangIndex::GetAtByKaochang(int i) const { return rows_.At(kXkByKaochang, i); }
jgXiangmu_Kaochang Xiangmu_KaochangIndex::GetAtByChangci(int i) const { return rows_.At(kXkByChangci, i); }
int Xiangmu_KaochangIndex::GetCount() const { return rows_.Count(); }

// ---- Xiangmu_TeacherIndex ----

namespace {
// Sets only xiangmu and teacher, the two fields that both orders compare.
XT XtProbe(const std::string& xiangmu, const std::string& teacher) {
    XT p;
    p.xiangmu = xiangmu;
    p.teacher = teacher;
    return p;
}
}  // namespace

Xiangmu_TeacherIndex::Xiangmu_TeacherIndex() : rows_(kXiangmuTeacherKeys) {}
void Xiangmu_TeacherIndex::Insert(const jgXiangmu_Teacher& rec) { rows_.Insert(rec); }

int Xiangmu_TeacherIndex::Find(const std::string& xiangmu, const std::string& teacher) const {
    // Compares xiangmu then teacher, the full key of the xiangmu order.
    return rows_.Find(ByXiangmu, XtProbe(xiangmu, teacher));
}

int Xiangmu_TeacherIndex::FindByTeacher(const std::string& xiangmu, const std::string& teacher) const {
    return rows_.Find(ByTeacher, XtProbe(xiangmu, teacher));
}

int Xiangmu_TeacherIndex::FindFirstXiangmu(const std::string& xiangmu) const {
    return rows_.FindFirst(ByXiangmu, XtProbe(xiangmu, {}), 1);
}

int Xiangmu_TeacherIndex::FindLastXiangmu(const std::string& xiangmu) const {
    return rows_.FindLast(ByXiangmu, XtProbe(xiangmu, {}), 1);
}

int Xiangmu_TeacherIndex::FindFirstTeacher(const std::string& teacher) const {
    return rows_.FindFirst(ByTeacher, XtProbe({}, teacher), 1);
}

int Xiangmu_TeacherIndex::FindLastTeacher(const std::string& teacher) const {
    return rows_.FindLast(ByTeacher, XtProbe({}, teacher), 1);
}

jgXiangmu_Teacher Xiangmu_TeacherIndex::GetAt(int i) const { return rows_.At(ByXiangmu, i); }
jgXiangmu_Teacher Xiangmu_TeacherIndex::GetAtByTeacher(int i) const { return rows_.At(ByTeacher, i); }
int Xiangmu_TeacherIndex::GetCount() const { return rows_.Count(); }
// Removes from one order only; the caller removes the row from the other as well.
void Xiangmu_TeacherIndex::RemoveAt(int order, int i) { rows_.RemoveAt(order, i); }
void Xiangmu_TeacherIndex::RemoveAll() { rows_.RemoveAll(); }
