#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

// What the festival description page and its picture scroller say, without any view.
//
// A description record is an array of strings: for a festival, solar term or joke the name (a
// Chinese name with the English name in brackets, or a plain name), the time text, the holiday
// text, the body, an optional picture name and, in a record of exactly six, the display name;
// for a history entry an unused string, the picture number (a non-zero integer), the date text,
// the title and the body.
namespace FestivalDescription {

// String `index` of the record; "" when it holds none.
std::string field(const qk::Plist& record, std::size_t index);
// Field 1 holds a non-zero integer.
bool isHistoryRecord(const qk::Plist& record);

// The names a festival record shows and looks up.
struct Names {
    std::string shownName; // the page's name label
    std::string festivalName; // the start date and greeting look-ups
    std::string englishName; // with its brackets, or ""
    std::string heading; // the scroller's heading: the name before the bracket, else field 0
    std::string shareHeading; // after the name in a share: the English name without brackets, else field 0
};
Names namesOf(const qk::Plist& record);

// The body of a festival record: the time and holiday lines, then field 3 with its indent.
std::string bodyOf(const qk::Plist& record, const std::string& strKey, bool jokeMode);

// A downloaded joke "title|||body" as a record; none for a text without "|||".
std::optional<qk::Plist> jokeRecord(const std::string& text);

// The start-date line's text without its final "S" or "T".
std::string startHistoryText(const std::string& startDate);
// The years text beside it: the edition ("第%d届") of a date ending in "S", the anniversary
// ("%d周年") of one ending in "T", how long ago ("距今%d年") of any other; "" for a text of 14 or
// more characters.
std::string yearsText(const std::string& startDate, qk::CivilDate today);

// The start date of a festival or solar term: the term's year-free time text, or the first
// observance "%d年%@月%@日" with "S" for a world festival (one of `worldTitles`) and "T" otherwise;
// "" without a row. `festivalName` is in simplified script.
std::string startDateText(const std::string& festivalName, const std::vector<std::string>& jieqiArray,
    const std::set<std::string>& worldTitles);
// The titles of the world festivals of the user database (region 100).
std::set<std::string> worldFestivalTitles();
// The 24 solar-term names of the current script.
std::vector<std::string> jieqiNames();

// The position of the name's Chinese part among the greeting categories; none when the name has
// no "(" within its first 21 characters or the part is no category.
std::optional<int> greetingCategory(const std::string& name, const std::vector<std::string>& categories);
// The category names of the shipped greeting library in the current script, in table order.
std::vector<std::string> greetingCategories();

// The bundle resource ("chunjie") of a picture name whose shipped copy `pictureLocal` lists; none
// for any other name.
std::optional<std::string> localPictureResource(
    const std::string& pictureName, const std::vector<std::string>& pictureLocal);
// The picture files the bundle ships for description pages.
std::vector<std::string> pictureLocal();

// The text a share of the page carries: "【name】heading#岫云历书#".
std::string shareText(const std::string& name, const std::string& heading);

} // namespace FestivalDescription
