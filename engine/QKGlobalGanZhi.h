#pragma once

#include <string>

// The stem, branch and zodiac animal of a year, from the caption texts.
namespace QKGlobal {

// The stem by the year's last digit; only years of four digits have one ("" otherwise).
std::string GetTainGan(int year);
// Branch and animal by year mod 12; "" for a negative year.
std::string GetDiZhi(int year);
std::string GetShuXiang(int year);
std::string GetFormatShu(int year);
std::string GetFormatTDShu(int year);
// Stem, branch, "年", then the animal and "年" in brackets: 甲辰年(龙年).
std::string GetFormatTDShuxiang(int year);

} // namespace QKGlobal
