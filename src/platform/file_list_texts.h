#pragma once
// The texts of the file dialogs' size, type and date columns: Chinese and the same on every
// system, whatever its locale; numbers without the locale's separators.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DateTime;

// The type of a file the program reads or writes, by its name's extension in any case:
// "课程表文件" (.qh), "Excel 工作簿" (.xls, .xlsx), "PDF 文件" (.pdf); "文件夹" for a folder;
// "" for any other file, whose type the system describes.
std::string FileTypeName(std::string_view fileName, bool folder);

// "N 字节" below 1 KB, "N KB" (rounded up, as Windows shows it) below 1 MB, then "N.N MB"
// and "N.N GB".
std::string FileSizeText(std::int64_t bytes);

// "2025-12-13 14:05", as the program's date and time fields show them.
std::string FileTimeText(const DateTime& modified);

// The widest texts each column must show whole.
struct FileColumnSamples {
    std::vector<std::string> size, type, date;
};
FileColumnSamples WidestFileTexts();
