#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The values of a birth chart, computed from a solar birth date and a clock hour: the eight
// characters, the star sign, the lunar mansion, the five-element count, the fate text of the
// birth year, the bone weight and the lucky stars. The chart pages show these texts.
//
// The chart text carries the three date pillars as "甲子年  丙寅月  丁卯日": year stem and branch at
// characters 0 and 1, month at 5 and 6, day at 10 and 11; the rules find them by these positions
// and by the first 年, 月 and 日. Characters are Unicode code points.
namespace BirthChart {

enum class Script { Simplified, Traditional };
// The script the settings choose now (GetJTType 1 is traditional).
Script currentScript();

// The chart text computed from the day and year epochs and the solar terms; "" outside the lunar
// and solar-term tables.
std::string getTGDZYear(qk::CivilDate solar, Script script);
// The chart text of the reference day table, in the script of the captions; none without a row.
std::optional<std::string> tableChartText(qk::CivilDate solar);
// The chart text of a birth day: the reference table for years after 1930, computed for earlier
// years and for a day the table lacks.
std::string chartText(qk::CivilDate solar, Script script);

// The ten hour stems of the chart's day, from the stem of its 子 hour; none when the chart text
// has no day stem.
std::optional<std::array<std::string_view, 10>> getShiChen(std::string_view chart);
// The hour pillar text ("甲子时", traditional "甲子時"); "" for an hour outside 0-23 or a chart
// text without a day stem.
std::string getTimeShow(std::string_view chart, int hour, Script script);
// The hour code "a" (子, hours 0 and 23) … "l" (亥, hours 21-22); "" outside 0-23.
std::string hourCode(int hour);

// The star sign of a solar month and day, or an error text for an impossible pair.
std::string xingzuoView(int month, int day);
std::string xingzuoViewFT(int month, int day);
// The lunar mansion of a lunar month (a leap month by its number) and day ("室宿"); "" outside
// 1-12 and 1-30.
std::string xingxiuView(int lunarMonth, int lunarDay);
std::string xingxiuViewFT(int lunarMonth, int lunarDay);

// The five-element count of the eight characters.
struct FiveElements {
    std::string pillars; // "甲子    丙寅    丁卯    甲子"
    std::string elements; // "木水    火木    火木    木水"
    std::string reading; // "命中四木二火二水  缺土缺金"
};
FiveElements tianGanWuXing(std::string_view chart, std::string_view hourPillar);

// The shipped lists behind the fate texts and the bone weight.
struct FateLists {
    qk::Plist mingList; // base year → fate text
    qk::Plist mingzhong; // year "1941"-"2000" and lunar month "1"-"12" → tenths of a liang
    qk::Plist mingzhongrishi; // lunar day "1"-"30" and hour code → tenths of a liang
    qk::Plist liangQian; // digit → the text shown for it
    // Read from the bundle; a missing list stays empty and yields no text.
    static FateLists load();
};

// The fate text of a lunar birth year; "" when no base year matches.
std::string calculate(int lunarYear, const qk::Plist& mingList);
// The year of the weight table (1941-2000) that stands for a lunar year; none outside 1881-2120.
std::optional<int> weightYear(int lunarYear);
// The bone weight in tenths of a liang; a missing entry counts 0.
int boneWeight(int lunarYear, int lunarMonth, int lunarDay, std::string_view hourCode, const FateLists& lists);
// True when the device's first preferred language (user default AppleLanguages) is exactly
// "zh-Hant": the fate texts then use the traditional script, whatever the script setting.
bool firstLanguageIsZhHant();
// "五两", "四两二"; 兩 when the device's first preferred language is "zh-Hant".
std::string MingzhongMethod(
    int lunarYear, int lunarMonth, int lunarDay, std::string_view hourCode, const FateLists& lists);

// The eight lucky stars; an empty text is an absent star.
struct Stars {
    std::string tiandeguiren;
    std::string yuedeguiren;
    std::string sanqi;
    std::string tianyiguiren;
    std::string wenchangxing;
    std::string jiangxing;
    std::string neitaohua;
    std::string waitaohua;
    int guiren = 0; // the day-stem group of 天乙贵人, 0-4
    int taohuayun = 0; // the day-branch group of the peach blossom, 0-3
    // The present stars in the order the chart lists them.
    std::vector<std::string> list() const;
};
Stars luckyStars(std::string_view chart, std::string_view hourPillar);

// Everything the chart pages show of one birth.
struct Chart {
    qk::CivilDate solar;
    int hour = 0;
    int lunarYear = 0, lunarMonth = 0, lunarDay = 0; // a leap month by its plain number
    std::string glLabel; // "公历 1930年1月3日"
    std::string nlLabel; // "农历 1929年冬月初四 "
    std::string shengxiao;
    int age = 0; // 0 for a birth still ahead of today
    int nominalAge = 0;
    long long daysLived = 0; // negative for a birth still ahead: the days until it
    std::string ageLabel; // "周岁 30", or "尚未出生" for a birth still ahead
    std::string nominalAgeLabel; // "虚岁 31", or "" for a birth still ahead
    std::string daysLabel; // "11000 天", or "还有 30 天" until a birth still ahead
    std::string daysCaption; // what stands before daysLabel: "已度过", or "距出生" for a birth still ahead
    std::string baziLabel; // the chart text
    std::string shenChenBaZiLabel; // the chart text without its first 年, 月 and 日
    std::string shichenLabel; // the hour pillar text
    std::string shengChenShiChenLable; // the hour pillar without its last character
    std::string shichenString; // the hour code
    std::string mingxiang; // fate text of the birth year
    std::string mingZhong; // bone weight
    Stars stars;
    std::string xingzuo;
    std::string xingxiu;
    FiveElements fiveElements;
};
// The chart of a solar birth date and clock hour 0-23, with the age against `today`; none for an
// impossible date or hour, or a date outside the lunar table.
std::optional<Chart> AllLabelInfo(qk::CivilDate solar, int hour, qk::CivilDate today, Script script);

} // namespace BirthChart
