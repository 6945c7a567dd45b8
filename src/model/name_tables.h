#pragma once
// The name tables: three orders (ID, full name, pinyin of the full name) over records
// that begin with ID, full name and short name. See NameTable.
#include <string_view>

#include "model/name_table.h"
#include "model/records.h"

class BanjiInfoIndex : public NameTable<jgBanjiInfo> {
public:
    // Row i of the full-name order.
    const jgBanjiInfo& GetAtByName(int i) const { return GetAtByQuancheng(i); }
    // Index in the ID order of some class of the grade (the first one the bisection
    // meets on the grade part of the ID), or -1.
    int FindAnyOfGrade(std::string_view gradeId) const;
    // The run of the grade's classes in the ID order, or -1.
    int FindFirstOfGrade(std::string_view gradeId) const;
    int FindLastOfGrade(std::string_view gradeId) const;
};

class SubjectInfoIndex : public NameTable<jgSubjectInfo> {
public:
    // 1 when some subject has that full name, else 0.
    int ExistsQuancheng(std::string_view name) const { return FindFirstByQuancheng(name) >= 0 ? 1 : 0; }
    // Last index of the pinyin run of `name`, or -1.
    int FindByPinyin(std::string_view name) const { return FindLastByPinyin(name); }
};

class TeacherInfoIndex : public NameTable<jgTeacherInfo> {};
class GradeInfoIndex : public NameTable<jgGradeInfo> {};
class JiaoshiInfoIndex : public NameTable<jgJiaoshiInfo> {};

class JiaoshiBanjiInfoIndex : public NameTable<jgJiaoshiBanjiInfo> {
public:
    // Rooms of a classroom type: the type is the first three characters of a room's ID.
    // FindAny gives the first room the bisection meets; First / Last walk from it. -1 when none.
    int FindAnyOfJiaoshi(std::string_view jiaoshiId) const;
    int FindFirstOfJiaoshi(std::string_view jiaoshiId) const;
    int FindLastOfJiaoshi(std::string_view jiaoshiId) const;
};

// Teaching-research groups and leave types behave alike.
class JiaoyanInfoIndex : public NameTable<jgJiaoyanInfo> {};
class QingjiaXingzhiIndex : public NameTable<jgQingjiaXingzhi> {};
