#pragma once

#include "engine/QKGlobalFestivals.h"
#include "platform/foundation/PropertyList.h"

#include <optional>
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
// The prefix by which a holiday entry (name, period, days, make-up days, then one or more
// festival-key prefixes) names the festival: the first of its prefixes the key begins with.
// None for an entry of fewer than five strings and for a key of five characters or fewer.
std::optional<std::string> holidayPrefixFor(const qk::Plist& entry, const std::string& festivalKey);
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

// Appends each festival key of the dictionary that the list does not hold yet.
void DistinctVlaues(const FestivalDictionary& dictionary, std::vector<std::string>& keys);
// The distinct festival keys of the solar and lunar dictionaries of mainland China, Hong Kong,
// Taiwan and Singapore and the solar one of the United States, for the regions the key takes in
// ("QKGJ_ALL" all of them), plus 8 for "QKGJ_ALL" and "QKGJ_USA" and plus 2 for any other key.
int GetJRSByCourtry(const std::string& regionKey);

// The region's festival on a day: its lunar festival of `keyNL` (lunar MMDD), else its solar
// festival of `keyGL` (solar MMDD). The look-ups with a month then try the region's weekday
// holidays of that month; `firstWeekday` is the weekday of the month's 1st, 1 Monday … 7 Sunday.
std::optional<std::string> GetCNJrRi(const std::string& keyNL, const std::string& keyGL);
std::optional<std::string> GetAMJrRi(const std::string& keyNL, const std::string& keyGL);
std::optional<std::string> GetFJJrRi(const std::string& keyNL, const std::string& keyGL);
std::optional<std::string> GetHKJrRi(const std::string& keyNL, const std::string& keyGL);
std::optional<std::string> GetMLXYJrRi(const std::string& keyNL, const std::string& keyGL);
std::optional<std::string> GetTWJrRi(const std::string& keyNL, const std::string& keyGL);
std::optional<std::string> GetXJPJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday);
std::optional<std::string> GetENGJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday);
std::optional<std::string> GetUSAJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday);
std::optional<std::string> GetADLYJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday);
std::optional<std::string> GetJNDJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday);
// The world days of the dictionary only.
std::optional<std::string> GetWorldJrRi(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday);
// The world days that fall on a weekday of the month only.
std::optional<std::string> GetWorldJrRiOther(
    const std::string& keyNL, const std::string& keyGL, int month, int day, int firstWeekday);

} // namespace QKGlobal
