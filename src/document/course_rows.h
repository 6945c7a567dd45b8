/*
 * Maps each course table to the record type that holds one of its rows, and maps each record type
 * to an ordered list of member pointers that stands for the table's columns. ReadCourseRow walks
 * that list to fill a record from the current database row, looking each column up by name.
 * CourseRowValues walks the same list the other way, producing cell values in column order.
 * RecordFitsTable compares the list with a TableDef by count and by per-column kind, so a caller
 * can check a table definition before either direction relies on pairing by position. Slot tables
 * store a bare Timeslice, which is treated as a one-column record.
 */
#pragma once
#include <cstddef>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "document/course_schema.h"
#include "document/values.h"
#include "model/records.h"
#include "model/timeslice.h"
#include "platform/cell_value.h"
#include "platform/date_time.h"
#include "platform/db.h"
#include "platform/exception.h"
#include "platform/format.h"

// The fields of each record in the column order of its table. One list per record serves
// both directions: reading a row into a record and the column values of a record.
// A field's type gives its column's kind: text, integer, date-time or slot code.

template <class Rec>
struct CourseRecordFields;

// Specializes CourseRecordFields for one record type with a constexpr tuple of member pointers.
// The n-th pointer is paired with the n-th column of the table's TableDef, so the order must
// follow the table definition, not the member declaration order or any INSERT text.
// RecordFitsTable checks only count and kind, so two swapped fields of the same kind pass and read
// each other's columns.
#define QH_RECORD_FIELDS(Rec, ...)                                   \
    template <>                                                      \
    struct CourseRecordFields<Rec> {                                 \
        static constexpr auto fields = std::make_tuple(__VA_ARGS__); \
    }

// The school list places WeekDayNum right after KaixueRiqi, while kSchoolInsert names it last.
// BindSchool follows the statement's own order, so the two orders are independent of each other.
QH_RECORD_FIELDS(jgSchoolInfo, &jgSchoolInfo::SchoolName, &jgSchoolInfo::SchoolJiancheng, &jgSchoolInfo::CourseName,
                 &jgSchoolInfo::KaixueRiqi, &jgSchoolInfo::WeekDayNum, &jgSchoolInfo::zaodunum, &jgSchoolInfo::mornum,
                 &jgSchoolInfo::aftnum, &jgSchoolInfo::evenum);
QH_RECORD_FIELDS(jgXingqiInfo, &jgXingqiInfo::xuhao, &jgXingqiInfo::tian, &jgXingqiInfo::quancheng,
                 &jgXingqiInfo::jiancheng);
QH_RECORD_FIELDS(jgSubjectInfo, &jgSubjectInfo::ID, &jgSubjectInfo::quancheng, &jgSubjectInfo::jiancheng,
                 &jgSubjectInfo::type);
QH_RECORD_FIELDS(jgGradeInfo, &jgGradeInfo::ID, &jgGradeInfo::quancheng, &jgGradeInfo::jiancheng,
                 &jgGradeInfo::banjinum);
QH_RECORD_FIELDS(jgBanjiInfo, &jgBanjiInfo::ID, &jgBanjiInfo::quancheng, &jgBanjiInfo::jiancheng,
                 &jgBanjiInfo::banzhuren, &jgBanjiInfo::num);
QH_RECORD_FIELDS(jgJiaoshiInfo, &jgJiaoshiInfo::ID, &jgJiaoshiInfo::quancheng, &jgJiaoshiInfo::jiancheng,
                 &jgJiaoshiInfo::num);
QH_RECORD_FIELDS(jgJiaoshiBanjiInfo, &jgJiaoshiBanjiInfo::ID, &jgJiaoshiBanjiInfo::quancheng,
                 &jgJiaoshiBanjiInfo::jiancheng, &jgJiaoshiBanjiInfo::num);
QH_RECORD_FIELDS(jgTeacherInfo, &jgTeacherInfo::ID, &jgTeacherInfo::quancheng, &jgTeacherInfo::jiancheng,
                 &jgTeacherInfo::jiaoyanzu, &jgTeacherInfo::phone);
QH_RECORD_FIELDS(jgJiaoyanInfo, &jgJiaoyanInfo::ID, &jgJiaoyanInfo::quancheng, &jgJiaoyanInfo::jiancheng);
QH_RECORD_FIELDS(jgQingjiaXingzhi, &jgQingjiaXingzhi::ID, &jgQingjiaXingzhi::quancheng,
                 &jgQingjiaXingzhi::jiancheng);
QH_RECORD_FIELDS(jgGradeXuanke, &jgGradeXuanke::grade, &jgGradeXuanke::subject, &jgGradeXuanke::num,
                 &jgGradeXuanke::jiaoshi);
QH_RECORD_FIELDS(jgTeacherXuanke, &jgTeacherXuanke::teacher, &jgTeacherXuanke::banji, &jgTeacherXuanke::subject,
                 &jgTeacherXuanke::num);
QH_RECORD_FIELDS(jgHebankeT, &jgHebankeT::id, &jgHebankeT::teacher, &jgHebankeT::subject, &jgHebankeT::num,
                 &jgHebankeT::banjishu, &jgHebankeT::jiaoshi);
QH_RECORD_FIELDS(jgHebankeB, &jgHebankeB::id, &jgHebankeB::banji);
QH_RECORD_FIELDS(jgDanshuangKeT, &jgDanshuangKeT::id, &jgDanshuangKeT::teacher, &jgDanshuangKeT::subject,
                 &jgDanshuangKeT::ds);
QH_RECORD_FIELDS(jgDanshuangKeB, &jgDanshuangKeB::id, &jgDanshuangKeB::banji, &jgDanshuangKeB::num);
QH_RECORD_FIELDS(jgBanzhuren, &jgBanzhuren::banji, &jgBanzhuren::teacher);
QH_RECORD_FIELDS(jgSubjectResKepai, &jgSubjectResKepai::grade, &jgSubjectResKepai::subject, &jgSubjectResKepai::ts,
                 &jgSubjectResKepai::tag);
QH_RECORD_FIELDS(jgSubjectResDayNum, &jgSubjectResDayNum::grade, &jgSubjectResDayNum::subject,
                 &jgSubjectResDayNum::Xingqi, &jgSubjectResDayNum::mornum, &jgSubjectResDayNum::aftnum,
                 &jgSubjectResDayNum::evenum, &jgSubjectResDayNum::daynum);
QH_RECORD_FIELDS(jgSubjectResWeekKejieNum, &jgSubjectResWeekKejieNum::subject, &jgSubjectResWeekKejieNum::grade,
                 &jgSubjectResWeekKejieNum::ts, &jgSubjectResWeekKejieNum::num);
QH_RECORD_FIELDS(jgSubjectResWeekWubieNum, &jgSubjectResWeekWubieNum::grade, &jgSubjectResWeekWubieNum::subject,
                 &jgSubjectResWeekWubieNum::Wubie, &jgSubjectResWeekWubieNum::num);
QH_RECORD_FIELDS(jgSubjectResQuanxiao, &jgSubjectResQuanxiao::subject, &jgSubjectResQuanxiao::tongshinum);
QH_RECORD_FIELDS(jgSubjectLiantang, &jgSubjectLiantang::grade, &jgSubjectLiantang::subject,
                 &jgSubjectLiantang::cishu, &jgSubjectLiantang::num);
QH_RECORD_FIELDS(jgSubjectResDayHuchi, &jgSubjectResDayHuchi::grade, &jgSubjectResDayHuchi::subject1,
                 &jgSubjectResDayHuchi::subject2);
QH_RECORD_FIELDS(jgZhengkeZaodu, &jgZhengkeZaodu::zhengke, &jgZhengkeZaodu::zaodu);
QH_RECORD_FIELDS(jgTeacherResKepai, &jgTeacherResKepai::teacher, &jgTeacherResKepai::ts, &jgTeacherResKepai::tag);
QH_RECORD_FIELDS(jgTeacherResDayNum, &jgTeacherResDayNum::teacher, &jgTeacherResDayNum::Xingqi,
                 &jgTeacherResDayNum::mornum, &jgTeacherResDayNum::aftnum, &jgTeacherResDayNum::evenum,
                 &jgTeacherResDayNum::daynum);
QH_RECORD_FIELDS(jgTeacherResWeekKejieNum, &jgTeacherResWeekKejieNum::teacher, &jgTeacherResWeekKejieNum::ts,
                 &jgTeacherResWeekKejieNum::num);
QH_RECORD_FIELDS(jgTeacherResWeekWubieNum, &jgTeacherResWeekWubieNum::teacher, &jgTeacherResWeekWubieNum::Wubie,
                 &jgTeacherResWeekWubieNum::num);
QH_RECORD_FIELDS(jgTeacherResKejieHuchi, &jgTeacherResKejieHuchi::teacher1, &jgTeacherResKejieHuchi::teacher2);
// Here ts comes fifth and lock comes last, unlike the CourseAll INSERT text. Reading and value
// lists follow this order, while statement binding follows the statement.
QH_RECORD_FIELDS(jgCourseAll, &jgCourseAll::id, &jgCourseAll::banji, &jgCourseAll::subject, &jgCourseAll::teacher,
                 &jgCourseAll::ts, &jgCourseAll::hebanid, &jgCourseAll::DanshuangID, &jgCourseAll::JiaoshiBanji,
                 &jgCourseAll::ds, &jgCourseAll::type, &jgCourseAll::lock);
QH_RECORD_FIELDS(jgDaike, &jgDaike::qTeacher, &jgDaike::DTeacher, &jgDaike::banji, &jgDaike::subject,
                 &jgDaike::yuanyin, &jgDaike::beizhu, &jgDaike::xingzhi, &jgDaike::ts, &jgDaike::riqi,
                 &jgDaike::banjiNum, &jgDaike::zhouci);
QH_RECORD_FIELDS(jgFangjia, &jgFangjia::riqi, &jgFangjia::ts, &jgFangjia::yuanyin, &jgFangjia::banji,
                 &jgFangjia::beizhu);
QH_RECORD_FIELDS(jgZuoxiShijian, &jgZuoxiShijian::wubie, &jgZuoxiShijian::xiangmu, &jgZuoxiShijian::dt_start,
                 &jgZuoxiShijian::dt_end, &jgZuoxiShijian::xuhao);
QH_RECORD_FIELDS(jgChangciInfo, &jgChangciInfo::ID, &jgChangciInfo::name, &jgChangciInfo::riqi,
                 &jgChangciInfo::sdt, &jgChangciInfo::edt);
QH_RECORD_FIELDS(jgXiangmuInfo, &jgXiangmuInfo::ID, &jgXiangmuInfo::name, &jgXiangmuInfo::changci,
                 &jgXiangmuInfo::sdt, &jgXiangmuInfo::edt, &jgXiangmuInfo::subject);
QH_RECORD_FIELDS(jgKaochangInfo, &jgKaochangInfo::ID, &jgKaochangInfo::name, &jgKaochangInfo::renshu);
QH_RECORD_FIELDS(jgXiangmu_Kaochang, &jgXiangmu_Kaochang::changci, &jgXiangmu_Kaochang::xiangmu,
                 &jgXiangmu_Kaochang::kaochang, &jgXiangmu_Kaochang::teacher_num);
QH_RECORD_FIELDS(jgXiangmu_Teacher, &jgXiangmu_Teacher::xiangmu, &jgXiangmu_Teacher::teacher);
QH_RECORD_FIELDS(jgKaochang_Banji, &jgKaochang_Banji::kaochang, &jgKaochang_Banji::banji,
                 &jgKaochang_Banji::renshu);
QH_RECORD_FIELDS(jgKaochang_Teacher, &jgKaochang_Teacher::changci, &jgKaochang_Teacher::kaochang,
                 &jgKaochang_Teacher::xiangmu, &jgKaochang_Teacher::teacher);
QH_RECORD_FIELDS(jgTeacherJiankaoCishu, &jgTeacherJiankaoCishu::teacher, &jgTeacherJiankaoCishu::zuiduo_num,
                 &jgTeacherJiankaoCishu::zhishao_num);

#undef QH_RECORD_FIELDS

// The record type of each table (the two slot tables hold bare slots).
template <CourseTable T> struct CourseRecordOf;
// Maps a CourseTable enumerator to its record type. The primary template is only declared, so a
// table left out here makes any use of CourseRecord with it a compile error.
#define QH_TABLE_RECORD(T, Rec) \
    template <>                 \
    struct CourseRecordOf<T> {  \
        using type = Rec;       \
    }
QH_TABLE_RECORD(kSchoolInfo, jgSchoolInfo);
QH_TABLE_RECORD(kXingqiInfo, jgXingqiInfo);
// TimesliceInfo rows are bare slots with one column each. FieldCount and ForEachField handle
// Timeslice apart from CourseRecordFields, which has no entry for it.
QH_TABLE_RECORD(kTimesliceInfo, Timeslice);
QH_TABLE_RECORD(kSubjectInfo, jgSubjectInfo);
QH_TABLE_RECORD(kGradeInfo, jgGradeInfo);
QH_TABLE_RECORD(kBanjiInfo, jgBanjiInfo);
QH_TABLE_RECORD(kJiaoshiInfo, jgJiaoshiInfo);
QH_TABLE_RECORD(kJiaoshiBanjiInfo, jgJiaoshiBanjiInfo);
QH_TABLE_RECORD(kTeacherInfo, jgTeacherInfo);
QH_TABLE_RECORD(kJiaoyanzuInfo, jgJiaoyanInfo);
QH_TABLE_RECORD(kQingjiaXingzhi, jgQingjiaXingzhi);
QH_TABLE_RECORD(kGradeXuanke, jgGradeXuanke);
QH_TABLE_RECORD(kTeacherXuanke, jgTeacherXuanke);
QH_TABLE_RECORD(kHebankeT, jgHebankeT);
QH_TABLE_RECORD(kHebankeB, jgHebankeB);
QH_TABLE_RECORD(kDanshuangkeT, jgDanshuangKeT);
QH_TABLE_RECORD(kDanshuangkeB, jgDanshuangKeB);
QH_TABLE_RECORD(kBanzhuren, jgBanzhuren);
QH_TABLE_RECORD(kSubjectResKepai, jgSubjectResKepai);
QH_TABLE_RECORD(kSubjectResDayNum, jgSubjectResDayNum);
QH_TABLE_RECORD(kSubjectResWeekKejieNum, jgSubjectResWeekKejieNum);
QH_TABLE_RECORD(kSubjectResWeekWubieNum, jgSubjectResWeekWubieNum);
QH_TABLE_RECORD(kSubjectResQuanxiao, jgSubjectResQuanxiao);
QH_TABLE_RECORD(kSubjectLiantang, jgSubjectLiantang);
QH_TABLE_RECORD(kSubjectResDayHuchi, jgSubjectResDayHuchi);
QH_TABLE_RECORD(kZhengkeZaodu, jgZhengkeZaodu);
QH_TABLE_RECORD(kTeacherResKepai, jgTeacherResKepai);
QH_TABLE_RECORD(kTeacherResDayNum, jgTeacherResDayNum);
QH_TABLE_RECORD(kTeacherResWeekKejieNum, jgTeacherResWeekKejieNum);
QH_TABLE_RECORD(kTeacherResWeekWubieNum, jgTeacherResWeekWubieNum);
QH_TABLE_RECORD(kTeacherResKejieHuchi, jgTeacherResKejieHuchi);
QH_TABLE_RECORD(kBanzhuren_guding_timeslice, Timeslice);
QH_TABLE_RECORD(kCourseAll, jgCourseAll);
QH_TABLE_RECORD(kDaike, jgDaike);
QH_TABLE_RECORD(kFangjia, jgFangjia);
QH_TABLE_RECORD(kZuoxiShijian, jgZuoxiShijian);
QH_TABLE_RECORD(kChangciInfo, jgChangciInfo);
QH_TABLE_RECORD(kXiangmuInfo, jgXiangmuInfo);
QH_TABLE_RECORD(kKaochangInfo, jgKaochangInfo);
QH_TABLE_RECORD(kXiangmu_Kaochang, jgXiangmu_Kaochang);
QH_TABLE_RECORD(kXiangmu_Teacher, jgXiangmu_Teacher);
QH_TABLE_RECORD(kKaochang_Banji, jgKaochang_Banji);
QH_TABLE_RECORD(kKaochang_Teacher, jgKaochang_Teacher);
QH_TABLE_RECORD(kTeacher_JiankaoCishu, jgTeacherJiankaoCishu);
#undef QH_TABLE_RECORD

template <CourseTable T>
using CourseRecord = typename CourseRecordOf<T>::type;

namespace course_rows_detail {

// Maps a field's C++ type to the column kind it needs, chosen at compile time. Any other type,
// such as a double or bool member, reaches the static_assert and stops compilation. Adding a field
// type therefore means adding a branch here, in ReadField and, if CellValue cannot take it
// directly, in FieldValue.
template <class F>
constexpr ColumnKind KindOfField() {
    if constexpr (std::is_same_v<F, std::string>) return ColumnKind::Text;
    else if constexpr (std::is_same_v<F, int>) return ColumnKind::Integer;
    else if constexpr (std::is_same_v<F, DateTime>) return ColumnKind::DateTime;
    else {
        static_assert(std::is_same_v<F, Timeslice>, "a column holds text, an integer, a date-time or a slot");
        return ColumnKind::Slot;
    }
}

// Converts one cell into a field according to the field's C++ type, through the VariantTo helpers.
// The column's declared kind plays no part here, which is why RecordFitsTable compares kinds up
// front.
template <class F>
void ReadField(const CellValue& v, F& out) {
    if constexpr (std::is_same_v<F, std::string>) out = VariantToString(v);
    else if constexpr (std::is_same_v<F, int>) out = VariantToInt(v);
    else if constexpr (std::is_same_v<F, DateTime>) out = VariantToDate(v);
    else {
        // A slot code names day, half-day and period, each 0..9; anything else is damage.
        const int code = VariantToInt(v);
        // Only codes in 0..999 reach SetCode. For example, -1 or 1000 throw with the value in the
        // message, while 0 and 999 pass.
        if (code < 0 || code > 999) throw InvalidArgException("slot code out of range: " + FormatInt(code));
        out.SetCode(code);
    }
}

// Slots leave as their integer code, the same form ReadField accepts back. Every other field goes
// straight into a CellValue constructor, so CellValue must accept std::string, int and DateTime.
template <class F>
CellValue FieldValue(const F& f) {
    if constexpr (std::is_same_v<F, Timeslice>) return CellValue(f.GetCode());
    else return CellValue(f);
}

// Counts the columns a record stands for: one for a bare slot, otherwise the tuple size of its
// member-pointer list. decay turns the declared const tuple into the plain tuple type.
template <class Rec>
constexpr std::size_t FieldCount() {
    if constexpr (std::is_same_v<Rec, Timeslice>) return 1;
    else return std::tuple_size_v<std::decay_t<decltype(CourseRecordFields<Rec>::fields)>>;
}

// Calls fn(columnIndex, field) for every field of the record in column order.
template <class Rec, class Fn>
void ForEachField(Rec& rec, Fn&& fn) {
    // remove_const lets the same walk serve CourseRowValues, which passes a const record, because
    // the field lists are specialized for plain types only.
    if constexpr (std::is_same_v<std::remove_const_t<Rec>, Timeslice>) {
        // The slot itself is the only field and sits at column 0.
        fn(std::size_t{0}, rec);
    } else {
        std::apply(
            [&](auto... members) {
                std::size_t i = 0;
                (fn(i++, rec.*members), ...);
            },
            CourseRecordFields<std::remove_const_t<Rec>>::fields);
    }
}

}  // namespace course_rows_detail

// True when the record's fields match the table's columns in number and kind.
template <class Rec>
bool RecordFitsTable(const TableDef& table) {
    using namespace course_rows_detail;
    // Checking the count first keeps the loop below from indexing past the end of table.columns.
    if (table.columns.size() != FieldCount<Rec>()) return false;
    bool fits = true;
    // This default-constructed record only supplies field types and its values are never read, but
    // Rec must be default-constructible.
    Rec rec{};
    ForEachField(rec, [&](std::size_t i, auto& field) {
        // Once one kind differs, fits stays false through the remaining fields. For example, a
        // 4-field record against a 4-column table whose third kind differs returns false.
        fits = fits && table.columns[i].kind == KindOfField<std::decay_t<decltype(field)>>();
    });
    return fits;
}

// Fills the record's fields from the current row, each column found by name and
// converted by its kind; a NULL gives "", 0, an invalid date or slot (0,0,0). Fields no
// column names keep their values. A column the row lacks raises DbError; a slot code
// whose day, half-day or period lies outside 0..9 raises InvalidArgException.
template <class Rec>
void ReadCourseRow(const DbStatement& row, const TableDef& table, Rec& rec) {
    using namespace course_rows_detail;
    // Only the column count is checked here and kinds are left to RecordFitsTable. A count
    // mismatch throws before any field is touched, so the record stays unchanged.
    if (table.columns.size() != FieldCount<Rec>()) throw InvalidArgException("record does not fit table");
    // Columns are looked up by name, so the SELECT's column order need not match. Each field is
    // assigned only after its own cell converts, so an exception part-way leaves the earlier
    // fields already filled.
    ForEachField(rec, [&](std::size_t i, auto& field) { ReadField(row.Get(table.columns[i].name), field); });
}

// The record's values in the table's column order: slots as their code, dates as
// DateTime values (bound as their day number, or NULL when not valid).
template <class Rec>
std::vector<CellValue> CourseRowValues(const Rec& rec) {
    using namespace course_rows_detail;
    std::vector<CellValue> out;
    out.reserve(FieldCount<Rec>());
    // Values come out in field-list order, which CourseRecordFields keeps equal to the table's
    // column order. reserve sizes the vector exactly, for example 11 for jgCourseAll.
    ForEachField(rec, [&](std::size_t, const auto& field) { out.push_back(FieldValue(field)); });
    return out;
}
