// The conventions every table of this group keeps: where a row with an equal key goes,
// what an absent key does (raise, or report by result) with every array unchanged, and
// checked element access.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/daike_tables.h"
#include "model/exam_tables.h"
#include "model/hebanke_tables.h"
#include "model/subject_restriction_tables.h"
#include "model/teacher_restriction_tables.h"
#include "model/xuanke_tables.h"
#include "model/zhengke_zaodu_index.h"
#include "model/zuoxi_shijian_index.h"

namespace {

// A fixed date used as a key field; only whether two dates are equal or one day apart matters
// here.
const DateTime kDay = DateTime::FromFields(2024, 5, 6, 8, 0, 0);

// ---- whole-record texts, for comparing arrays before and after ----

std::string S(int v) { return std::to_string(v); }
// Each S overload turns one field into text. A Timeslice becomes its code and a date is written to
// the second, so two values give the same text only when those parts agree.
std::string S(const Timeslice& ts) { return std::to_string(ts.GetCode()); }
std::string S(const DateTime& d) { return d.Format("%Y%m%d%H%M%S"); }
std::string S(const std::string& s) { return s; }
// The fold expression appends each field's text followed by a comma. The comma keeps, for example,
// fields 1 and 23 apart from fields 12 and 3.
template <class... F>
std::string Join(const F&... f) {
    std::string out;
    ((out += S(f) + ","), ...);
    return out;
}

// Each Str lists the compared fields of one record type, so a change to any listed field changes
// the dump. Fields left out are not compared, and a field added to a record is covered only once
// it is listed here.
std::string Str(const jgTeacherXuanke& r) { return Join(r.teacher, r.banji, r.subject, r.num); }
std::string Str(const jgGradeXuanke& r) { return Join(r.grade, r.subject, r.num, r.jiaoshi); }
std::string Str(const jgBanzhuren& r) { return Join(r.banji, r.teacher); }
std::string Str(const jgHebankeT& r) { return Join(r.id, r.teacher, r.subject, r.num, r.banjishu, r.jiaoshi); }
std::string Str(const jgHebankeB& r) { return Join(r.id, r.banji); }
std::string Str(const jgDanshuangKeB& r) { return Join(r.id, r.banji, r.num); }
std::string Str(const jgDanshuangKeT& r) { return Join(r.id, r.teacher, r.subject, r.ds); }
std::string Str(const jgSubjectResKepai& r) { return Join(r.grade, r.subject, r.ts, r.tag); }
std::string Str(const jgSubjectResDayNum& r) {
    return Join(r.grade, r.subject, r.Xingqi, r.mornum, r.aftnum, r.evenum, r.daynum);
}
std::string Str(const jgSubjectResWeekKejieNum& r) { return Join(r.subject, r.grade, r.ts, r.num); }
std::string Str(const jgSubjectResWeekWubieNum& r) { return Join(r.grade, r.subject, r.Wubie, r.num); }
std::string Str(const jgSubjectResQuanxiao& r) { return Join(r.subject, r.tongshinum); }
std::string Str(const jgSubjectLiantang& r) { return Join(r.grade, r.subject, r.cishu, r.num); }
std::string Str(const jgSubjectResDayHuchi& r) { return Join(r.grade, r.subject1, r.subject2); }
std::string Str(const jgZhengkeZaodu& r) { return Join(r.zhengke, r.zaodu); }
std::string Str(const jgTeacherResKepai& r) { return Join(r.teacher, r.ts, r.tag); }
std::string Str(const jgTeacherResWeekKejieNum& r) { return Join(r.teacher, r.ts, r.num); }
std::string Str(const jgTeacherResDayNum& r) {
    return Join(r.teacher, r.Xingqi, r.mornum, r.aftnum, r.evenum, r.daynum);
}
std::string Str(const jgTeacherResWeekWubieNum& r) { return Join(r.teacher, r.Wubie, r.num); }
std::string Str(const jgTeacherResKejieHuchi& r) { return Join(r.teacher1, r.teacher2); }
std::string Str(const jgDaike& r) { return Join(r.qTeacher, r.DTeacher, r.ts, r.riqi, r.beizhu); }
std::string Str(const jgZuoxiShijian& r) { return Join(r.wubie, r.xuhao, r.xiangmu, r.dt_start); }
std::string Str(const jgChangciInfo& r) { return Join(r.ID, r.name, r.riqi, r.sdt); }
std::string Str(const jgXiangmuInfo& r) { return Join(r.ID, r.name, r.changci); }
std::string Str(const jgKaochangInfo& r) { return Join(r.ID, r.name, r.renshu); }
std::string Str(const jgXiangmu_Kaochang& r) { return Join(r.changci, r.xiangmu, r.kaochang, r.teacher_num); }
std::string Str(const jgTeacherJiankaoCishu& r) { return Join(r.teacher, r.zuiduo_num, r.zhishao_num); }

// Every array of a table, read through its accessors.
template <class... Get>
std::string Arrays(int n, Get... get) {
    std::string out;
    // Each getter adds a "|" and then every row read at indexes 0 to n-1. The text therefore
    // covers every array of the table, and it shows a row moved in one array even when the other
    // arrays are unchanged.
    auto one = [&](auto g) {
        out += "|";
        for (int i = 0; i < n; ++i) out += Str(g(i)) + ";";
    };
    (one(get), ...);
    return out;
}

// Each Dump overload reads every array its table exposes, using the table's count for the number
// of rows.
std::string Dump(const TeacherXuankeIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByBanji(i); },
                  [&](int i) { return t.GetAtBySubject(i); });
}
std::string Dump(const GradeXuankeIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtBySubject(i); });
}
std::string Dump(const BanzhurenIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByTeacher(i); });
}
std::string Dump(const HebankeIndex& t) {
    // HebankeIndex has two row sets, T and B, each with its own count, so each set is dumped
    // separately and the texts are joined.
    return Arrays(t.GetTCount(), [&](int i) { return t.GetTAt(i); }, [&](int i) { return t.GetTAtByTeacher(i); }) +
           Arrays(t.GetBCount(), [&](int i) { return t.GetBAt(i); }, [&](int i) { return t.GetBAtByBanji(i); });
}
std::string Dump(const DanshuangkeIndex& t) {
    return Arrays(t.GetBCount(), [&](int i) { return t.GetBAt(i); }, [&](int i) { return t.GetBAtByBanji(i); }) +
           Arrays(t.GetTCount(), [&](int i) { return t.GetTAt(i); }, [&](int i) { return t.GetTAtByTeacher(i); });
}
// Serves the tables whose arrays are read through GetAt and GetAtBySubject.
template <class T>
std::string DumpBySubject(const T& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtBySubject(i); });
}
std::string Dump(const SubjectResKepaiIndex& t) { return DumpBySubject(t); }
std::string Dump(const SubjectResDayNumIndex& t) { return DumpBySubject(t); }
std::string Dump(const SubjectResWeekWubieNumIndex& t) { return DumpBySubject(t); }
std::string Dump(const SubjectLiantangIndex& t) { return DumpBySubject(t); }
std::string Dump(const SubjectResWeekKejieNumIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByGrade(i); });
}
std::string Dump(const SubjectResDayHuchiIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtBySubject1(i); },
                  [&](int i) { return t.GetAtBySubject2(i); });
}
template <class T>
std::string DumpOne(const T& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); });
}
std::string Dump(const SubjectResQuanxiaoIndex& t) { return DumpOne(t); }
std::string Dump(const TeacherResDayNumIndex& t) { return DumpOne(t); }
std::string Dump(const TeacherResKepaiIndex& t) { return DumpOne(t); }
std::string Dump(const TeacherResWeekKejieNumIndex& t) { return DumpOne(t); }
std::string Dump(const TeacherResWeekWubieNumIndex& t) { return DumpOne(t); }
std::string Dump(const TeacherJiankaoCishuIndex& t) { return DumpOne(t); }
std::string Dump(const ZuoxiShijianIndex& t) { return DumpOne(t); }
std::string Dump(const TeacherResKejieHuchiIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByTeacher2(i); });
}
// ZhengkeZaoduIndex is read only through its two ordered getters.
std::string Dump(const ZhengkeZaoduIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAtByZhengke(i); },
                  [&](int i) { return t.GetAtByZaodu(i); });
}
std::string Dump(const DaikeIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByDTeacher(i); });
}
std::string Dump(const ChangciInfoIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByName(i); },
                  [&](int i) { return t.GetAtByDate(i); });
}
std::string Dump(const XiangmuInfoIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByName(i); },
                  [&](int i) { return t.GetAtByChangci(i); });
}
std::string Dump(const KaochangInfoIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByName(i); });
}
std::string Dump(const Xiangmu_KaochangIndex& t) {
    return Arrays(t.GetCount(), [&](int i) { return t.GetAt(i); }, [&](int i) { return t.GetAtByKaochang(i); },
                  [&](int i) { return t.GetAtByChangci(i); });
}

// Runs op on a copy of the fixture: it must raise, or give the expected report, and
// leave every array as it was.
template <class T, class Op>
void ExpectRaises(const char* what, const T& fixture, Op op) {
    // Runs on a copy, so one fixture serves several checks and each check starts from the same
    // rows. SCOPED_TRACE puts the operation's name into any failure.
    SCOPED_TRACE(what);
    T t = fixture;
    const std::string before = Dump(t);
    // EXPECT_THROW passes only for InvalidArgException; a different exception type, or no
    // exception, fails.
    EXPECT_THROW(op(t), InvalidArgException);
    EXPECT_EQ(Dump(t), before);
}

template <class T, class Op>
void ExpectReports(const char* what, const T& fixture, Op op) {
    SCOPED_TRACE(what);
    T t = fixture;
    const std::string before = Dump(t);
    EXPECT_TRUE(op(t));
    EXPECT_EQ(Dump(t), before);
}

// ---- fixtures: two or three rows each ----

jgTeacherXuanke Tx(const std::string& teacher, const std::string& banji, const std::string& subject, int num) {
    jgTeacherXuanke r;
    r.teacher = teacher;
    r.banji = banji;
    r.subject = subject;
    r.num = num;
    return r;
}

// Sets only grade and subject, so records built here differ only in the fields a test sets
// afterwards.
template <class Rec>
Rec GradeSubject(const std::string& grade, const std::string& subject) {
    Rec r;
    r.grade = grade;
    r.subject = subject;
    return r;
}

// In each block a table gets one or two rows. Then a record or key that differs from every row in
// one field goes to each call that needs an existing row.
TEST(TableConventions, AbsentKeysRaiseWithEveryArrayUnchanged) {
    TeacherXuankeIndex tx;
    tx.Insert(Tx("0001", "00101", "001", 2));
    tx.Insert(Tx("0002", "00102", "002", 3));
    // The teacher and subject match the first row, but the banji matches neither row.
    const jgTeacherXuanke absentTx = Tx("0001", "00102", "001", 1);
    ExpectRaises("TeacherXuankeIndex::Delete", tx, [&](auto& t) { t.Delete(absentTx); });
    // The same absent key: DecreaseNum raises rather than doing nothing.
    ExpectRaises("TeacherXuankeIndex::DecreaseNum", tx, [&](auto& t) { t.DecreaseNum("0001", "00102", "001", 1); });
    ExpectRaises("TeacherXuankeIndex::DecreaseRecordNum", tx, [&](auto& t) { t.DecreaseRecordNum(absentTx, 5); });

    GradeXuankeIndex gx;
    gx.Insert(GradeSubject<jgGradeXuanke>("001", "001"));
    gx.Insert(GradeSubject<jgGradeXuanke>("002", "001"));
    ExpectRaises("GradeXuankeIndex::Delete", gx, [](auto& t) { t.Delete("001", "002"); });
    // Grade 003 is in no row, so Update raises instead of inserting it.
    ExpectRaises("GradeXuankeIndex::Update", gx, [](auto& t) { t.Update(GradeSubject<jgGradeXuanke>("003", "001")); });
    // Get raises for an absent key instead of giving an empty record.
    ExpectRaises("GradeXuankeIndex::Get", gx, [](auto& t) { t.Get("001", "003"); });

    BanzhurenIndex bz;
    jgBanzhuren b;
    b.banji = "00101";
    b.teacher = "0001";
    bz.Insert(b);
    b.banji = "00102";
    // With banji changed, the record matches no row.
    ExpectRaises("BanzhurenIndex::Delete", bz, [&](auto& t) { t.Delete(b); });

    SubjectResKepaiIndex sk;
    jgSubjectResKepai k = GradeSubject<jgSubjectResKepai>("001", "001");
    k.ts.SetCode(111);
    sk.Insert(k);
    k.ts.SetCode(112);
    ExpectRaises("SubjectResKepaiIndex::Delete", sk, [&](auto& t) { t.Delete(k); });
    // The record now differs from the stored row only in ts, so Delete and Update both miss.
    ExpectRaises("SubjectResKepaiIndex::Update", sk, [&](auto& t) { t.Update(k); });

    SubjectResDayNumIndex sd;
    jgSubjectResDayNum d = GradeSubject<jgSubjectResDayNum>("001", "001");
    d.Xingqi = 1;
    sd.Insert(d);
    d.Xingqi = 2;
    // Xingqi 2 does not match the row stored with Xingqi 1.
    ExpectRaises("SubjectResDayNumIndex::Delete", sd, [&](auto& t) { t.Delete(d); });
    ExpectRaises("SubjectResDayNumIndex::Update", sd, [&](auto& t) { t.Update(d); });

    SubjectResWeekKejieNumIndex sw;
    jgSubjectResWeekKejieNum w = GradeSubject<jgSubjectResWeekKejieNum>("001", "001");
    w.ts.SetCode(11);
    sw.Insert(w);
    w.ts.SetCode(12);
    ExpectRaises("SubjectResWeekKejieNumIndex::Delete", sw, [&](auto& t) { t.Delete(w); });
    ExpectRaises("SubjectResWeekKejieNumIndex::Update", sw, [&](auto& t) { t.Update(w); });

    SubjectResWeekWubieNumIndex sb;
    jgSubjectResWeekWubieNum wb = GradeSubject<jgSubjectResWeekWubieNum>("001", "001");
    wb.Wubie = 1;
    sb.Insert(wb);
    wb.Wubie = 2;
    ExpectRaises("SubjectResWeekWubieNumIndex::Delete", sb, [&](auto& t) { t.Delete(wb); });
    ExpectRaises("SubjectResWeekWubieNumIndex::Update", sb, [&](auto& t) { t.Update(wb); });

    SubjectResQuanxiaoIndex sq;
    jgSubjectResQuanxiao q;
    q.subject = "001";
    sq.Insert(q);
    q.subject = "002";
    ExpectRaises("SubjectResQuanxiaoIndex::Delete", sq, [&](auto& t) { t.Delete(q); });
    ExpectRaises("SubjectResQuanxiaoIndex::Update", sq, [&](auto& t) { t.Update(q); });

    SubjectLiantangIndex sl;
    jgSubjectLiantang l = GradeSubject<jgSubjectLiantang>("001", "001");
    l.num = 2;
    sl.Insert(l);
    l.num = 3;
    // Delete raises when only num differs from the stored row.
    ExpectRaises("SubjectLiantangIndex::Delete", sl, [&](auto& t) { t.Delete(l); });

    SubjectResDayHuchiIndex sh;
    jgSubjectResDayHuchi h;
    h.grade = "001";
    h.subject1 = "001";
    h.subject2 = "002";
    sh.Insert(h);
    std::swap(h.subject1, h.subject2);
    // The row is stored with subject1 001 and subject2 002. Swapping them gives (002, 001), which
    // Delete must not match.
    ExpectRaises("SubjectResDayHuchiIndex::Delete (reversed pair)", sh, [&](auto& t) { t.Delete(h); });

    TeacherResDayNumIndex td;
    jgTeacherResDayNum tdr;
    tdr.teacher = "0001";
    tdr.Xingqi = 1;
    td.Insert(tdr);
    tdr.Xingqi = 2;
    // This table raises on an absent Update, but its Delete reports by result; the next test
    // checks that.
    ExpectRaises("TeacherResDayNumIndex::Update", td, [&](auto& t) { t.Update(tdr); });

    TeacherResKepaiIndex tk;
    jgTeacherResKepai tkr;
    tkr.teacher = "0001";
    tkr.ts.SetCode(101);
    tk.Insert(tkr);
    tkr.ts.SetCode(102);
    // Update raises here as well, while Delete gives false in the next test.
    ExpectRaises("TeacherResKepaiIndex::Update", tk, [&](auto& t) { t.Update(tkr); });

    TeacherResWeekKejieNumIndex tw;
    jgTeacherResWeekKejieNum twr;
    twr.teacher = "0001";
    twr.ts.SetCode(11);
    tw.Insert(twr);
    twr.teacher = "0002";
    // Here the teacher changes rather than ts.
    ExpectRaises("TeacherResWeekKejieNumIndex::Update", tw, [&](auto& t) { t.Update(twr); });

    TeacherResWeekWubieNumIndex tb;
    jgTeacherResWeekWubieNum tbr;
    tbr.teacher = "0001";
    tbr.Wubie = 1;
    tb.Insert(tbr);
    tbr.Wubie = 3;
    ExpectRaises("TeacherResWeekWubieNumIndex::Update", tb, [&](auto& t) { t.Update(tbr); });

    TeacherResKejieHuchiIndex th;
    jgTeacherResKejieHuchi pair;
    pair.teacher1 = "A";
    pair.teacher2 = "B";
    th.Insert(pair);
    std::swap(pair.teacher1, pair.teacher2);
    // (B, A) must not match the stored (A, B), as with the subject pairs.
    ExpectRaises("TeacherResKejieHuchiIndex::Delete (reversed pair)", th, [&](auto& t) { t.Delete(pair); });

    HebankeIndex hb;
    jgHebankeT ht;
    ht.id = "00001";
    ht.teacher = "0001";
    ht.num = 2;
    hb.InsertT(ht);
    jgHebankeB hm;
    hm.id = "00001";
    hm.banji = "00101";
    hb.InsertB(hm);
    // Id 00002 has neither T nor B rows, and both sets must stay as they were.
    ExpectRaises("HebankeIndex::Delete", hb, [](auto& t) { t.Delete("00002"); });
    ExpectRaises("HebankeIndex::DecreaseNum", hb, [](auto& t) { t.DecreaseNum("00002", 5); });
    ExpectRaises("HebankeIndex::GetTById", hb, [](auto& t) { t.GetTById("00002"); });

    DanshuangkeIndex ds;
    jgDanshuangKeB dh;
    dh.id = "00001";
    dh.banji = "00101";
    dh.num = 2;
    ds.InsertB(dh);
    // GetBById raises, while Delete and DecreaseNum on this table report by result.
    ExpectRaises("DanshuangkeIndex::GetBById", ds, [](auto& t) { t.GetBById("00002"); });

    TeacherJiankaoCishuIndex jc;
    jgTeacherJiankaoCishu jr;
    jr.teacher = "0001";
    jc.Insert(jr);
    ExpectRaises("TeacherJiankaoCishuIndex::Delete", jc, [](auto& t) { t.Delete("0002"); });
}

// For an absent key these calls give a result of 0, false, -1, or a default record. Calls with no
// result to check pass if they do not raise and leave every array unchanged.
TEST(TableConventions, AbsentKeysReportByResultWithEveryArrayUnchanged) {
    TeacherResDayNumIndex td;
    jgTeacherResDayNum tdr;
    tdr.teacher = "0001";
    td.Insert(tdr);
    tdr.teacher = "0002";
    // Delete must return 0 for a teacher with no row.
    ExpectReports("TeacherResDayNumIndex::Delete", td, [&](auto& t) { return t.Delete(tdr) == 0; });

    TeacherResKepaiIndex tk;
    jgTeacherResKepai tkr;
    tkr.teacher = "0001";
    tkr.ts.SetCode(101);
    tkr.tag = 4;
    tk.Insert(tkr);
    tkr.ts.SetCode(102);
    // Delete must give false for a ts with no row.
    ExpectReports("TeacherResKepaiIndex::Delete", tk, [&](auto& t) { return !t.Delete(tkr); });
    // No row matches this key. The record returned has tag 0, not the stored row's 4.
    ExpectReports("TeacherResKepaiIndex::Get", tk, [](auto& t) { return t.Get("0001", 1, 2, 0).tag == 0; });

    TeacherResWeekWubieNumIndex tb;
    jgTeacherResWeekWubieNum tbr;
    tbr.teacher = "0001";
    tb.Insert(tbr);
    tbr.Wubie = 2;
    // Wubie 2 matches no row, so Delete gives false.
    ExpectReports("TeacherResWeekWubieNumIndex::Delete", tb, [&](auto& t) { return !t.Delete(tbr); });

    DanshuangkeIndex ds;
    jgDanshuangKeB dh;
    dh.id = "00001";
    dh.banji = "00101";
    dh.num = 2;
    ds.InsertB(dh);
    jgDanshuangKeT dt;
    dt.id = "00001";
    dt.ds = 1;
    ds.InsertT(dt);
    // For an id with no rows, Delete must give 0 and DecreaseNum must give -1.
    ExpectReports("DanshuangkeIndex::Delete", ds, [](auto& t) { return t.Delete("00002") == 0; });
    ExpectReports("DanshuangkeIndex::DecreaseNum", ds, [](auto& t) { return t.DecreaseNum("00002", 1) == -1; });

    DaikeIndex dk;
    jgDaike dr;
    dr.qTeacher = "王";
    dr.DTeacher = "李";
    dr.riqi = kDay;
    dk.Insert(dr);
    dr.riqi = kDay.AddDays(1);
    // Only the date differs from the stored row. Delete has no result to check, so the lambda
    // returns true and the check rests on the arrays.
    ExpectReports("DaikeIndex::Delete", dk, [&](auto& t) {
        t.Delete(dr);
        return true;
    });

    ChangciInfoIndex cc;
    jgChangciInfo cr;
    cr.ID = "001";
    cc.Insert(cr);
    ExpectReports("ChangciInfoIndex::Delete", cc, [](auto& t) { return t.Delete("002") == 0; });
    // The record returned for an absent ID has an empty ID and an invalid sdt.
    ExpectReports("ChangciInfoIndex::GetById", cc,
                  [](auto& t) { return t.GetById("002").ID.empty() && !t.GetById("002").sdt.IsValid(); });

    XiangmuInfoIndex xi;
    jgXiangmuInfo xr;
    xr.ID = "001";
    xr.name = "语文";
    xi.Insert(xr);
    ExpectReports("XiangmuInfoIndex::Delete", xi, [](auto& t) { return t.Delete("002") == 0; });
    ExpectReports("XiangmuInfoIndex::GetById", xi, [](auto& t) { return t.GetById("002").name.empty(); });

    KaochangInfoIndex ki;
    jgKaochangInfo kr;
    kr.ID = "001";
    kr.renshu = 30;
    ki.Insert(kr);
    ExpectReports("KaochangInfoIndex::Delete", ki, [](auto& t) { return t.Delete("002") == 0; });
    ExpectReports("KaochangInfoIndex::GetById", ki, [](auto& t) { return t.GetById("002").renshu == 0; });

    Xiangmu_KaochangIndex xk;
    jgXiangmu_Kaochang xkr;
    xkr.changci = "01";
    xkr.kaochang = "101";
    xkr.xiangmu = "001";
    xk.Insert(xkr);
    // rec differs from the stored row in changci and is a local the lambda owns. Delete must leave
    // its xiangmu empty and its teacher_num at 7.
    ExpectReports("Xiangmu_KaochangIndex::Delete", xk, [](auto& t) {
        jgXiangmu_Kaochang rec;
        rec.changci = "02";
        rec.kaochang = "101";
        rec.teacher_num = 7;
        t.Delete(rec);
        return rec.xiangmu.empty() && rec.teacher_num == 7;
    });

    ZuoxiShijianIndex zx;
    jgZuoxiShijian zr;
    zr.wubie = 1;
    zx.InsertSorted(zr);
    zr.wubie = 2;
    // Remove is called with a wubie no row carries.
    ExpectReports("ZuoxiShijianIndex::Remove", zx, [&](auto& t) {
        t.Remove(zr);
        return true;
    });

    ZhengkeZaoduIndex zz;
    jgZhengkeZaodu link;
    link.zhengke = "001";
    link.zaodu = "101";
    zz.Insert(link);
    link.zhengke = "002";
    ExpectReports("ZhengkeZaoduIndex::Delete", zz, [&](auto& t) {
        t.Delete(link);
        return true;
    });
    // ZhengkeZaoduIndex gives an empty record, rather than raising, for index 1 (one past the
    // end), for index -1, and for an absent zaodu.
    ExpectReports("ZhengkeZaoduIndex::GetAtByZhengke", zz, [](auto& t) { return t.GetAtByZhengke(1).zhengke.empty(); });
    ExpectReports("ZhengkeZaoduIndex::GetAtByZaodu", zz, [](auto& t) { return t.GetAtByZaodu(-1).zaodu.empty(); });
    ExpectReports("ZhengkeZaoduIndex::GetByZaodu", zz, [](auto& t) { return t.GetByZaodu("102").zhengke.empty(); });
}

// ---- where the second of two rows with equal keys lands ----

// Inserts a then b (equal keys, different markers) and gives the marker at index 0 of the
// array read by get: b's for "before equal keys", a's for "after equal keys".
template <class T, class Rec, class Insert, class Get, class Mark>
std::string FirstAfterTwo(Rec a, Rec b, Insert insert, Get get, Mark mark) {
    // Builds a fresh table on each call, so cases never see each other's rows.
    T t;
    insert(t, a);
    insert(t, b);
    return mark(get(t));
}

// array names the case in failure output; beforeEqual records which rule that array keeps.
struct TieCase {
    const char* array;
    bool beforeEqual;
    std::function<std::string()> firstMarker;  // "1" is the row inserted first, "2" the second
};

// Pairs each array name with the getter at the same position, so both lists need the same length
// and order. The default insert calls t.Insert; tables whose insert has another name pass their
// own.
template <class T, class Rec, class Mark>
std::vector<TieCase> Cases(std::initializer_list<std::pair<const char*, bool>> arrays,
                           std::vector<std::function<Rec(const T&)>> getters, Rec a, Rec b, Mark mark,
                           std::function<void(T&, const Rec&)> insert = [](T& t, const Rec& r) { t.Insert(r); }) {
    std::vector<TieCase> out;
    std::size_t k = 0;
    for (const auto& [name, before] : arrays) {
        auto get = getters[k++];
        // [=] copies a, b, get, mark and insert now. The blocks below reuse and edit the same
        // locals for later cases, and cases already added keep their own copies.
        out.push_back({name, before, [=] { return FirstAfterTwo<T>(a, b, insert, get, mark); }});
    }
    return out;
}

// Each pair of records below is equal in the key of every array named with it and differs in a
// marker field outside those keys. The row at index 0 is "2" where the second row goes before its
// equal and "1" where it goes after.
TEST(TableConventions, EqualKeysLandByEachArraysRule) {
    std::vector<TieCase> cases;
    auto add = [&](std::vector<TieCase> more) { cases.insert(cases.end(), more.begin(), more.end()); };

    {
        // The two records differ only in num.
        jgTeacherXuanke a = Tx("T", "B", "S", 1), b = Tx("T", "B", "S", 2);
        add(Cases<TeacherXuankeIndex, jgTeacherXuanke>(
            {{"TeacherXuanke by teacher", true}, {"TeacherXuanke by banji", true}, {"TeacherXuanke by subject", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtByBanji(0); },
             [](auto& t) { return t.GetAtBySubject(0); }},
            a, b, [](const jgTeacherXuanke& r) { return S(r.num); }));
    }
    {
        jgGradeXuanke a = GradeSubject<jgGradeXuanke>("G", "S"), b = a;
        a.num = 1;
        b.num = 2;
        add(Cases<GradeXuankeIndex, jgGradeXuanke>(
            {{"GradeXuanke by grade", true}, {"GradeXuanke by subject", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtBySubject(0); }}, a, b,
            [](const jgGradeXuanke& r) { return S(r.num); }));
    }
    {
        jgBanzhuren a, b;
        // In the banji array the second row goes after the first.
        a.banji = b.banji = "C";
        a.teacher = "1";
        b.teacher = "2";
        add(Cases<BanzhurenIndex, jgBanzhuren>({{"Banzhuren by banji", false}},
                                               {[](auto& t) { return t.GetAt(0); }}, a, b,
                                               [](const jgBanzhuren& r) { return r.teacher; }));
        // a and b are reused here; the case added above already holds its own copies.
        a.teacher = b.teacher = "T";
        a.banji = "1";
        b.banji = "2";
        add(Cases<BanzhurenIndex, jgBanzhuren>({{"Banzhuren by teacher", false}},
                                               {[](auto& t) { return t.GetAtByTeacher(0); }}, a, b,
                                               [](const jgBanzhuren& r) { return r.banji; }));
    }
    {
        jgSubjectResKepai a = GradeSubject<jgSubjectResKepai>("G", "S"), b = a;
        a.tag = 1;
        b.tag = 2;
        add(Cases<SubjectResKepaiIndex, jgSubjectResKepai>(
            {{"SubjectResKepai by grade", true}, {"SubjectResKepai by subject", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtBySubject(0); }}, a, b,
            [](const jgSubjectResKepai& r) { return S(r.tag); }));
    }
    {
        jgSubjectResDayNum a = GradeSubject<jgSubjectResDayNum>("G", "S"), b = a;
        a.daynum = 1;
        b.daynum = 2;
        add(Cases<SubjectResDayNumIndex, jgSubjectResDayNum>(
            {{"SubjectResDayNum by grade", true}, {"SubjectResDayNum by subject", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtBySubject(0); }}, a, b,
            [](const jgSubjectResDayNum& r) { return S(r.daynum); }));
    }
    {
        jgSubjectResWeekKejieNum a = GradeSubject<jgSubjectResWeekKejieNum>("G", "S"), b = a;
        a.num = 1;
        b.num = 2;
        add(Cases<SubjectResWeekKejieNumIndex, jgSubjectResWeekKejieNum>(
            {{"SubjectResWeekKejieNum by subject", true}, {"SubjectResWeekKejieNum by grade", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtByGrade(0); }}, a, b,
            [](const jgSubjectResWeekKejieNum& r) { return S(r.num); }));
    }
    {
        jgSubjectResWeekWubieNum a = GradeSubject<jgSubjectResWeekWubieNum>("G", "S"), b = a;
        a.num = 1;
        b.num = 2;
        add(Cases<SubjectResWeekWubieNumIndex, jgSubjectResWeekWubieNum>(
            {{"SubjectResWeekWubieNum by grade", true}, {"SubjectResWeekWubieNum by subject", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtBySubject(0); }}, a, b,
            [](const jgSubjectResWeekWubieNum& r) { return S(r.num); }));
    }
    {
        // In this table's only array the second row goes after the first.
        jgSubjectResQuanxiao a, b;
        a.subject = b.subject = "S";
        a.tongshinum = 1;
        b.tongshinum = 2;
        add(Cases<SubjectResQuanxiaoIndex, jgSubjectResQuanxiao>(
            {{"SubjectResQuanxiao by subject", false}}, {[](auto& t) { return t.GetAt(0); }}, a, b,
            [](const jgSubjectResQuanxiao& r) { return S(r.tongshinum); }));
    }
    {
        jgSubjectLiantang a = GradeSubject<jgSubjectLiantang>("G", "S"), b = a;
        a.cishu = 1;
        b.cishu = 2;
        add(Cases<SubjectLiantangIndex, jgSubjectLiantang>(
            {{"SubjectLiantang by grade", true}, {"SubjectLiantang by subject", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtBySubject(0); }}, a, b,
            [](const jgSubjectLiantang& r) { return S(r.cishu); }));
    }
    {
        jgTeacherResDayNum a, b;
        a.teacher = b.teacher = "T";
        a.daynum = 1;
        b.daynum = 2;
        add(Cases<TeacherResDayNumIndex, jgTeacherResDayNum>(
            {{"TeacherResDayNum", true}}, {[](auto& t) { return t.GetAt(0); }}, a, b,
            [](const jgTeacherResDayNum& r) { return S(r.daynum); }));
    }
    {
        jgTeacherResKepai a, b;
        a.teacher = b.teacher = "T";
        a.tag = 1;
        b.tag = 2;
        // The insert is passed explicitly, though it makes the same call as the default.
        add(Cases<TeacherResKepaiIndex, jgTeacherResKepai>(
            {{"TeacherResKepai", true}}, {[](auto& t) { return t.GetAt(0); }}, a, b,
            [](const jgTeacherResKepai& r) { return S(r.tag); },
            [](TeacherResKepaiIndex& t, const jgTeacherResKepai& r) { t.Insert(r); }));
        jgTeacherResWeekKejieNum c, d;
        c.teacher = d.teacher = "T";
        c.num = 1;
        d.num = 2;
        add(Cases<TeacherResWeekKejieNumIndex, jgTeacherResWeekKejieNum>(
            {{"TeacherResWeekKejieNum", true}}, {[](auto& t) { return t.GetAt(0); }}, c, d,
            [](const jgTeacherResWeekKejieNum& r) { return S(r.num); },
            [](TeacherResWeekKejieNumIndex& t, const jgTeacherResWeekKejieNum& r) { t.Insert(r); }));
        jgTeacherResWeekWubieNum e, f;
        e.teacher = f.teacher = "T";
        e.num = 1;
        f.num = 2;
        add(Cases<TeacherResWeekWubieNumIndex, jgTeacherResWeekWubieNum>(
            {{"TeacherResWeekWubieNum", true}}, {[](auto& t) { return t.GetAt(0); }}, e, f,
            [](const jgTeacherResWeekWubieNum& r) { return S(r.num); },
            [](TeacherResWeekWubieNumIndex& t, const jgTeacherResWeekWubieNum& r) { t.Insert(r); }));
    }
    {
        // With the same id and teacher, both T arrays see equal keys.
        jgHebankeT a, b;
        a.id = b.id = "00001";
        a.teacher = b.teacher = "T";
        a.num = 1;
        b.num = 2;
        add(Cases<HebankeIndex, jgHebankeT>(
            {{"Hebanke heads by teacher", true}, {"Hebanke heads by id", true}},
            {[](auto& t) { return t.GetTAtByTeacher(0); }, [](auto& t) { return t.GetTAt(0); }}, a, b,
            [](const jgHebankeT& r) { return S(r.num); },
            [](HebankeIndex& t, const jgHebankeT& r) { t.InsertT(r); }));
    }
    {
        // Banji keeps its default in both rows, so the banji array also sees equal keys.
        jgDanshuangKeB a, b;
        a.id = b.id = "00001";
        a.num = 1;
        b.num = 2;
        add(Cases<DanshuangkeIndex, jgDanshuangKeB>(
            {{"Danshuangke heads by id", true}, {"Danshuangke heads by banji", true}},
            {[](auto& t) { return t.GetBAt(0); }, [](auto& t) { return t.GetBAtByBanji(0); }}, a, b,
            [](const jgDanshuangKeB& r) { return S(r.num); },
            [](DanshuangkeIndex& t, const jgDanshuangKeB& r) { t.InsertB(r); }));
        // The T rows of this table use ds as the marker and are read through GetTAt and
        // GetTAtByTeacher.
        jgDanshuangKeT c, d;
        c.id = d.id = "00001";
        c.ds = 1;
        d.ds = 2;
        add(Cases<DanshuangkeIndex, jgDanshuangKeT>(
            {{"Danshuangke weeks by id", true}, {"Danshuangke weeks by teacher", true}},
            {[](auto& t) { return t.GetTAt(0); }, [](auto& t) { return t.GetTAtByTeacher(0); }}, c, d,
            [](const jgDanshuangKeT& r) { return S(r.ds); },
            [](DanshuangkeIndex& t, const jgDanshuangKeT& r) { t.InsertT(r); }));
    }
    {
        jgDaike a, b;
        a.qTeacher = b.qTeacher = "Q";
        a.DTeacher = b.DTeacher = "D";
        a.riqi = b.riqi = kDay;
        a.beizhu = "1";
        b.beizhu = "2";
        add(Cases<DaikeIndex, jgDaike>(
            {{"Daike by absent teacher", true}, {"Daike by substitute", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtByDTeacher(0); }}, a, b,
            [](const jgDaike& r) { return r.beizhu; }, [](DaikeIndex& t, const jgDaike& r) { t.Insert(r); }));
    }
    {
        // Banji keeps its default in both rows and the dates are equal, leaving yuanyin as the
        // only difference.
        jgFangjia a, b;
        a.riqi = b.riqi = kDay;
        a.yuanyin = "1";
        b.yuanyin = "2";
        add(Cases<FangjiaIndex, jgFangjia>(
            {{"Fangjia by date", true}, {"Fangjia by banji", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtByBanji(0); }}, a, b,
            [](const jgFangjia& r) { return r.yuanyin; }));
    }
    {
        // The rows differ only in dt_start, which serves as the marker. The case expects the
        // second row, with the later start, at index 0, so the two rows count as equal for this
        // array.
        jgZuoxiShijian a, b;
        a.xiangmu = b.xiangmu = "课";
        a.dt_start = kDay;
        b.dt_start = kDay.AddDays(1);
        add(Cases<ZuoxiShijianIndex, jgZuoxiShijian>(
            {{"ZuoxiShijian", true}}, {[](auto& t) { return t.GetAt(0); }}, a, b,
            [](const jgZuoxiShijian& r) { return r.dt_start == kDay ? std::string("1") : std::string("2"); },
            [](ZuoxiShijianIndex& t, const jgZuoxiShijian& r) { t.InsertSorted(r); }));
    }
    {
        jgChangciInfo a, b;
        a.ID = b.ID = "001";
        a.name = "1";
        b.name = "2";
        // The IDs are equal and name is the marker; the ID array puts the second row after the
        // first.
        add(Cases<ChangciInfoIndex, jgChangciInfo>({{"ChangciInfo by ID", false}},
                                                   {[](auto& t) { return t.GetAt(0); }}, a, b,
                                                   [](const jgChangciInfo& r) { return r.name; }));
        // Now name and dates are equal and ID is the marker. The same two rows must land after
        // their equal in the name array and before it in the date array.
        a.name = b.name = "N";
        a.ID = "1";
        b.ID = "2";
        a.riqi = b.riqi = kDay;
        a.sdt = b.sdt = kDay;
        add(Cases<ChangciInfoIndex, jgChangciInfo>(
            {{"ChangciInfo by name", false}, {"ChangciInfo by date", true}},
            {[](auto& t) { return t.GetAtByName(0); }, [](auto& t) { return t.GetAtByDate(0); }}, a, b,
            [](const jgChangciInfo& r) { return r.ID; }));
    }
    {
        // Every field but renshu keeps its default, so both arrays see equal keys.
        jgKaochang_Banji a, b;
        a.renshu = 1;
        b.renshu = 2;
        add(Cases<Kaochang_BanjiIndex, jgKaochang_Banji>(
            {{"Kaochang_Banji by room", true}, {"Kaochang_Banji by class", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtByBanji(0); }}, a, b,
            [](const jgKaochang_Banji& r) { return S(r.renshu); }));
    }
    {
        // Rows equal in every key but the one the marker sits in.
        jgKaochang_Teacher a, b;
        // kaochang is the marker for the session and teacher arrays, so it must lie outside their
        // keys.
        a.kaochang = "1";
        b.kaochang = "2";
        add(Cases<Kaochang_TeacherIndex, jgKaochang_Teacher>(
            {{"Kaochang_Teacher by session", true}, {"Kaochang_Teacher by teacher", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtByTeacher(0); }}, a, b,
            [](const jgKaochang_Teacher& r) { return r.kaochang; }));
        // Clearing kaochang makes it equal again, so changci becomes the marker for the room and
        // item arrays.
        a.kaochang = b.kaochang = "";
        a.changci = "1";
        b.changci = "2";
        add(Cases<Kaochang_TeacherIndex, jgKaochang_Teacher>(
            {{"Kaochang_Teacher by room", true}, {"Kaochang_Teacher by item", true}},
            {[](auto& t) { return t.GetAtByKaochang(0); }, [](auto& t) { return t.GetAtByXiangmu(0); }}, a, b,
            [](const jgKaochang_Teacher& r) { return r.changci; }));
    }
    {
        jgTeacherJiankaoCishu a, b;
        a.zuiduo_num = 1;
        b.zuiduo_num = 2;
        // Only zuiduo_num differs; this table's array puts the second row after the first.
        add(Cases<TeacherJiankaoCishuIndex, jgTeacherJiankaoCishu>(
            {{"TeacherJiankaoCishu", false}}, {[](auto& t) { return t.GetAt(0); }}, a, b,
            [](const jgTeacherJiankaoCishu& r) { return S(r.zuiduo_num); }));
    }
    {
        jgXiangmuInfo a, b;
        a.ID = b.ID = "001";
        a.name = "1";
        b.name = "2";
        // These cases have the same shape as the ChangciInfo ones: ID equal with name as marker,
        // then name equal with ID as marker.
        add(Cases<XiangmuInfoIndex, jgXiangmuInfo>({{"XiangmuInfo by ID", false}},
                                                   {[](auto& t) { return t.GetAt(0); }}, a, b,
                                                   [](const jgXiangmuInfo& r) { return r.name; },
                                                   [](XiangmuInfoIndex& t, const jgXiangmuInfo& r) { t.Insert(r); }));
        a.name = b.name = "N";
        a.ID = "1";
        b.ID = "2";
        // The second row goes after its equal in the name array and before it in the session
        // array.
        add(Cases<XiangmuInfoIndex, jgXiangmuInfo>(
            {{"XiangmuInfo by name", false}, {"XiangmuInfo by session", true}},
            {[](auto& t) { return t.GetAtByName(0); }, [](auto& t) { return t.GetAtByChangci(0); }}, a, b,
            [](const jgXiangmuInfo& r) { return r.ID; },
            [](XiangmuInfoIndex& t, const jgXiangmuInfo& r) { t.Insert(r); }));
    }
    {
        jgKaochangInfo a, b;
        a.ID = b.ID = "001";
        a.name = "1";
        b.name = "2";
        add(Cases<KaochangInfoIndex, jgKaochangInfo>({{"KaochangInfo by ID", false}},
                                                     {[](auto& t) { return t.GetAt(0); }}, a, b,
                                                     [](const jgKaochangInfo& r) { return r.name; },
                                                     [](KaochangInfoIndex& t, const jgKaochangInfo& r) { t.Insert(r); }));
        a.name = b.name = "N";
        a.ID = "1";
        b.ID = "2";
        add(Cases<KaochangInfoIndex, jgKaochangInfo>({{"KaochangInfo by name", false}},
                                                     {[](auto& t) { return t.GetAtByName(0); }}, a, b,
                                                     [](const jgKaochangInfo& r) { return r.ID; },
                                                     [](KaochangInfoIndex& t, const jgKaochangInfo& r) { t.Insert(r); }));
    }
    {
        // All keys keep their defaults and teacher_num is the marker; all three arrays put the
        // second row first.
        jgXiangmu_Kaochang a, b;
        a.teacher_num = 1;
        b.teacher_num = 2;
        add(Cases<Xiangmu_KaochangIndex, jgXiangmu_Kaochang>(
            {{"Xiangmu_Kaochang by item", true}, {"Xiangmu_Kaochang by room", true},
             {"Xiangmu_Kaochang by session", true}},
            {[](auto& t) { return t.GetAt(0); }, [](auto& t) { return t.GetAtByKaochang(0); },
             [](auto& t) { return t.GetAtByChangci(0); }},
            a, b, [](const jgXiangmu_Kaochang& r) { return S(r.teacher_num); }));
    }
    {
        // Zhengke is equal with zaodu as marker for the zhengke array, then the roles swap for the
        // zaodu array.
        jgZhengkeZaodu a, b;
        a.zhengke = b.zhengke = "Z";
        a.zaodu = "1";
        b.zaodu = "2";
        add(Cases<ZhengkeZaoduIndex, jgZhengkeZaodu>(
            {{"ZhengkeZaodu by zhengke", true}}, {[](auto& t) { return t.GetAtByZhengke(0); }}, a, b,
            [](const jgZhengkeZaodu& r) { return r.zaodu; },
            [](ZhengkeZaoduIndex& t, const jgZhengkeZaodu& r) { t.Insert(r); }));
        a.zaodu = b.zaodu = "Y";
        a.zhengke = "1";
        b.zhengke = "2";
        add(Cases<ZhengkeZaoduIndex, jgZhengkeZaodu>(
            {{"ZhengkeZaodu by zaodu", true}}, {[](auto& t) { return t.GetAtByZaodu(0); }}, a, b,
            [](const jgZhengkeZaodu& r) { return r.zhengke; },
            [](ZhengkeZaoduIndex& t, const jgZhengkeZaodu& r) { t.Insert(r); }));
    }

    // firstMarker builds and runs each case here, inside its own trace.
    for (const TieCase& c : cases) {
        SCOPED_TRACE(c.array);
        EXPECT_EQ(c.firstMarker(), c.beforeEqual ? "2" : "1");
    }
}

// Element access outside 0..count-1 raises everywhere (ZhengkeZaoduIndex, which gives an
// empty record, is covered above).
TEST(TableConventions, ElementAccessIsChecked) {
    // Each table holds one row, so index 0 is the only valid index, and -1 and 1 are both outside.
    std::vector<std::pair<const char*, std::function<void(int)>>> accessors;
    TeacherXuankeIndex tx;
    tx.Insert(Tx("T", "B", "S", 1));
    accessors.push_back({"TeacherXuankeIndex::GetAt", [&](int i) { tx.GetAt(i); }});
    accessors.push_back({"TeacherXuankeIndex::GetAtBySubject", [&](int i) { tx.GetAtBySubject(i); }});
    GradeXuankeIndex gx;
    gx.Insert(GradeSubject<jgGradeXuanke>("G", "S"));
    accessors.push_back({"GradeXuankeIndex::GetAtBySubject", [&](int i) { gx.GetAtBySubject(i); }});
    SubjectResKepaiIndex sk;
    sk.Insert(GradeSubject<jgSubjectResKepai>("G", "S"));
    accessors.push_back({"SubjectResKepaiIndex::GetAtBySubject", [&](int i) { sk.GetAtBySubject(i); }});
    TeacherResKepaiIndex tk;
    // A default-constructed record is enough here, since only the row count matters.
    tk.Insert(jgTeacherResKepai{});
    accessors.push_back({"TeacherResKepaiIndex::GetAt", [&](int i) { tk.GetAt(i); }});
    HebankeIndex hb;
    hb.InsertT(jgHebankeT{});
    hb.InsertB(jgHebankeB{});
    accessors.push_back({"HebankeIndex::GetBAtByBanji", [&](int i) { hb.GetBAtByBanji(i); }});
    DaikeIndex dk;
    dk.Insert(jgDaike{});
    accessors.push_back({"DaikeIndex::GetAtByDTeacher", [&](int i) { dk.GetAtByDTeacher(i); }});
    FangjiaIndex fj;
    fj.Insert(jgFangjia{});
    // RemoveAt takes an array selector and an index, and at index 0 it really removes the row.
    // That is harmless because access(0) runs last in the loop below, after the out-of-range calls
    // have seen one row.
    accessors.push_back({"FangjiaIndex::RemoveAt", [&](int i) { fj.RemoveAt(FangjiaIndex::ByBanji, i); }});
    ChangciInfoIndex cc;
    cc.Insert(jgChangciInfo{});
    accessors.push_back({"ChangciInfoIndex::GetAtByDate", [&](int i) { cc.GetAtByDate(i); }});
    Kaochang_TeacherIndex kt;
    kt.Insert(jgKaochang_Teacher{});
    // The same holds for Kaochang_TeacherIndex with its ByXiangmu array.
    accessors.push_back({"Kaochang_TeacherIndex::RemoveAt", [&](int i) { kt.RemoveAt(Kaochang_TeacherIndex::ByXiangmu, i); }});
    Xiangmu_TeacherIndex xt;
    xt.Insert(jgXiangmu_Teacher{});
    accessors.push_back({"Xiangmu_TeacherIndex::GetAtByTeacher", [&](int i) { xt.GetAtByTeacher(i); }});
    ZuoxiShijianIndex zx;
    zx.InsertSorted(jgZuoxiShijian{});
    accessors.push_back({"ZuoxiShijianIndex::GetAt", [&](int i) { zx.GetAt(i); }});
    // Calls at -1 and 1 run first and must raise; the call at 0 runs last and must not.
    for (const auto& [name, access] : accessors) {
        SCOPED_TRACE(name);
        EXPECT_THROW(access(-1), InvalidArgException);
        EXPECT_THROW(access(1), InvalidArgException);
        EXPECT_NO_THROW(access(0));
    }
}

// A copy shares nothing with the table it was taken from.
TEST(TableConventions, CopiesAreIndependent) {
    // DecreaseNum on the copy leaves the original's num at 2, and RemoveAll on the original leaves
    // the copy's row in place.
    HebankeIndex h;
    jgHebankeT t;
    t.id = "00001";
    t.num = 2;
    h.InsertT(t);
    HebankeIndex copy = h;
    copy.DecreaseNum("00001", 1);
    EXPECT_EQ(h.GetTById("00001").num, 2);
    h.RemoveAll();
    EXPECT_EQ(copy.GetTCount(), 1);

    ChangciInfoIndex c;
    jgChangciInfo s;
    s.ID = "001";
    c.Insert(s);
    ChangciInfoIndex other;
    // Copy assignment is used here rather than copy construction, so both ways of copying are
    // checked.
    other = c;
    c.Delete("001");
    // Deleting from the source leaves the assigned table's row at index 0 in both the ID and the
    // date arrays.
    EXPECT_EQ(other.FindById("001"), 0);
    EXPECT_EQ(other.GetAtByDate(0).ID, "001");
}

}  // namespace
