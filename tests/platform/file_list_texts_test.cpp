/*
 * Checks the fixed texts a file list shows for the program's own files: type names picked by
 * extension or folder flag, and sizes and times written the same way whatever the locale. Each
 * case is checked on its own and reports the failing name or byte count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/date_time.h"
#include "platform/file_list_texts.h"

namespace {

TEST(FileListTexts, TypeNamesOfTheProgramsFiles) {
    struct Case {
        const char* name;
        bool folder;
        const char* type;
    };
    // Extensions match in any case, and only the last one counts ("课程.qh.bak" gets none). A bare
    // "xls" with no dot gets none, and a folder is "文件夹" even when named ".qh".
    const Case cases[] = {
        {"2025秋季课程表.qh", false, "课程表文件"},
        {"OLD.QH", false, "课程表文件"},
        {"教师信息.xls", false, "Excel 工作簿"},
        {"班主任设置.XLSX", false, "Excel 工作簿"},
        {"合并打印代课通知.pdf", false, "PDF 文件"},
        {"A.PDF", false, "PDF 文件"},
        {"某个文件夹.qh", true, "文件夹"},
        {"资料", true, "文件夹"},
        // Other files keep the system's description.
        {"bk.bmp", false, ""},
        {"课程.qh.bak", false, ""},
        {"xls", false, ""},
        {"", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FileTypeName(c.name, c.folder), c.type) << c.name;
}

TEST(FileListTexts, SizesAndDatesWithoutTheLocale) {
    constexpr std::int64_t kKb = 1024, kMb = 1024 * kKb, kGb = 1024 * kMb;
    // Below 1024 bytes is shown in bytes. KB rounds up: 1025 gives "2 KB", and 20*1024+500 gives
    // "21 KB". One byte short of 1 MB is "1024 KB", and MB and GB get one decimal. A negative size
    // shows as "0 字节".
    const std::pair<std::int64_t, const char*> sizes[] = {
        {0, "0 字节"},
        {1023, "1023 字节"},
        {1024, "1 KB"},
        {1025, "2 KB"},
        {20 * kKb + 500, "21 KB"},
        {kMb - 1, "1024 KB"},
        {kMb, "1.0 MB"},
        {5 * kMb + kMb / 2, "5.5 MB"},
        {3 * kGb + kGb / 2, "3.5 GB"},
        {-1, "0 字节"},
    };
    for (const auto& [bytes, text] : sizes) EXPECT_EQ(FileSizeText(bytes), text) << bytes;

    // Seconds are dropped, not rounded: 08:05:59 shows as "08:05".
    EXPECT_EQ(FileTimeText(DateTime::FromFields(2025, 12, 13, 8, 5, 59)), "2025-12-13 08:05");
    EXPECT_EQ(FileTimeText(DateTime::FromFields(2026, 1, 2, 23, 0)), "2026-01-02 23:00");
}

}  // namespace
