#pragma once
// A timetable file holding what a document's working tables and school record hold.
#include <filesystem>

class CCourseDoc;

// Writes and signs a timetable file with the working rows of `doc` (a SchoolDoc, say).
void WriteSchoolFile(const std::filesystem::path& file, const CCourseDoc& doc);
