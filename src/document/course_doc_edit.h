#pragma once
// Shared by the files of the document's edit operations: the change-tracking rule bound
// to the document's changed flag and host.
#include "document/change_tracking.h"
#include "document/course_doc.h"
#include "document/course_doc_hint.h"
#include "platform/exception.h"

template <class Group, class Rec>
Rec CCourseDoc::RecordAdd(Group& g, const Rec& row) {
    return TrackAdd(g, row, Sink(), 0, 0);
}

template <class Group, class Rec>
void CCourseDoc::RecordDelete(Group& g, const Rec& row) {
    TrackDelete(g, row, Sink(), 0, 0);
}

template <class Group, class Rec>
void CCourseDoc::RecordUpdate(Group& g, const Rec& row) {
    TrackUpdate(g, row, Sink(), 0, 0);
}
