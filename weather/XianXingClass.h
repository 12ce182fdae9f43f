#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"

#include <string>

// The car-plate restriction rotas kept in Documents/CarXianXing.plist, city key → the entry the
// content server gave for that city ("limit": the rota periods in order, the last that applies
// winning; each period's "mon" … "fri" name the plate digits banned that weekday) with the day it
// was downloaded. Reads only; GetXianXingClass writes the file.
namespace XianXingClass {

// When no period applies: Monday to Friday.
inline constexpr const char* kDefaultRota = "5，0、1，6、2，7、3，8、4，9";
inline constexpr const char* kFileName = "CarXianXing.plist";

// The rota text of the city's last period, without a date check.
std::string XianxingString(const std::string& cityKey);
// The rota text of "beijing" / "tianjin" valid on that day (datestart ≤ yyyyMMdd ≤ dateend).
std::string BeiJingxianxingString(qk::CFGregorianDate date);
std::string TianjinxianxingString(qk::CFGregorianDate date);
// The information page's line for that day, for the city of QKSETTINGS_XX.
std::string xianxingshow(qk::CFGregorianDate date);

// The pure forms of the above, over a given file's dictionary.
std::string rotaText(const qk::Plist& file, const std::string& cityKey);
std::string rotaTextOn(const qk::Plist& file, const std::string& cityKey, qk::CFGregorianDate date);
// The line for a rota text on a weekday (1 Monday … 7 Sunday). A rota that does not split into
// five weekdays is replaced by the default.
std::string lineFor(const std::string& rota, int weekday);

// The stored file's dictionary; an empty one when there is none or it is damaged (then dropped).
qk::Plist storedFile();

// Whether the city's stored entry must be downloaded again on that day: there is none, or it was
// not downloaded on that very date. "oldDate" holds only the day of the month, so the full date
// of the download is kept beside it under kDownloadDateKey and decides.
bool needsDownload(const qk::Plist& file, const std::string& cityKey, qk::CFGregorianDate today);
inline constexpr const char* kDownloadDateKey = "downloadDate";
std::string downloadDateText(qk::CFGregorianDate date); // "yyyy-MM-dd"

} // namespace XianXingClass
