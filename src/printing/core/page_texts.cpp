/*
 * Formats the timetable page's date and lesson total. The measured total keeps a space before 节
 * and only the integer part. The drawn total shows two decimals when printmath::T of the total is
 * below the total.
 */
#include "printing/core/page_texts.h"

#include "platform/format.h"
#include "printing/core/print_math.h"

std::string DateText(const DateTime& date) {
    const bool ok = date.IsValid();
    return FormatInt(ok ? date.GetYear() : -1) + "年" + FormatInt(ok ? date.GetMonth() : -1) + "月" +
           FormatInt(ok ? date.GetDay() : -1) + "日";
}

std::string TotalMeasureText(double total) { return "总节数:" + FormatInt(printmath::T(total)) + " 节"; }

std::string TotalDrawText(double total) {
    const int n = printmath::T(total);
    if (n < total) return "总节数:" + FormatFixed(total, 2) + "节";
    return "总节数:" + FormatInt(n) + "节";
}
