/*
 * Writes a timetable file from the document's working school record and the working block of every
 * group table, then finishes it through CourseFileBuilder.
 */
#include "support/school_file.h"

#include "support/course_doc_rows.h"
#include "support/course_file_builder.h"

void WriteSchoolFile(const std::filesystem::path& file, const CCourseDoc& doc) {
    CourseFileBuilder b(file);
    b.Add<kSchoolInfo>(doc.WorkingSchool().info);
    ForEachGroupTable([&]<CourseTable T>() {
        for (const auto& row : BlockRows<T>(CourseGroup<T>(doc.Data()).working)) b.Add<T>(row);
    });
    b.Finish();
}
