/*
 * Holds the fixed INSERT, DELETE and UPDATE texts for each course table in kSql, plus one Bind
 * overload per record type that feeds a record's fields in the exact order of its statement's
 * placeholders. Kind picks the branch at compile time. INSERT binds fields in the column order of
 * its text, DELETE binds only the key fields of its WHERE, and UPDATE binds the SET values first
 * and the key fields last. The WHERE clauses are column=? terms joined by AND, the form
 * NullKeyStatement rewrites. SchoolInfo has its own texts and BindSchool, while Daike and Fangjia
 * go through BindRow with a RowWhere.
 */
#pragma once
// The statements of a save, one set per table, and the values each binds from a record. Every
// value is a bound parameter. `Bind<K>(s, record)` binds the record's values for the statement of
// kind K to `s`: a DbStatement, or any sink with the same Bind and BindNull calls (the values a
// statement would write, compared without a file).
#include "document/course_row_sql.h"
#include "document/course_schema.h"
#include "model/records.h"
#include "model/timeslice.h"

namespace course_save {

// ---- statement texts -------------------------------------------------------------
// Fixed texts, one set per table; every value is a bound parameter.

struct TableSql {
    // The INSERT text. It is a null pointer for SchoolInfo, Daike and Fangjia, whose rows are
    // written by other texts.
    const char* insert;
    // The DELETE text, keyed by the table's key columns. Bind with Kind::Delete binds exactly
    // those columns in WHERE order.
    const char* del;
    const char* update;  // nullptr: the table's pending updates write nothing
};

inline constexpr const char* kSchoolSelect = "SELECT * FROM SchoolInfo";
// Nine placeholders. Its column list puts WeekDayNum last, unlike the school field list in
// course_rows.h, and BindSchool follows this text's order rather than the field list's.
inline constexpr const char* kSchoolInsert =
    "INSERT INTO SchoolInfo(Schoolname,SchoolJiancheng,Coursename,KaixueRiqi,zaodunum,mornum,aftnum,evenum,"
    "WeekDayNum) VALUES(?,?,?,?,?,?,?,?,?)";
// No WHERE: every row of the table takes the values.
inline constexpr const char* kSchoolUpdate =
    "UPDATE SchoolInfo SET SchoolName=?,SchoolJiancheng=?,CourseName=?,KaixueRiqi=?,zaodunum=?,mornum=?,aftnum=?,"
    "evenum=?,WeekdayNum=?";

// The delete statements of the member rows take the head row's id.
inline constexpr const char* kHebankeBDeleteById = "DELETE FROM HebankeB WHERE id=?";
// Bind for jgDanshuangKeT binds only id for any kind but Insert, which matches this
// one-placeholder DELETE. The table has no UPDATE text.
inline constexpr const char* kDanshuangkeTDeleteById = "DELETE FROM DanshuangkeT WHERE id=?";

// Entries are positional, one per table, in the same order as the CourseRecordOf specializations,
// so an entry out of order pairs a table with another table's statements. Because the array is
// sized by kCourseTableCount, a missing trailing entry is value-initialized to three null pointers
// instead of failing to compile.
inline constexpr TableSql kSql[kCourseTableCount] = {
    /* SchoolInfo */ {nullptr, nullptr, nullptr},
    /* XingqiInfo */
    {"INSERT INTO XingqiInfo(quancheng,jiancheng,tian,xuhao) VALUES(?,?,?,?)", "DELETE FROM XingqiInfo WHERE tian=?",
     "UPDATE XingqiInfo SET quancheng=?,jiancheng=?,tian=?,xuhao=? WHERE tian=?"},
    /* TimesliceInfo */
    {"INSERT INTO TimesliceInfo(ts) VALUES(?)", "DELETE FROM TimesliceInfo WHERE ts=?", nullptr},
    /* SubjectInfo */
    {"INSERT INTO SubjectInfo(ID,quancheng,jiancheng,type) VALUES(?,?,?,?)", "DELETE FROM SubjectInfo WHERE id=?",
     "UPDATE SubjectInfo SET Quancheng=?,jiancheng=?,type=? WHERE id=?"},
    /* GradeInfo */
    {"INSERT INTO GradeInfo(ID,quancheng,jiancheng,banjinum) VALUES(?,?,?,?)", "DELETE FROM GradeInfo WHERE id=?",
     "UPDATE GradeInfo SET Quancheng=?,jiancheng=?,banjinum=? WHERE id=?"},
    /* BanjiInfo */
    {"INSERT INTO BanjiInfo(ID,quancheng,jiancheng,banzhuren,num) VALUES(?,?,?,?,?)",
     "DELETE FROM BanjiInfo WHERE id=?", "UPDATE BanjiInfo SET Quancheng=?,jiancheng=?,banzhuren=?,num=? WHERE id=?"},
    /* JiaoshiInfo */
    {"INSERT INTO JiaoshiInfo(ID,quancheng,jiancheng,num) VALUES(?,?,?,?)", "DELETE FROM JiaoshiInfo WHERE id=?",
     "UPDATE JiaoshiInfo SET Quancheng=?,jiancheng=?,num=? WHERE id=?"},
    /* JiaoshiBanjiInfo */
    {"INSERT INTO JiaoshiBanjiInfo(ID,quancheng,jiancheng,num) VALUES(?,?,?,?)",
     "DELETE FROM JiaoshiBanjiInfo WHERE id=?", "UPDATE JiaoshiBanjiInfo SET Quancheng=?,jiancheng=?,num=? WHERE id=?"},
    /* TeacherInfo */
    {"INSERT INTO TeacherInfo(ID,quancheng,jiancheng,jiaoyanzu,phone) VALUES(?,?,?,?,?)",
     "DELETE FROM TeacherInfo WHERE id=?",
     "UPDATE TeacherInfo SET Quancheng=?,jiancheng=?,jiaoyanzu=?,phone=? WHERE id=?"},
    /* JiaoyanzuInfo */
    {"INSERT INTO JiaoyanzuInfo(ID,quancheng,jiancheng) VALUES(?,?,?)", "DELETE FROM JiaoyanzuInfo WHERE id=?",
     "UPDATE JiaoyanzuInfo SET Quancheng=?,jiancheng=? WHERE id=?"},
    /* QingjiaXingzhi */
    {"INSERT INTO QingjiaXingzhi(ID,quancheng,jiancheng) VALUES(?,?,?)", "DELETE FROM QingjiaXingzhi WHERE id=?",
     "UPDATE QingjiaXingzhi SET Quancheng=?,jiancheng=? WHERE id=?"},
    /* GradeXuanke */
    {"INSERT INTO GradeXuanke(grade,subject,jiaoshi,num) VALUES(?,?,?,?)",
     "DELETE FROM GradeXuanke WHERE grade=? AND subject=?",
     "UPDATE GradeXuanke SET jiaoshi=?,num=? WHERE Grade=? AND subject=?"},
    /* TeacherXuanke */
    {"INSERT INTO TeacherXuanke(teacher,subject,banji,num) VALUES(?,?,?,?)",
     "DELETE FROM TeacherXuanke WHERE teacher=? AND subject=? AND banji=?",
     "UPDATE TeacherXuanke SET num=? WHERE Teacher=? AND subject=? AND Banji=?"},
    /* HebankeT */
    {"INSERT INTO HebankeT(id,teacher,subject,jiaoshi,num,banjishu) VALUES(?,?,?,?,?,?)",
     "DELETE FROM HebankeT WHERE id=?",
     "UPDATE HebankeT SET banjishu=?,num=?,Teacher=?,subject=?,jiaoshi=? WHERE ID=?"},
    /* HebankeB */ {"INSERT INTO HebankeB(id,banji) VALUES(?,?)", kHebankeBDeleteById, nullptr},
    /* DanshuangkeT */
    {"INSERT INTO DanshuangkeT(id,teacher,subject,ds) VALUES(?,?,?,?)", kDanshuangkeTDeleteById, nullptr},
    /* DanshuangkeB */
    {"INSERT INTO DanshuangkeB(id,banji,num) VALUES(?,?,?)", "DELETE FROM DanshuangkeB WHERE id=?",
     "UPDATE DanshuangkeB SET num=?,banji=? WHERE ID=?"},
    /* Banzhuren */
    {"INSERT INTO Banzhuren(banji,teacher) VALUES(?,?)", "DELETE FROM Banzhuren WHERE Banji=?",
     "UPDATE Banzhuren SET Teacher=? WHERE banji=?"},
    /* SubjectResKepai */
    {"INSERT INTO SubjectResKepai(grade,subject,Timeslice,tag) VALUES(?,?,?,?)",
     "DELETE FROM SubjectResKepai WHERE grade=? AND subject=? AND Timeslice=?",
     "UPDATE SubjectResKepai SET tag=? WHERE Grade=? AND subject=? AND Timeslice=?"},
    /* SubjectResDayNum */
    {"INSERT INTO SubjectResDayNum(grade,subject,Xingqi,mornum,aftnum,evenum,daynum) VALUES(?,?,?,?,?,?,?)",
     "DELETE FROM SubjectResDayNum WHERE grade=? AND subject=? AND Xingqi=?",
     "UPDATE SubjectResDayNum SET mornum=?,aftnum=?,evenum=?,daynum=? WHERE Grade=? AND subject=? AND Xingqi=?"},
    /* SubjectResWeekKejieNum */
    {"INSERT INTO SubjectResWeekKejieNum(grade,subject,Timeslice,num) VALUES(?,?,?,?)",
     "DELETE FROM SubjectResWeekKejieNum WHERE grade=? AND subject=? AND Timeslice=?",
     "UPDATE SubjectResWeekKejieNum SET num=? WHERE Grade=? AND subject=? AND Timeslice=?"},
    /* SubjectResWeekWubieNum */
    {"INSERT INTO SubjectResWeekWubieNum(grade,subject,Wubie,num) VALUES(?,?,?,?)",
     "DELETE FROM SubjectResWeekWubieNum WHERE grade=? AND subject=? AND Wubie=?",
     "UPDATE SubjectResWeekWubieNum SET num=? WHERE Grade=? AND subject=? AND Wubie=?"},
    /* SubjectResQuanxiao */
    {"INSERT INTO SubjectResQuanxiao(subject,tongshinum) VALUES(?,?)", "DELETE FROM SubjectResQuanxiao WHERE subject=?",
     "UPDATE SubjectResQuanxiao SET tongshinum=? WHERE subject=?"},
    /* SubjectLiantang */
    {"INSERT INTO SubjectLiantang(grade,subject,cishu,num) VALUES(?,?,?,?)",
     "DELETE FROM SubjectLiantang WHERE grade=? AND subject=? AND num=?",
     "UPDATE SubjectLiantang SET cishu=? WHERE grade=? AND subject=? AND num=?"},
    /* SubjectResDayHuchi */
    {"INSERT INTO SubjectResDayHuchi(grade,subject1,subject2) VALUES(?,?,?)",
     "DELETE FROM SubjectResDayHuchi WHERE grade=? AND subject1=? AND subject2=?", nullptr},
    /* ZhengkeZaodu: a changed link arrives as a pending update and is written. */
    {"INSERT INTO ZhengkeZaodu(zhengke,zaodu) VALUES(?,?)", "DELETE FROM ZhengkeZaodu WHERE zhengke=?",
     "UPDATE ZhengkeZaodu SET zaodu=? WHERE zhengke=?"},
    /* TeacherResKepai */
    {"INSERT INTO TeacherResKepai(teacher,Timeslice,tag) VALUES(?,?,?)",
     "DELETE FROM TeacherResKepai WHERE teacher=? AND Timeslice=?",
     "UPDATE TeacherResKepai SET tag=? WHERE teacher=? AND Timeslice=?"},
    /* TeacherResDayNum */
    {"INSERT INTO TeacherResDayNum(teacher,Xingqi,mornum,aftnum,evenum,daynum) VALUES(?,?,?,?,?,?)",
     "DELETE FROM TeacherResDayNum WHERE teacher=? AND Xingqi=?",
     "UPDATE TeacherResDayNum SET mornum=?,aftnum=?,evenum=?,daynum=? WHERE teacher=? AND Xingqi=?"},
    /* TeacherResWeekKejieNum */
    {"INSERT INTO TeacherResWeekKejieNum(teacher,Timeslice,num) VALUES(?,?,?)",
     "DELETE FROM TeacherResWeekKejieNum WHERE teacher=? AND Timeslice=?",
     "UPDATE TeacherResWeekKejieNum SET num=? WHERE teacher=? AND Timeslice=?"},
    /* TeacherResWeekWubieNum */
    {"INSERT INTO TeacherResWeekWubieNum(teacher,Wubie,num) VALUES(?,?,?)",
     "DELETE FROM TeacherResWeekWubieNum WHERE teacher=? AND Wubie=?",
     "UPDATE TeacherResWeekWubieNum SET num=? WHERE teacher=? AND Wubie=?"},
    /* TeacherResKejieHuchi */
    {"INSERT INTO TeacherResKejieHuchi(teacher1,teacher2) VALUES(?,?)",
     "DELETE FROM TeacherResKejieHuchi WHERE teacher1=? AND teacher2=?", nullptr},
    /* Banzhuren_guding_timeslice */
    {"INSERT INTO Banzhuren_guding_timeslice(ts) VALUES(?)", "DELETE FROM Banzhuren_guding_timeslice WHERE ts=?",
     nullptr},
    /* CourseAll */
    {"INSERT INTO CourseAll(id,banji,subject,teacher,HebanID,DanshuangID,JiaoshiBanji,ds,Timeslice,lock,type) "
     "VALUES(?,?,?,?,?,?,?,?,?,?,?)",
     "DELETE FROM CourseAll WHERE id=?",
     "UPDATE CourseAll SET banji=?,subject=?,teacher=?,HebanID=?,DanshuangID=?,JiaoshiBanji=?,ds=?,Timeslice=?,"
     "lock=?,type=? WHERE id=?"},
    /* Daike: written by row number or date (RowSql) */ {nullptr, nullptr, nullptr},
    /* Fangjia: written by row number or date (RowSql) */ {nullptr, nullptr, nullptr},
    /* ZuoxiShijian */
    {"INSERT INTO ZuoxiShijian(wubie,xuhao,xiangmu,dt_start,dt_end) VALUES(?,?,?,?,?)",
     "DELETE FROM ZuoxiShijian WHERE wubie=? AND xuhao=?",
     "UPDATE ZuoxiShijian SET xiangmu=?,dt_start=?,dt_end=? WHERE wubie=? AND xuhao=?"},
    /* ChangciInfo */
    {"INSERT INTO ChangciInfo(ID,name,riqi,sdt,edt) VALUES(?,?,?,?,?)", "DELETE FROM ChangciInfo WHERE id=?",
     "UPDATE ChangciInfo SET name=?,riqi=?,sdt=?,edt=? WHERE id=?"},
    /* XiangmuInfo */
    {"INSERT INTO XiangmuInfo(ID,name,changci,subject,sdt,edt) VALUES(?,?,?,?,?,?)",
     "DELETE FROM XiangmuInfo WHERE id=?", "UPDATE XiangmuInfo SET name=?,changci=?,subject=?,sdt=?,edt=? WHERE id=?"},
    /* KaochangInfo */
    {"INSERT INTO KaochangInfo(ID,name,renshu) VALUES(?,?,?)", "DELETE FROM KaochangInfo WHERE id=?",
     "UPDATE KaochangInfo SET name=?,renshu=? WHERE id=?"},
    /* Xiangmu_Kaochang */
    {"INSERT INTO Xiangmu_Kaochang(changci,xiangmu,kaochang,teacher_num) VALUES(?,?,?,?)",
     "DELETE FROM Xiangmu_Kaochang WHERE changci=? AND kaochang=?",
     "UPDATE Xiangmu_Kaochang SET xiangmu=?,teacher_num=? WHERE changci=? AND kaochang=?"},
    /* Xiangmu_Teacher */
    {"INSERT INTO Xiangmu_Teacher(xiangmu,teacher) VALUES(?,?)",
     "DELETE FROM Xiangmu_Teacher WHERE xiangmu=? AND teacher=?", nullptr},
    /* Kaochang_Banji */
    {"INSERT INTO Kaochang_Banji(kaochang,banji,renshu) VALUES(?,?,?)",
     "DELETE FROM Kaochang_Banji WHERE kaochang=? AND banji=?",
     "UPDATE Kaochang_Banji SET renshu=? WHERE kaochang=? AND banji=?"},
    /* Kaochang_Teacher */
    {"INSERT INTO Kaochang_Teacher(changci,xiangmu,kaochang,teacher) VALUES(?,?,?,?)",
     "DELETE FROM Kaochang_Teacher WHERE changci=? AND teacher=?",
     "UPDATE Kaochang_Teacher SET xiangmu=?,kaochang=? WHERE changci=? AND teacher=?"},
    /* Teacher_JiankaoCishu */
    {"INSERT INTO Teacher_JiankaoCishu(teacher,zuiduo_num,zhishao_num) VALUES(?,?,?)",
     "DELETE FROM Teacher_JiankaoCishu WHERE teacher=?",
     "UPDATE Teacher_JiankaoCishu SET zuiduo_num=?,zhishao_num=? WHERE teacher=?"},
};

// The school row's values, as its INSERT and its UPDATE write them.
template <class S>
void BindSchool(S& s, const jgSchoolInfo& i) {
    // kSchoolUpdate lists the same nine columns in the same order as kSchoolInsert and has no
    // WHERE, so this one call fills either statement.
    BindAll(s, i.SchoolName, i.SchoolJiancheng, i.CourseName, i.KaixueRiqi, i.zaodunum, i.mornum, i.aftnum, i.evenum,
            i.WeekDayNum);
}

// tian is the key, and UPDATE binds it twice: once into the SET list and once for WHERE tian=?.
// The stored tian is therefore rewritten with the same value it is matched by and never changes
// through an update.
template <Kind K, class S>
void Bind(S& s, const jgXingqiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.quancheng, r.jiancheng, r.tian, r.xuhao);
    else if constexpr (K == Kind::Delete) BindAll(s, r.tian);
    else BindAll(s, r.quancheng, r.jiancheng, r.tian, r.xuhao, r.tian);
}
// A slot row is its own key. INSERT and DELETE both take the single slot value, and kSql gives the
// table no UPDATE text.
template <Kind K, class S>
void Bind(S& s, const Timeslice& r) {
    BindAll(s, r);
}
// Tables keyed by ID share this shape. INSERT binds ID first as its text lists it, DELETE binds ID
// alone, and UPDATE moves ID to the end for WHERE id=?. For example, an update binds quancheng,
// jiancheng, type, ID as the four placeholders in turn.
template <Kind K, class S>
void Bind(S& s, const jgSubjectInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.type);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.type, r.ID);
}
template <Kind K, class S>
void Bind(S& s, const jgGradeInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.banjinum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.banjinum, r.ID);
}
// Same ID-keyed shape with five columns. The UPDATE writes banzhuren and num, but ID only selects
// the row and cannot change.
template <Kind K, class S>
void Bind(S& s, const jgBanjiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.banzhuren, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.banzhuren, r.num, r.ID);
}
template <Kind K, class S>
void Bind(S& s, const jgJiaoshiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.num, r.ID);
}
template <Kind K, class S>
void Bind(S& s, const jgJiaoshiBanjiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.num, r.ID);
}
template <Kind K, class S>
void Bind(S& s, const jgTeacherInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.jiaoyanzu, r.phone);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.jiaoyanzu, r.phone, r.ID);
}
template <Kind K, class S>
void Bind(S& s, const jgJiaoyanInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.ID);
}
template <Kind K, class S>
void Bind(S& s, const jgQingjiaXingzhi& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.ID);
}
// Keyed by grade and subject. The INSERT text lists jiaoshi before num, the reverse of the
// record's field order, and the binds follow the text. The UPDATE sets jiaoshi and num for that
// pair.
template <Kind K, class S>
void Bind(S& s, const jgGradeXuanke& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.jiaoshi, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject);
    else BindAll(s, r.jiaoshi, r.num, r.grade, r.subject);
}
// The three-column key is teacher, subject, banji in the statements' order, not the field list's
// teacher, banji, subject. Only num is updatable.
template <Kind K, class S>
void Bind(S& s, const jgTeacherXuanke& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.subject, r.banji, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.subject, r.banji);
    else BindAll(s, r.num, r.teacher, r.subject, r.banji);
}
// The UPDATE's SET list starts with banjishu and num, unlike the INSERT's order, so the two
// branches bind the same fields in different sequences. id is bound last for WHERE ID=?.
template <Kind K, class S>
void Bind(S& s, const jgHebankeT& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.teacher, r.subject, r.jiaoshi, r.num, r.banjishu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.id);
    else BindAll(s, r.banjishu, r.num, r.teacher, r.subject, r.jiaoshi, r.id);
}
// The head id is the only key, and every kind other than Insert binds id alone. kSql has no UPDATE
// for HebankeB, so this branch serves the DELETE, which meets every member row sharing that id.
template <Kind K, class S>
void Bind(S& s, const jgHebankeB& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.banji);
    else BindAll(s, r.id);
}
// The UPDATE keys on id alone and sets num and banji, so the record's values go to each row
// holding that id.
template <Kind K, class S>
void Bind(S& s, const jgDanshuangKeB& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.banji, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.id);
    else BindAll(s, r.num, r.banji, r.id);
}
template <Kind K, class S>
void Bind(S& s, const jgDanshuangKeT& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.teacher, r.subject, r.ds);
    else BindAll(s, r.id);
}
// DELETE and UPDATE both match by banji, and UPDATE can only change teacher.
template <Kind K, class S>
void Bind(S& s, const jgBanzhuren& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.banji, r.teacher);
    else if constexpr (K == Kind::Delete) BindAll(s, r.banji);
    else BindAll(s, r.teacher, r.banji);
}
// The slot ts is part of the key together with grade and subject. Only tag is updated.
template <Kind K, class S>
void Bind(S& s, const jgSubjectResKepai& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.ts, r.tag);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.ts);
    else BindAll(s, r.tag, r.grade, r.subject, r.ts);
}
// Keyed by grade, subject and Xingqi. UPDATE writes the four counts before the key, matching its
// SET list.
template <Kind K, class S>
void Bind(S& s, const jgSubjectResDayNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.Xingqi, r.mornum, r.aftnum, r.evenum, r.daynum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.Xingqi);
    else BindAll(s, r.mornum, r.aftnum, r.evenum, r.daynum, r.grade, r.subject, r.Xingqi);
}
template <Kind K, class S>
void Bind(S& s, const jgSubjectResWeekKejieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.ts, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.ts);
    else BindAll(s, r.num, r.grade, r.subject, r.ts);
}
template <Kind K, class S>
void Bind(S& s, const jgSubjectResWeekWubieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.Wubie, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.Wubie);
    else BindAll(s, r.num, r.grade, r.subject, r.Wubie);
}
template <Kind K, class S>
void Bind(S& s, const jgSubjectResQuanxiao& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.subject, r.tongshinum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.subject);
    else BindAll(s, r.tongshinum, r.subject);
}
// Here num belongs to the key with grade and subject, and cishu is the value the UPDATE writes.
// Both INSERT and UPDATE bind cishu before num.
template <Kind K, class S>
void Bind(S& s, const jgSubjectLiantang& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.cishu, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.num);
    else BindAll(s, r.cishu, r.grade, r.subject, r.num);
}
// Every column is key and no UPDATE text exists, so INSERT and DELETE bind the same three values
// for any kind.
template <Kind K, class S>
void Bind(S& s, const jgSubjectResDayHuchi& r) {
    BindAll(s, r.grade, r.subject1, r.subject2);
}
// DELETE and UPDATE match by zhengke, and a changed link is written through the UPDATE's zaodu
// value.
template <Kind K, class S>
void Bind(S& s, const jgZhengkeZaodu& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.zhengke, r.zaodu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.zhengke);
    else BindAll(s, r.zaodu, r.zhengke);
}
// Keyed by teacher and slot, and only tag is updated.
template <Kind K, class S>
void Bind(S& s, const jgTeacherResKepai& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.ts, r.tag);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.ts);
    else BindAll(s, r.tag, r.teacher, r.ts);
}
template <Kind K, class S>
void Bind(S& s, const jgTeacherResDayNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.Xingqi, r.mornum, r.aftnum, r.evenum, r.daynum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.Xingqi);
    else BindAll(s, r.mornum, r.aftnum, r.evenum, r.daynum, r.teacher, r.Xingqi);
}
// Keyed by teacher and slot, and only num is updated.
template <Kind K, class S>
void Bind(S& s, const jgTeacherResWeekKejieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.ts, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.ts);
    else BindAll(s, r.num, r.teacher, r.ts);
}
template <Kind K, class S>
void Bind(S& s, const jgTeacherResWeekWubieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.Wubie, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.Wubie);
    else BindAll(s, r.num, r.teacher, r.Wubie);
}
// Both teachers make up the key and the table has no UPDATE text, so one bind list serves INSERT
// and DELETE. A pair is matched as given, teacher1 then teacher2, not reversed.
template <Kind K, class S>
void Bind(S& s, const jgTeacherResKejieHuchi& r) {
    BindAll(s, r.teacher1, r.teacher2);
}
// The INSERT text puts Timeslice after ds and lock before type, unlike the record's field list,
// and this branch follows the text. UPDATE binds the same ten non-key values in that order, with
// id last.
template <Kind K, class S>
void Bind(S& s, const jgCourseAll& r) {
    if constexpr (K == Kind::Insert)
        BindAll(s, r.id, r.banji, r.subject, r.teacher, r.hebanid, r.DanshuangID, r.JiaoshiBanji, r.ds, r.ts, r.lock,
                r.type);
    else if constexpr (K == Kind::Delete) BindAll(s, r.id);
    else
        BindAll(s, r.banji, r.subject, r.teacher, r.hebanid, r.DanshuangID, r.JiaoshiBanji, r.ds, r.ts, r.lock, r.type,
                r.id);
}
// Daike rows go through BindRow with a RowWhere, which defaults to a value-initialized one. key
// ties qTeacher and ts by reference. The UPDATE value list leaves out qTeacher, ts and riqi, and
// DELETE passes the key alone.
template <Kind K, class S>
void Bind(S& s, const jgDaike& r, RowWhere where = {}) {
    const auto key = std::tie(r.qTeacher, r.ts);
    if constexpr (K == Kind::Insert)
        BindRow<K>(s, r, where, key, r.qTeacher, r.DTeacher, r.banji, r.subject, r.xingzhi, r.yuanyin, r.beizhu,
                   r.riqi, r.ts, r.banjiNum, r.zhouci);
    else if constexpr (K == Kind::Delete) BindRow<K>(s, r, where, key);
    else
        BindRow<K>(s, r, where, key, r.DTeacher, r.banji, r.subject, r.xingzhi, r.yuanyin, r.beizhu, r.banjiNum,
                   r.zhouci);
}
// The key is banji and ts. The UPDATE value list holds only yuanyin and beizhu, so riqi and the
// key fields are not in it.
template <Kind K, class S>
void Bind(S& s, const jgFangjia& r, RowWhere where = {}) {
    const auto key = std::tie(r.banji, r.ts);
    if constexpr (K == Kind::Insert) BindRow<K>(s, r, where, key, r.banji, r.yuanyin, r.beizhu, r.riqi, r.ts);
    else if constexpr (K == Kind::Delete) BindRow<K>(s, r, where, key);
    else BindRow<K>(s, r, where, key, r.yuanyin, r.beizhu);
}
// Keyed by wubie and xuhao, bound in that order by DELETE and last by UPDATE. The INSERT puts
// xuhao second, though the field list has it last.
template <Kind K, class S>
void Bind(S& s, const jgZuoxiShijian& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.wubie, r.xuhao, r.xiangmu, r.dt_start, r.dt_end);
    else if constexpr (K == Kind::Delete) BindAll(s, r.wubie, r.xuhao);
    else BindAll(s, r.xiangmu, r.dt_start, r.dt_end, r.wubie, r.xuhao);
}
template <Kind K, class S>
void Bind(S& s, const jgChangciInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.name, r.riqi, r.sdt, r.edt);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.name, r.riqi, r.sdt, r.edt, r.ID);
}
// The INSERT and UPDATE put subject before sdt and edt, while the field list has it last. The
// binds follow the texts.
template <Kind K, class S>
void Bind(S& s, const jgXiangmuInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.name, r.changci, r.subject, r.sdt, r.edt);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.name, r.changci, r.subject, r.sdt, r.edt, r.ID);
}
template <Kind K, class S>
void Bind(S& s, const jgKaochangInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.name, r.renshu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.name, r.renshu, r.ID);
}
// Keyed by changci and kaochang, while xiangmu is an ordinary value updated together with
// teacher_num.
template <Kind K, class S>
void Bind(S& s, const jgXiangmu_Kaochang& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.changci, r.xiangmu, r.kaochang, r.teacher_num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.changci, r.kaochang);
    else BindAll(s, r.xiangmu, r.teacher_num, r.changci, r.kaochang);
}
// Both columns form the key and there is no UPDATE text, so every kind binds xiangmu then teacher.
template <Kind K, class S>
void Bind(S& s, const jgXiangmu_Teacher& r) {
    BindAll(s, r.xiangmu, r.teacher);
}
// Keyed by kaochang and banji, and only renshu is updatable.
template <Kind K, class S>
void Bind(S& s, const jgKaochang_Banji& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.kaochang, r.banji, r.renshu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.kaochang, r.banji);
    else BindAll(s, r.renshu, r.kaochang, r.banji);
}
// Keyed by changci and teacher. The UPDATE rewrites xiangmu and kaochang for that pair.
template <Kind K, class S>
void Bind(S& s, const jgKaochang_Teacher& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.changci, r.xiangmu, r.kaochang, r.teacher);
    else if constexpr (K == Kind::Delete) BindAll(s, r.changci, r.teacher);
    else BindAll(s, r.xiangmu, r.kaochang, r.changci, r.teacher);
}
// Keyed by teacher alone, and UPDATE writes both counts.
template <Kind K, class S>
void Bind(S& s, const jgTeacherJiankaoCishu& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.zuiduo_num, r.zhishao_num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher);
    else BindAll(s, r.zuiduo_num, r.zhishao_num, r.teacher);
}

}  // namespace course_save
