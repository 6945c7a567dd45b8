#pragma once
#include <filesystem>

// How combined-class substitute records count in the substitute reports: the coefficient
// and the mode that DaikeIndex::CountQingjiaJieshu / CountDaikeJieshu take.
struct DaikeTongjiCanshu {
    double xishu = 0.0;
    int fangshi = 1;  // 1: (n-1)*x+1, 2: n*x+1, 3: n*x, other: 0
};

// "Course.ini", section jgDaike_TongjiCanshu. Each key takes the held value as its
// default, so missing keys change nothing; the coefficient is kept in hundredths.
void LoadDaikeTongjiCanshu(const std::filesystem::path& iniPath, DaikeTongjiCanshu& canshu);
// Writes "xishu" first, then "fangshi"; a failed write is ignored. Other lines stay.
void SaveDaikeTongjiCanshu(const std::filesystem::path& iniPath, const DaikeTongjiCanshu& canshu);
