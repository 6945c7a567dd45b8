#pragma once
// A small school that sends every phase of a run to work: head teachers and their fixed
// periods, fixed subject periods, consecutive rules, combined-class and odd/even-week
// items in every kind of period, linked morning reading, evening and self-study lessons,
// a lab type with too few big rooms, forbidden periods and kept lessons.
#include <string>
#include <vector>

#include "support/school_builder.h"

void BuildFixtureSchool(SchoolDoc& doc);
// A run on it counts evening lessons towards teachers' daily limits (m_bAddWanzixiNum 1).
// The classes a run ticks: every class but G0203.
std::vector<std::string> FixtureTickedClasses();
