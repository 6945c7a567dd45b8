#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/date_time.h"

// One database column value or workbook cell, in place of the VARIANT.
// SQLite yields null, integer, real, text and blob; the workbook reader real, text,
// bool, date and error.
struct CellValue {
    struct Null {};
    struct Error {
        std::string code;  // e.g. "#N/A"
    };
    using Blob = std::vector<unsigned char>;
    std::variant<Null, std::int64_t, double, std::string, bool, DateTime, Blob, Error> value;

    CellValue() = default;
    CellValue(std::int64_t v) : value(v) {}
    CellValue(int v) : value(static_cast<std::int64_t>(v)) {}
    CellValue(double v) : value(v) {}
    CellValue(std::string v) : value(std::move(v)) {}
    CellValue(const char* v) : value(std::string(v)) {}
    CellValue(bool v) : value(v) {}
    CellValue(DateTime v) : value(v) {}
    CellValue(Blob v) : value(std::move(v)) {}
    CellValue(Error v) : value(std::move(v)) {}

    bool IsNull() const { return std::holds_alternative<Null>(value); }
    template <class T> bool Is() const { return std::holds_alternative<T>(value); }
    template <class T> const T& Get() const { return std::get<T>(value); }
};
