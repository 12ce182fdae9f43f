#pragma once

#include "engine/QKGlobalFestivals.h"

#include <string>
#include <vector>

// Festivals and public holidays of one region through one year, questions about one festival,
// and the history and joke keys of a date.
namespace QKGlobal {

struct JRInfo {
    std::string keyName; // festival caption key
    std::string valueName; // MMDD of the festival in the year

    friend bool operator==(const JRInfo&, const JRInfo&) = default;
};
using JRInfos = std::vector<JRInfo>;

// The year's festivals of the region ("QKGJ_ALL" for every region), sorted by date. An unknown
// region key gives an empty list.
JRInfos GetJRInfosByCourtry(const std::string& regionKey, int year);

// YES for a festival of a lunar dictionary of mainland China, Taiwan, Hong Kong, Singapore or
// Malaysia.
bool GetJIeRiIsNL(const std::string& festivalKey);
// YES when the festival is a listed public holiday of the region in the year (0: the first year
// the region's holiday list holds).
bool GetJieRIFJBFJ(const std::string& regionKey, const std::string& festivalKey, int year);
// YES when the region's holiday list has that year.
bool GetIshaveFJData(const std::string& regionKey, int year);
// The regions that observe the festival, as "(name,name)".
std::string GetJRSSGl(const std::string& festivalKey);

// Easter Sunday and Good Friday as MMDD; "" outside 2005-2107.
std::string GetFuJie(int year);
std::string GEtYeSuSouNanRi(int year);

// Appends the dictionary's festivals for the year, lunar dates turned into the year's solar
// dates, skipping entries already present.
void DistinctDicVlaues(const FestivalDictionary& dictionary, JRInfos& list, bool lunar, int year);
// Appends {key, MMDD} unless present.
void DistinctDicVlaues(JRInfos& list, const std::string& festivalKey, int month, int day);

// The history (joke) key of the date in a one-element array, or an empty array.
std::vector<std::string> GetLiShi(int year, int month, int day);
std::vector<std::string> GetXiaoHua(int year, int month, int day);

} // namespace QKGlobal
