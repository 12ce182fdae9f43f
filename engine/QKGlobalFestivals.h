#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The festival dictionaries of every region, the day lists of history and joke keys, and the
// writer that puts the festival names of one solar month into the month grid's day texts.
namespace QKGlobal {

// Date written MMDD (solar, or lunar month and day) → festival caption key.
using FestivalDictionary = std::map<std::string, std::string>;

struct RegionFestivals {
    FestivalDictionary solar;
    FestivalDictionary lunar;
};

// Each region's dictionaries, built on first use and held for the process.
const RegionFestivals& InitZgJr(); // mainland China
const RegionFestivals& InitFJJr(); // Buddhist festivals
const RegionFestivals& InitHkJr();
const RegionFestivals& InitMLXYJr();
const RegionFestivals& InitTwJr();
const RegionFestivals& InitXjpJr();
const RegionFestivals& InitUSAJr();
const RegionFestivals& InitEngJr();
const RegionFestivals& InitAdlyJr();
const RegionFestivals& InitJndJr();
const RegionFestivals& InithgglJr(); // Korea
const RegionFestivals& InitAmJr();
const RegionFestivals& InitWorldJr();
// The dictionaries of a yearly-list region key ("QKGJ_CN" … "QKGJ_GJ", "QKGJ_HG"); empty ones
// for any other key.
const RegionFestivals& RegionFestivalsOf(const std::string& regionKey);

// MMDD → key of the day's history text (every day, and also 0230, 0231 and 0431).
const FestivalDictionary& InitLishi();
// MMDD → key of the day's joke (the 366 days of a year).
const FestivalDictionary& InitXiaoHua();

// Overwrites the month grid's texts (one per day, index = day - 1) with the festival names of
// the shown regions, each followed by the marker "1", and, with mainland China shown, the
// nines and dog days (marker "6"), Qingming, the Cold Food Festival and the winter solstice.
// `lunarKeys` are the grid's lunar keys ("0815", "+0401" in a leap month); `firstWeekIndex`
// is the weekday of the 1st (0 Monday … 6 Sunday).
void SetJiriToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts, int year, int month,
    int monthDayCount, int firstWeekIndex);

// Writers that put one region's festivals into the month grid's texts from the compiled-in
// dictionaries instead of the database: the solar festivals of the days `minGL` … `maxGL` (MMDD of
// the month's first and last day) at index day - 1, and the lunar festivals found among
// `lunarKeys` at their index, each as its caption followed by "1". The writers with a month also
// add the region's weekday holidays of that month; `firstWeekIndex` is the weekday of the 1st
// (0 Monday … 6 Sunday), as SetJiriToArray takes it.
void AddCNJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int firstWeekIndex);
void AddHKJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int firstWeekIndex);
void AddFJJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int firstWeekIndex);
void AddMLXYJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int firstWeekIndex);
void AddTWJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int firstWeekIndex);
void AddAMJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int firstWeekIndex);
void AddXJPJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex);
void AddENGJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex);
void AddADLYJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex);
void AddJNDJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex);
void AddUSAJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex);
// World days carry no marker after their caption.
void AddWorldJRToArray(const std::vector<std::string>& lunarKeys, std::vector<std::string>& texts,
    const std::string& minGL, const std::string& maxGL, int month, int firstWeekIndex);

// Festival rows by day of the month ("1" … "31", rows of bmemo's columns): each row's title
// followed by "1" at index day - 1. `month` is the shown month (1-12) and is not needed.
void setJieRiToArray(
    const std::map<std::string, std::vector<std::string>>& rowsByDay, std::vector<std::string>& texts, int month);

} // namespace QKGlobal
