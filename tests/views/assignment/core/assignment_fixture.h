#pragma once
// Small schools for the course-assignment core tests.
#include <string>

#include "support/school_builder.h"

// Gives a grade of the school a full name and a class count (both blocks).
inline void NameGrade(SchoolDoc& doc, const std::string& id, const std::string& name, int banjinum) {
    for (GradeInfoIndex* t : {&doc.Mut().GradeInfo.stored, &doc.Mut().GradeInfo.working})
        t->Update(jgGradeInfo{id, name, name, banjinum});
}
