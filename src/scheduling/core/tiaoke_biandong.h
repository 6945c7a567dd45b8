#pragma once
// The classes, teachers and classrooms whose timetable differs from the one stored in the
// file: what the change log lists and hands to printing.
#include <string>
#include <vector>

#include "model/name_tables.h"

struct CourseDocData;

struct BiandongSets {
    BanjiInfoIndex banjis;
    TeacherInfoIndex teachers;
    JiaoshiBanjiInfoIndex rooms;
};

// Compares the stored and working lessons of every class, teacher and classroom of the
// working tables (never the id or the lock). Entities deleted since the store are not looked at.
BiandongSets ComputeBiandong(const CourseDocData& data);

// The full names of the lists: classes in ID order, teachers and classrooms in pinyin order.
std::vector<std::string> BanjiNames(const BanjiInfoIndex& banjis);
std::vector<std::string> TeacherNames(const TeacherInfoIndex& teachers);
std::vector<std::string> RoomNames(const JiaoshiBanjiInfoIndex& rooms);
