#pragma once
// The texts of a scheduling run's log box.
#include <cstdint>
#include <string>

// "已用时:…毫秒\r\n", shown while the engine runs.
std::string PaikeElapsedLine(std::int64_t ns);
// "已完成排课/总节数:placed / total".
std::string PaikeCountLine(int placed, int total);
// "100%" when every lesson was placed (0 of 0 too), else the share with two decimals.
std::string PaikeCompletion(int placed, int total);
// The report written once the engine has stopped, followed by the engine's whole log.
std::string PaikeFinalReport(int placed, int total, std::int64_t elapsedNs, const std::string& log);
