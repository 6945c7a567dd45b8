/*
 * Reads and writes the two substitute-count settings in one profile section; each load offers the
 * value already held as the default.
 */
#include "substitute/core/daike_tongji_canshu.h"

#include "platform/format.h"
#include "platform/profile.h"
#include "printing/core/print_math.h"

namespace {
constexpr const char* kTongjiCanshuSection = "jgDaike_TongjiCanshu";
}  // namespace

void LoadDaikeTongjiCanshu(const std::filesystem::path& iniPath, DaikeTongjiCanshu& canshu) {
    // The coefficient is kept as a whole number of hundredths, so a stored 150 loads back as 1.5.
    canshu.xishu = GetProfileInt(iniPath, kTongjiCanshuSection, "xishu", RatioToHundredths(canshu.xishu)) / 100.0;
    canshu.fangshi = GetProfileInt(iniPath, kTongjiCanshuSection, "fangshi", canshu.fangshi);
}

void SaveDaikeTongjiCanshu(const std::filesystem::path& iniPath, const DaikeTongjiCanshu& canshu) {
    WriteProfileString(iniPath, kTongjiCanshuSection, "xishu", FormatInt(RatioToHundredths(canshu.xishu)));
    WriteProfileString(iniPath, kTongjiCanshuSection, "fangshi", FormatInt(canshu.fangshi));
}
