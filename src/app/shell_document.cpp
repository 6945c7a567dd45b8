#include "app/shell_document.h"

#include <utility>

namespace {
std::function<TimetableStatus()>& Source() {
    static std::function<TimetableStatus()> source;
    return source;
}
}  // namespace

TimetableStatus CurrentTimetable() {
    const auto& source = Source();
    return source ? source() : TimetableStatus{};
}

void SetTimetableSource(std::function<TimetableStatus()> source) { Source() = std::move(source); }
