#pragma once
#include <functional>
#include <string>

// What the shell reads of the main document: whether a timetable is open, its course name
// and its file. The document supplies it; until it does, no timetable is open.
struct TimetableStatus {
    bool open = false;
    std::string courseName;
    std::string filePath;
};

TimetableStatus CurrentTimetable();
// nullptr restores "no timetable open".
void SetTimetableSource(std::function<TimetableStatus()> source);
