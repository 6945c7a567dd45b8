#pragma once
// Small schools for the course-assignment core tests.
#include <string>

#include "support/school_builder.h"

// Gives a grade of the school a full name and a class count (both blocks).
inline void NameGrade(SchoolDoc& doc, const std::string& id, const std::string& name, int banjinum) {
    for (GradeInfoIndex* t : {&doc.Mut().GradeInfo.stored, &doc.Mut().GradeInfo.working})
        t->Update(jgGradeInfo{id, name, name, banjinum});
}

// Adds a teaching-research group (both blocks).
inline void AddGroup(SchoolDoc& doc, const std::string& id, const std::string& name) {
    for (JiaoyanInfoIndex* t : {&doc.Mut().JiaoyanzuInfo.stored, &doc.Mut().JiaoyanzuInfo.working})
        t->Insert(jgJiaoyanInfo{id, name, name});
}

// Puts a teacher of the school into a group (both blocks).
inline void SetTeacherGroup(SchoolDoc& doc, const std::string& teacher, const std::string& group) {
    for (TeacherInfoIndex* t : {&doc.Mut().TeacherInfo.stored, &doc.Mut().TeacherInfo.working}) {
        jgTeacherInfo rec = t->GetById(teacher);
        rec.jiaoyanzu = group;
        t->Update(rec);
    }
}
