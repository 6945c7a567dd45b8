// Saving into the open file and copying a timetable document.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "document/course_doc.h"
#include "document/course_row_sql.h"
#include "document/course_rows.h"
#include "document/course_save_row_check.h"
#include "document/course_save_statements.h"
#include "document/file_signature.h"
#include "document/values.h"
#include "platform/db_commit.h"
#include "platform/file_replace.h"
#include "platform/format.h"

namespace {

using namespace course_save;

// ---- statement texts -------------------------------------------------------------
// Fixed texts, one set per table; every value is a bound parameter.

struct TableSql {
    const char* insert;
    const char* del;
    const char* update;  // nullptr: the table's pending updates write nothing
};

constexpr const char* kSchoolSelect = "SELECT * FROM SchoolInfo";
constexpr const char* kSchoolInsert =
    "INSERT INTO SchoolInfo(Schoolname,SchoolJiancheng,Coursename,KaixueRiqi,zaodunum,mornum,aftnum,evenum,"
    "WeekDayNum) VALUES(?,?,?,?,?,?,?,?,?)";
// No WHERE: every row of the table takes the values.
constexpr const char* kSchoolUpdate =
    "UPDATE SchoolInfo SET SchoolName=?,SchoolJiancheng=?,CourseName=?,KaixueRiqi=?,zaodunum=?,mornum=?,aftnum=?,"
    "evenum=?,WeekdayNum=?";

// The delete statements of the member rows take the head row's id.
constexpr const char* kHebankeBDeleteById = "DELETE FROM HebankeB WHERE id=?";
constexpr const char* kDanshuangkeTDeleteById = "DELETE FROM DanshuangkeT WHERE id=?";

constexpr TableSql kSql[kCourseTableCount] = {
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

template <Kind K>
void Bind(DbStatement& s, const jgXingqiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.quancheng, r.jiancheng, r.tian, r.xuhao);
    else if constexpr (K == Kind::Delete) BindAll(s, r.tian);
    else BindAll(s, r.quancheng, r.jiancheng, r.tian, r.xuhao, r.tian);
}
template <Kind K>
void Bind(DbStatement& s, const Timeslice& r) {
    BindAll(s, r);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.type);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.type, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgGradeInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.banjinum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.banjinum, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgBanjiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.banzhuren, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.banzhuren, r.num, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgJiaoshiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.num, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgJiaoshiBanjiInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.num, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng, r.jiaoyanzu, r.phone);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.jiaoyanzu, r.phone, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgJiaoyanInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgQingjiaXingzhi& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.quancheng, r.jiancheng);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.quancheng, r.jiancheng, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgGradeXuanke& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.jiaoshi, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject);
    else BindAll(s, r.jiaoshi, r.num, r.grade, r.subject);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherXuanke& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.subject, r.banji, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.subject, r.banji);
    else BindAll(s, r.num, r.teacher, r.subject, r.banji);
}
template <Kind K>
void Bind(DbStatement& s, const jgHebankeT& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.teacher, r.subject, r.jiaoshi, r.num, r.banjishu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.id);
    else BindAll(s, r.banjishu, r.num, r.teacher, r.subject, r.jiaoshi, r.id);
}
template <Kind K>
void Bind(DbStatement& s, const jgHebankeB& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.banji);
    else BindAll(s, r.id);
}
template <Kind K>
void Bind(DbStatement& s, const jgDanshuangKeB& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.banji, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.id);
    else BindAll(s, r.num, r.banji, r.id);
}
template <Kind K>
void Bind(DbStatement& s, const jgDanshuangKeT& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.id, r.teacher, r.subject, r.ds);
    else BindAll(s, r.id);
}
template <Kind K>
void Bind(DbStatement& s, const jgBanzhuren& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.banji, r.teacher);
    else if constexpr (K == Kind::Delete) BindAll(s, r.banji);
    else BindAll(s, r.teacher, r.banji);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectResKepai& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.ts, r.tag);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.ts);
    else BindAll(s, r.tag, r.grade, r.subject, r.ts);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectResDayNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.Xingqi, r.mornum, r.aftnum, r.evenum, r.daynum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.Xingqi);
    else BindAll(s, r.mornum, r.aftnum, r.evenum, r.daynum, r.grade, r.subject, r.Xingqi);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectResWeekKejieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.ts, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.ts);
    else BindAll(s, r.num, r.grade, r.subject, r.ts);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectResWeekWubieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.Wubie, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.Wubie);
    else BindAll(s, r.num, r.grade, r.subject, r.Wubie);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectResQuanxiao& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.subject, r.tongshinum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.subject);
    else BindAll(s, r.tongshinum, r.subject);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectLiantang& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.grade, r.subject, r.cishu, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.grade, r.subject, r.num);
    else BindAll(s, r.cishu, r.grade, r.subject, r.num);
}
template <Kind K>
void Bind(DbStatement& s, const jgSubjectResDayHuchi& r) {
    BindAll(s, r.grade, r.subject1, r.subject2);
}
template <Kind K>
void Bind(DbStatement& s, const jgZhengkeZaodu& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.zhengke, r.zaodu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.zhengke);
    else BindAll(s, r.zaodu, r.zhengke);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherResKepai& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.ts, r.tag);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.ts);
    else BindAll(s, r.tag, r.teacher, r.ts);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherResDayNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.Xingqi, r.mornum, r.aftnum, r.evenum, r.daynum);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.Xingqi);
    else BindAll(s, r.mornum, r.aftnum, r.evenum, r.daynum, r.teacher, r.Xingqi);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherResWeekKejieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.ts, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.ts);
    else BindAll(s, r.num, r.teacher, r.ts);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherResWeekWubieNum& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.Wubie, r.num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher, r.Wubie);
    else BindAll(s, r.num, r.teacher, r.Wubie);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherResKejieHuchi& r) {
    BindAll(s, r.teacher1, r.teacher2);
}
template <Kind K>
void Bind(DbStatement& s, const jgCourseAll& r) {
    if constexpr (K == Kind::Insert)
        BindAll(s, r.id, r.banji, r.subject, r.teacher, r.hebanid, r.DanshuangID, r.JiaoshiBanji, r.ds, r.ts, r.lock,
                r.type);
    else if constexpr (K == Kind::Delete) BindAll(s, r.id);
    else
        BindAll(s, r.banji, r.subject, r.teacher, r.hebanid, r.DanshuangID, r.JiaoshiBanji, r.ds, r.ts, r.lock, r.type,
                r.id);
}
template <Kind K>
void Bind(DbStatement& s, const jgDaike& r, RowWhere where = {}) {
    const auto key = std::tie(r.qTeacher, r.ts);
    if constexpr (K == Kind::Insert)
        BindRow<K>(s, r, where, key, r.qTeacher, r.DTeacher, r.banji, r.subject, r.xingzhi, r.yuanyin, r.beizhu,
                   r.riqi, r.ts, r.banjiNum, r.zhouci);
    else if constexpr (K == Kind::Delete) BindRow<K>(s, r, where, key);
    else
        BindRow<K>(s, r, where, key, r.DTeacher, r.banji, r.subject, r.xingzhi, r.yuanyin, r.beizhu, r.banjiNum,
                   r.zhouci);
}
template <Kind K>
void Bind(DbStatement& s, const jgFangjia& r, RowWhere where = {}) {
    const auto key = std::tie(r.banji, r.ts);
    if constexpr (K == Kind::Insert) BindRow<K>(s, r, where, key, r.banji, r.yuanyin, r.beizhu, r.riqi, r.ts);
    else if constexpr (K == Kind::Delete) BindRow<K>(s, r, where, key);
    else BindRow<K>(s, r, where, key, r.yuanyin, r.beizhu);
}
template <Kind K>
void Bind(DbStatement& s, const jgZuoxiShijian& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.wubie, r.xuhao, r.xiangmu, r.dt_start, r.dt_end);
    else if constexpr (K == Kind::Delete) BindAll(s, r.wubie, r.xuhao);
    else BindAll(s, r.xiangmu, r.dt_start, r.dt_end, r.wubie, r.xuhao);
}
template <Kind K>
void Bind(DbStatement& s, const jgChangciInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.name, r.riqi, r.sdt, r.edt);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.name, r.riqi, r.sdt, r.edt, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgXiangmuInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.name, r.changci, r.subject, r.sdt, r.edt);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.name, r.changci, r.subject, r.sdt, r.edt, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgKaochangInfo& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.ID, r.name, r.renshu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.ID);
    else BindAll(s, r.name, r.renshu, r.ID);
}
template <Kind K>
void Bind(DbStatement& s, const jgXiangmu_Kaochang& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.changci, r.xiangmu, r.kaochang, r.teacher_num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.changci, r.kaochang);
    else BindAll(s, r.xiangmu, r.teacher_num, r.changci, r.kaochang);
}
template <Kind K>
void Bind(DbStatement& s, const jgXiangmu_Teacher& r) {
    BindAll(s, r.xiangmu, r.teacher);
}
template <Kind K>
void Bind(DbStatement& s, const jgKaochang_Banji& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.kaochang, r.banji, r.renshu);
    else if constexpr (K == Kind::Delete) BindAll(s, r.kaochang, r.banji);
    else BindAll(s, r.renshu, r.kaochang, r.banji);
}
template <Kind K>
void Bind(DbStatement& s, const jgKaochang_Teacher& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.changci, r.xiangmu, r.kaochang, r.teacher);
    else if constexpr (K == Kind::Delete) BindAll(s, r.changci, r.teacher);
    else BindAll(s, r.xiangmu, r.kaochang, r.changci, r.teacher);
}
template <Kind K>
void Bind(DbStatement& s, const jgTeacherJiankaoCishu& r) {
    if constexpr (K == Kind::Insert) BindAll(s, r.teacher, r.zuiduo_num, r.zhishao_num);
    else if constexpr (K == Kind::Delete) BindAll(s, r.teacher);
    else BindAll(s, r.zuiduo_num, r.zhishao_num, r.teacher);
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

// A group of combined lessons: a head deleted takes the member rows of its id with it, a head
// changed puts new member rows in place of its old ones. Each DELETE and UPDATE is to meet
// every row of the head's id that the stored copy holds (else RowsMissed).
template <class Index>
void WriteCombinedLessons(SaveWriter& w, const TableBlocks<Index>& g, const TableSql& head, const TableSql& member,
                          const char* deleteMembers) {
    using R = CombinedRows<Index>;
    for (int i = 0; i < R::Heads(g.inserts); ++i) w.Run<Kind::Insert>(head.insert, R::Head(g.inserts, i));
    for (int i = 0; i < R::Members(g.inserts); ++i) w.Run<Kind::Insert>(member.insert, R::Member(g.inserts, i));
    RowsMeant<std::string> heads, members;
    for (const Index* pending : {&g.deletes, &g.updates}) {
        for (int i = 0; i < R::Heads(*pending); ++i) {
            heads.Want(R::Head(*pending, i).id);
            members.Want(R::Head(*pending, i).id);
        }
    }
    for (int i = 0; i < R::Heads(g.stored); ++i) heads.Count(R::Head(g.stored, i).id);
    for (int i = 0; i < R::Members(g.stored); ++i) members.Count(R::Member(g.stored, i).id);
    for (int i = 0; i < R::Heads(g.deletes); ++i) {
        const auto row = R::Head(g.deletes, i);
        w.Meet<Kind::Delete>(heads, row.id, head.del, row);
        w.Meet<Kind::Delete>(members, row.id, deleteMembers, R::MembersOf(row.id));
    }
    for (int i = 0; i < R::Heads(g.updates); ++i) {
        const auto row = R::Head(g.updates, i);
        w.Meet<Kind::Update>(heads, row.id, head.update, row);
        w.Meet<Kind::Delete>(members, row.id, deleteMembers, R::MembersOf(row.id));
    }
    for (int i = 0; i < R::Members(g.updates); ++i) w.Run<Kind::Insert>(member.insert, R::Member(g.updates, i));
}

template <CourseTable T>
void WriteTable(SaveWriter& w, const CourseDocData& d) {
    const TableSql& sql = kSql[T];
    if constexpr (T == kHebankeB || T == kDanshuangkeT) {
        // written with the other table of the pair
    } else if constexpr (T == kHebankeT) {
        WriteCombinedLessons(w, d.Hebanke, sql, kSql[kHebankeB], kHebankeBDeleteById);
    } else if constexpr (T == kDanshuangkeB) {
        // The head table is written before the week rows.
        WriteCombinedLessons(w, d.Danshuangke, sql, kSql[kDanshuangkeT], kDanshuangkeTDeleteById);
    } else if constexpr (T == kDaike || T == kFangjia) {
        const auto& g = CourseGroup<T>(d);
        const RowSql& rows = w.Rows(T == kDaike ? kDaikeRows : kFangjiaRows);
        RowKeyValues& keys = w.Keys(T);
        const RowWhere numbered{rows.by == RowNaming::By::RowId};
        std::vector<CellValue> given;
        ForEachRow(g.inserts, [&](const auto& r) {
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
        RowPass<Kind::Delete>(rows, g.deletes, T, keys, RowRunner<Kind::Delete>(w), elsewhere);
        RowPass<Kind::Update>(rows, g.updates, T, keys, RowRunner<Kind::Update>(w), elsewhere);
    } else {
        const auto& g = CourseGroup<T>(d);
        if constexpr (T == kTimesliceInfo || T == kBanzhuren_guding_timeslice) {
            w.CheckedPass<Kind::Delete>(sql.del, g.deletes, g.stored);
            w.Pass<Kind::Insert>(sql.insert, g.inserts);
        } else {
            w.Pass<Kind::Insert>(sql.insert, g.inserts);
            w.CheckedPass<Kind::Delete>(sql.del, g.deletes, g.stored);
            if (sql.update) w.CheckedPass<Kind::Update>(sql.update, g.updates, g.stored);
        }
    }
}

template <std::size_t... I>
void WriteTables(SaveWriter& w, const CourseDocData& d, std::index_sequence<I...>) {
    (WriteTable<static_cast<CourseTable>(I + 1)>(w, d), ...);
}

// Whether a pending list holds no row (of either kind, for the combined lessons).
template <class Table>
bool NoPendingRows(const Table& t) {
    if constexpr (std::is_same_v<Table, TimesliceList>) return t.empty();
    else if constexpr (requires { t.GetTCount(); }) return t.GetTCount() == 0 && t.GetBCount() == 0;
    else return t.GetCount() == 0;
}

// Adds the name of table T where the save finds rows of it by key: a DELETE, or an UPDATE
// that writes (the combined lessons' members and the substitute and holiday records have
// theirs outside kSql), is pending.
template <CourseTable T>
void AddSearchedTable(std::vector<std::string_view>& names, const CourseDocData& d) {
    const auto& g = CourseGroup<T>(d);
    bool searched = !NoPendingRows(g.deletes);
    if constexpr (requires { g.updates; }) {
        constexpr bool written =
            kSql[T].update != nullptr || T == kHebankeB || T == kDanshuangkeT || T == kDaike || T == kFangjia;
        searched = searched || (written && !NoPendingRows(g.updates));
    }
    if (searched) names.push_back(CourseTableDef(T).name);
}

template <std::size_t... I>
void AddSearchedTables(std::vector<std::string_view>& names, const CourseDocData& d, std::index_sequence<I...>) {
    (AddSearchedTable<static_cast<CourseTable>(I + 1)>(names, d), ...);
}

// Whether the save writes a row of table T: a pending insert or delete, or a pending update
// of a table whose updates are written.
template <CourseTable T>
bool WritesRowsOf(const CourseDocData& d) {
    const auto& g = CourseGroup<T>(d);
    if (!NoPendingRows(g.inserts) || !NoPendingRows(g.deletes)) return true;
    if constexpr (requires { g.updates; }) {
        constexpr bool written =
            kSql[T].update != nullptr || T == kHebankeB || T == kDanshuangkeT || T == kDaike || T == kFangjia;
        return written && !NoPendingRows(g.updates);
    }
    return false;
}

template <std::size_t... I>
bool WritesRows(const CourseDocData& d, std::index_sequence<I...>) {
    return (WritesRowsOf<static_cast<CourseTable>(I + 1)>(d) || ...);
}

// SQLite's full check of each table whose rows the save finds by key, and of its indexes.
// SQLite trusts a key index: an entry that names another row, or one too many, has a DELETE
// or UPDATE change a row not meant, meeting as many rows as meant all the same.
std::vector<std::string> SearchedTableFindings(Db& db, const CourseDocData& d) {
    std::vector<std::string_view> names;
    AddSearchedTables(names, d, std::make_index_sequence<kCourseTableCount - 1>{});
    std::vector<std::string> findings;
    for (std::string_view name : names) {
        std::vector<std::string> found = CheckFindings(db, DbCheck::Integrity, name);
        findings.insert(findings.end(), found.begin(), found.end());
    }
    return findings;
}

// The stored blocks and school structure made equal to the working ones, with empty
// pending lists; the pending updates of the head-teacher slots are carried over.
template <CourseTable T>
void CopySaved(CourseDocData& next, const CourseDocData& d) {
    if constexpr (T != kHebankeB && T != kDanshuangkeT) {
        auto& n = CourseGroup<T>(next);
        const auto& g = CourseGroup<T>(d);
        n.stored = g.working;
        n.working = g.working;
        if constexpr (T == kBanzhuren_guding_timeslice) n.updates = g.updates;
    }
}

template <std::size_t... I>
void CopyAllSaved(CourseDocData& next, const CourseDocData& d, std::index_sequence<I...>) {
    (CopySaved<static_cast<CourseTable>(I + 1)>(next, d), ...);
}

// The key indexes the file lacks, the school row, then every table's passes over its
// pending lists.
void WriteChanges(Db& db, const CourseDocData& d, StoredRowKeys& keys) {
    AddMissingKeyIndexes(db, CourseTables());
    SaveWriter w(db, keys);
    const jgSchoolInfo& s = d.workingSchool.info;
    DbStatement& select = w.Statement(kSchoolSelect);
    const bool hasRow = select.Step();
    select.Reset();  // no read lock kept for the rest of the save
    DbStatement& school = w.Statement(hasRow ? kSchoolUpdate : kSchoolInsert);
    BindAll(school, s.SchoolName, s.SchoolJiancheng, s.CourseName, s.KaixueRiqi, s.zaodunum, s.mornum, s.aftnum,
            s.evenum, s.WeekDayNum);
    school.Run();
    school.Reset();
    WriteTables(w, d, std::make_index_sequence<kCourseTableCount - 1>{});
}

// A whole save is the pending save of a document whose every working row is a pending
// insert, into a file without rows.
template <CourseTable T>
void CopyAsInserts(CourseDocData& whole, const CourseDocData& d) {
    if constexpr (T != kHebankeB && T != kDanshuangkeT) CourseGroup<T>(whole).inserts = CourseGroup<T>(d).working;
}

template <std::size_t... I>
void CopyAllAsInserts(CourseDocData& whole, const CourseDocData& d, std::index_sequence<I...>) {
    (CopyAsInserts<static_cast<CourseTable>(I + 1)>(whole, d), ...);
}

}  // namespace

namespace course_save {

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

void WriteWholeTimetable(Db& db, const CourseDocData& d, StoredRowKeys& keys) {
    for (const TableDef& t : CourseTables()) db.Exec("DELETE FROM " + QuoteIdentifier(t.name));
    CourseDocData whole;
    whole.workingSchool.info = d.workingSchool.info;
    CopyAllAsInserts(whole, d, std::make_index_sequence<kCourseTableCount - 1>{});
    WriteChanges(db, whole, keys);
}

}  // namespace course_save

namespace {

// Tests only: runs between the save's first look at the file and its write lock.
std::function<void()>& BeforeSaveLockHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void CCourseDoc::SetBeforeSaveLockForTesting(std::function<void()> hook) { BeforeSaveLockHook() = std::move(hook); }

void CCourseDoc::CommitSavedChanges(StoredRowKeys keys) {
    CourseDocData next;
    next.rowKeys = std::move(keys);
    next.schoolRowStored = true;
    next.storedSchool = data_.workingSchool;
    next.workingSchool = data_.workingSchool;
    CopyAllSaved(next, data_, std::make_index_sequence<kCourseTableCount - 1>{});
    std::swap(data_, next);
    changed_ = 0;
}

bool CCourseDoc::HasChangesToWrite() const {
    return !data_.schoolRowStored || !(data_.workingSchool.info == data_.storedSchool.info) ||
           WritesRows(data_, std::make_index_sequence<kCourseTableCount - 1>{});
}

int CCourseDoc::SaveCourseFile() {
    CCourseDoc& doc = g_pCourseDoc ? *g_pCourseDoc : *this;
    doc.saveDeclined_ = false;
    if (doc.filePath_.empty()) return 0;
    SaveOutcome outcome = SaveOutcome::Failed;
    std::string said;
    OpenFileProblem problem;
    const bool toWrite = doc.HasChangesToWrite();
    {
        // Not over the questions of the whole save below.
        const WaitCursorGuard wait(doc.host());
        // Before the first byte is written, the header swap included.
        problem = doc.JudgeOpenFile();
        if (toWrite && !problem.busy && problem.text.empty()) outcome = doc.SavePendingChanges(said);
    }
    // Said already: the user tries again.
    if (problem.busy) {
        doc.saveDeclined_ = true;
        return 0;
    }
    if (problem.savedElsewhere) {
        if (toWrite) return doc.SaveWholeToNewFile(problem.text, true);
        // The file holds the timetable as the other copy saved it; nothing here is lost.
        doc.host().MessageBox(kSavedElsewhereNothingToSaveText, "提示", MsgButtons::Ok, MsgIcon::Information,
                              MsgOwner::MainWindow);
        doc.CommitSavedChanges(doc.data_.rowKeys);
        return 1;
    }
    if (!problem.text.empty()) return doc.SaveWholeToNewFile(problem.text);
    // Nothing to write: the file stays byte for byte, and the document is saved.
    if (!toWrite) {
        doc.CommitSavedChanges(doc.data_.rowKeys);
        return 1;
    }
    const auto withSqlite = [&said](std::string_view why, std::string_view what) {
        // A failed header swap has no words of SQLite's.
        return said.empty() ? std::string(why) : std::string(why) + "\r\n" + std::string(what) + said;
    };
    switch (outcome) {
    case SaveOutcome::Saved: return 1;
    case SaveOutcome::SavedUnsigned:
        doc.host().MessageBox("课程表已保存.\r\n但没能把本程序的标记写回文件开头(错误代码:" + said +
                                  "),文件开头可能仍是SQLite数据库的标记;本程序照常打开这个文件,下次保存时再写回标记.",
                              "提示", MsgButtons::Ok, MsgIcon::Information, MsgOwner::MainWindow);
        return 1;
    case SaveOutcome::Failed: return 0;
    case SaveOutcome::FileChanged: return doc.SaveWholeToNewFile(kCourseFileChangedText);
    case SaveOutcome::ReadOnly: return doc.SaveWholeToNewFile(kReadOnlyFileText);
    case SaveOutcome::NoWritePermission: return doc.SaveWholeToNewFile(NoWritePermissionText(said));
    case SaveOutcome::FolderReadOnly: return doc.SaveWholeToNewFile(kCourseFolderReadOnlyText);
    case SaveOutcome::Damaged: return doc.SaveWholeToNewFile(withSqlite(kCourseFileDamagedText, kSqliteSaidText));
    case SaveOutcome::DiskError: return doc.SaveWholeToNewFile(withSqlite(kCourseFileDiskErrorText, kSqliteSaidText));
    case SaveOutcome::CheckFault:
        return doc.SaveWholeToNewFile(withSqlite(kCourseFileCheckFaultText, kSqliteFoundText));
    case SaveOutcome::DiskFull: return doc.SaveWholeToNewFile(withSqlite(kCourseFileDiskFullText, kSqliteSaidText));
    case SaveOutcome::RowsMissed: return doc.SaveWholeToNewFile(kCourseFileRowsMissedText);
    case SaveOutcome::DaikeRowsNotNamed: return doc.SaveWholeToNewFile(kDaikeRowsNotNamedText);
    case SaveOutcome::FangjiaRowsNotNamed: return doc.SaveWholeToNewFile(kFangjiaRowsNotNamedText);
    }
    return 0;
}

OpenFileProblem CCourseDoc::JudgeOpenFile() {
    const std::filesystem::path file(filePath_);
    // Held while the file is judged, let go before the save's own connection takes it.
    bool busy = false;
    const UniqueFd lock = LockForConnection(file, host(), busy);
    if (busy) return {.busy = true};
    const auto problem = [](std::string_view text) { return OpenFileProblem{.text = std::string(text)}; };
    if (HoldsUnfinishedSave(file)) {
        // Left so by this document's own save, which the disk failed: no save cut short.
        const bool ownSave = saveLeftJournal_ && JudgeFileSince(file, fileFingerprint_) == FileSince::Unchanged;
        return problem(ownSave ? kCourseFileSaveFailedOnDiskText : kCourseFileUnfinishedSaveText);
    }
    std::optional<FileFingerprint> asLeft;
    switch (JudgeFileSince(file, fileFingerprint_, &asLeft)) {
    case FileSince::Unchanged:
        // Commits since that changed no row (an empty save of an earlier release, a colleague's
        // open that gave the identity): the next write expects the file's counter now.
        if (asLeft) fileFingerprint_ = asLeft;
        return {};
    case FileSince::Gone: return problem(kCourseFileGoneText);
    case FileSince::Unreadable: return problem(kCourseFileDiskErrorText);
    case FileSince::Garbled: return problem(kCourseFileDamagedText);
    case FileSince::SavedElsewhere:
        return OpenFileProblem{.savedElsewhere = true, .text = std::string(kCourseFileSavedElsewhereText)};
    case FileSince::Changed: break;
    }
    return problem(kCourseFileChangedText);
}

CCourseDoc::SaveOutcome CCourseDoc::SavePendingChanges(std::string& said) {
    const std::filesystem::path file(filePath_);
    // A failure that tells the file went bad since this document read it whole.
    const auto wentBad = [&said](const DbError& e) -> std::optional<SaveOutcome> {
        const FileDamage damage = FileDamageOf(e);
        if (damage == FileDamage::None) return std::nullopt;
        said = e.description;
        return damage == FileDamage::Damaged ? SaveOutcome::Damaged : SaveOutcome::DiskError;
    };
    Host& h = host();
    SignedFileConnection c(file, h);
    if (!c.HeaderRestored()) {
        if (c.Problem() == CourseFileProblem::ReadOnly) return SaveOutcome::ReadOnly;
        if (c.Problem() == CourseFileProblem::NoWritePermission) {
            said = OwnerWhoseFileThisUserMayNotWrite(file).value_or("");
            return SaveOutcome::NoWritePermission;
        }
        // The plain SQLite header a connection cut short left, on a file SQLite can no longer
        // read: not another program's database.
        if (c.ForeignError())
            if (const std::optional<SaveOutcome> bad = wentBad(*c.ForeignError())) return *bad;
        if (const int err = c.HeaderWriteError()) {
            // This document's own write, whether or not it reached the disk.
            RememberFile();
            if (err == ENOSPC || err == EDQUOT) return SaveOutcome::DiskFull;
            if (err == EROFS || err == EACCES || err == EPERM) return SaveOutcome::ReadOnly;
            return SaveOutcome::DiskError;
        }
        return SaveOutcome::Failed;
    }
    bool committed = false;
    bool replaced = false;
    bool readOnly = false;
    bool missed = false;
    std::optional<SaveOutcome> bad;
    std::vector<std::string> findings;
    std::optional<CourseTable> unnamed;
    StoredRowKeys keys = data_.rowKeys;
    try {
        Db& db = c.Connect();
        readOnly = db.IsReadOnly();
        if (!readOnly) {
            try {
                sqlite3_busy_timeout(db.Handle(), 2000);
                course_save::HoldWholeTransaction(db);
                if (BeforeSaveLockHook()) BeforeSaveLockHook()();
                // Once more under the write lock: a file put in place since the check above.
                const std::optional<std::uint32_t> counter =
                    fileFingerprint_ ? BeginFileWrite(db, FileIdentity::Keep, fileFingerprint_->changeCounter)
                                     : std::nullopt;
                if (!counter) {
                    replaced = true;
                } else {
                    // Before the first write: every index the statements search names the
                    // rows of its table, each once.
                    findings = SearchedTableFindings(db, data_);
                    if (findings.empty()) {
                        try {
                            WriteChanges(db, data_, keys);
                            // The whole file as it would be committed, the pages the save does
                            // not write included: a page gone bad since the open must not be
                            // sealed into the file with the user's work reported saved.
                            findings = FindingsThatLoseRecords(CheckFindings(db, DbCheck::Quick));
                        } catch (const course_save::RowsMissed&) {
                            missed = true;
                        }
                    }
                    if (findings.empty() && !missed) {
                        CommitWrite(db, *counter);
                        committed = true;
                    } else {
                        course_save::RollbackQuietly(db);
                    }
                }
            } catch (...) {
                course_save::RollbackQuietly(db);
                throw;
            }
        }
    } catch (const DbError& e) {
        // A damaged page of the file or a failing disk, met at the connection or by a
        // statement: the document still holds every row, for a whole save elsewhere.
        bad = wentBad(e);
        if (!bad && e.PrimaryCode() == SQLITE_FULL) {
            said = e.description;
            bad = SaveOutcome::DiskFull;
        }
        // SQLite could not make the save's journal beside a file this user may write.
        if (!bad && (e.PrimaryCode() == SQLITE_READONLY || e.PrimaryCode() == SQLITE_CANTOPEN) &&
            ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) == 0 && JournalFolderReadOnly(file))
            bad = SaveOutcome::FolderReadOnly;
        if (!bad) ShowDbError(e, h);
    } catch (const course_save::RowsNotNamed& e) {
        unnamed = e.table;
    }
    bool closed = true;
    if (committed) {
        // The rows are in the file: the document follows whatever the close does.
        CommitSavedChanges(std::move(keys));
        try {
            c.Disconnect();
        } catch (const DbError& e) {
            ShowDbError(e, h);
            closed = false;
        }
    }
    // Once the rows are in the file, a signature that cannot be written back loses nothing:
    // the file opens with SQLite's header too. A save that wrote nothing says why itself.
    const int signError = c.SignSilently();
    const int unsignedSave = committed && closed && signError > 0 ? signError : 0;
    const bool signedOk = signError == 0 || unsignedSave != 0;
    if (replaced) return SaveOutcome::FileChanged;
    // The header swaps at least were this document's own writes.
    RememberFile(signError == kUnsignedBesideJournal);
    if (readOnly) return SaveOutcome::ReadOnly;
    if (unnamed) return *unnamed == kDaike ? SaveOutcome::DaikeRowsNotNamed : SaveOutcome::FangjiaRowsNotNamed;
    if (bad) return *bad;
    if (!findings.empty()) {
        said = FindingsText(findings);
        return SaveOutcome::CheckFault;
    }
    if (missed) return SaveOutcome::RowsMissed;
    if (!committed || !closed || !signedOk) return SaveOutcome::Failed;
    // A whole save into this file may have been killed before; its part files go now.
    RemoveStalePartFiles(file);
    if (unsignedSave) {
        said = FormatInt(unsignedSave);
        return SaveOutcome::SavedUnsigned;
    }
    return SaveOutcome::Saved;
}

void CCourseDoc::CopyFrom(const CCourseDoc& source) {
    if (&source == this) return;
    const int changed = changed_;
    ClearAllTables();
    data_ = source.data_;
    changed_ = changed;
}
