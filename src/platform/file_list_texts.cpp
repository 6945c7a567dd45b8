/*
 * Builds the file dialogs' column texts: a type name picked by a case-insensitive match of the
 * name's ending, a size scaled in steps of 1024, and a fixed date format. The width samples are
 * made by these same functions, so they are measured exactly as the columns show them.
 */
#include "platform/file_list_texts.h"

#include <cctype>

#include "platform/date_time.h"
#include "platform/format.h"

namespace {

// Only the name's tail is lowered, so `suffix` must be lower case: ".QH" matches ".qh", but a
// suffix with capitals never matches.
bool HasExtension(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(tail[i])) != suffix[i]) return false;
    return true;
}

}  // namespace

std::string FileTypeName(std::string_view fileName, bool folder) {
    if (folder) return "文件夹";
    if (HasExtension(fileName, ".qh")) return "课程表文件";
    if (HasExtension(fileName, ".xls") || HasExtension(fileName, ".xlsx")) return "Excel 工作簿";
    if (HasExtension(fileName, ".pdf")) return "PDF 文件";
    return {};
}

std::string FileSizeText(std::int64_t bytes) {
    constexpr std::int64_t kKb = 1024, kMb = kKb * 1024, kGb = kMb * 1024;
    // A negative size shows as "0 字节".
    if (bytes < 0) bytes = 0;
    if (bytes < kKb) return FormatInt(bytes) + " 字节";
    // Rounds up: 1025 bytes gives (1025 + 1023) / 1024 = 2 KB.
    if (bytes < kMb) return FormatInt((bytes + kKb - 1) / kKb) + " KB";
    if (bytes < kGb) return FormatFixed(static_cast<double>(bytes) / kMb, 1) + " MB";
    return FormatFixed(static_cast<double>(bytes) / kGb, 1) + " GB";
}

std::string FileTimeText(const DateTime& modified) { return modified.Format("%Y-%m-%d %H:%M"); }

FileColumnSamples WidestFileTexts() {
    constexpr std::int64_t kMb = 1024 * 1024;
    // Values at the top of each unit give the most digits: 1048575 bytes rounds up to "1024 KB".
    return {{FileSizeText(1023), FileSizeText(1024 * 1024 - 1), FileSizeText(1023 * kMb + 1000 * 1024),
             FileSizeText(1000 * 1024 * kMb)},
            {FileTypeName("a.qh", false), FileTypeName("a.xlsx", false), FileTypeName("a.pdf", false),
             FileTypeName("a", true)},
            {FileTimeText(DateTime::FromFields(2088, 12, 28, 20, 58))}};
}
