/*
 * Holds the one main document in a file-local pointer; CurrentTimetable reports a closed timetable
 * when none is set or open.
 */
#include "app/shell_document.h"

namespace {
ShellDocument* g_document = nullptr;
}  // namespace

ShellDocument* MainDocument() { return g_document; }

void SetMainDocument(ShellDocument* document) { g_document = document; }

TimetableStatus CurrentTimetable() {
    const ShellDocument* d = g_document;
    if (!d || !d->IsOpen()) return {};
    return {true, d->CourseName(), d->FilePath()};
}
