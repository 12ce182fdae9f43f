#include "weather/XianXingClass.h"

#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "pages/CarLimitData.h"

#include <cstdio>
#include <vector>

namespace XianXingClass {

namespace {

// Period dates arrive as strings or numbers; both read as integers.
std::int64_t dateCode(const qk::Plist& value)
{
    return value.integer();
}

std::string periodText(const qk::Plist& period)
{
    std::string text;
    for (const char* day : { "mon", "tue", "wed", "thu", "fri" }) {
        if (!text.empty())
            text += "、";
        text += period.get(day).string();
    }
    return text;
}

std::int64_t dayCode(qk::CFGregorianDate date)
{
    return std::int64_t(date.year) * 10000 + date.month * 100 + date.day;
}

std::vector<std::string> splitRota(const std::string& rota)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    const std::string separator = "、";
    while (true) {
        std::size_t at = rota.find(separator, start);
        parts.push_back(rota.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + separator.size();
    }
}

} // namespace

qk::Plist storedFile()
{
    // The rules as the server gave them: a damaged copy is dropped, and the next answer writes it anew.
    qk::Plist file = qk::Plist::readCacheFile(QKGlobal::GetDemainDocFilePath(kFileName), qk::Plist::Type::Dictionary);
    return file.isNull() ? qk::Plist::dictionary() : file;
}

std::string rotaText(const qk::Plist& file, const std::string& cityKey)
{
    std::string text = kDefaultRota;
    qk::Plist periods = file.get(cityKey).get("limit");
    for (const auto& period : periods.items())
        text = periodText(period);
    return text;
}

std::string rotaTextOn(const qk::Plist& file, const std::string& cityKey, qk::CFGregorianDate date)
{
    std::int64_t code = dayCode(date);
    std::string text = kDefaultRota;
    qk::Plist periods = file.get(cityKey).get("limit");
    for (const auto& period : periods.items()) {
        if (dateCode(period.get("datestart")) <= code && dateCode(period.get("dateend")) >= code)
            text = periodText(period);
    }
    return text;
}

std::string lineFor(const std::string& rota, int weekday)
{
    auto parts = splitRota(rota);
    if (parts.size() != 5)
        parts = splitRota(kDefaultRota);
    if (weekday >= 1 && weekday <= 4)
        return "   今日限行尾号" + parts[weekday - 1] + " 明日" + parts[weekday];
    if (weekday == 5)
        return "   今日限行尾号" + parts[4];
    if (weekday == 7)
        return "   明日限行尾号" + parts[0];
    return "   今日不限行";
}

std::string XianxingString(const std::string& cityKey)
{
    return rotaText(storedFile(), cityKey);
}

std::string BeiJingxianxingString(qk::CFGregorianDate date)
{
    return rotaTextOn(storedFile(), "beijing", date);
}

std::string TianjinxianxingString(qk::CFGregorianDate date)
{
    return rotaTextOn(storedFile(), "tianjin", date);
}

std::string xianxingshow(qk::CFGregorianDate date)
{
    static constexpr const char* kCities[] = { "beijing", "chengdu", "hangzhou", "tianjin" };
    auto city = QKGlobal::GetQKSettingsValue("QKSETTINGS_XX").integer();
    if (city < 1 || city > 4)
        return "   今日不限行";
    qk::Plist file = storedFile();
    if (!CarLimitData::hasRules(file, kCities[city - 1]))
        return std::string("   ") + CarLimitData::kNoRules;
    std::string rota = city == 1 ? rotaTextOn(file, "beijing", date)
        : city == 4              ? rotaTextOn(file, "tianjin", date)
                                 : rotaText(file, kCities[city - 1]);
    return lineFor(rota, qk::dayOfWeek(qk::absoluteTime(date)));
}

std::string downloadDateText(qk::CFGregorianDate date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(date.year), int(date.month), int(date.day));
    return text;
}

bool needsDownload(const qk::Plist& file, const std::string& cityKey, qk::CFGregorianDate today)
{
    qk::Plist entry = file.get(cityKey);
    return entry.type() != qk::Plist::Type::Dictionary
        || entry.get(kDownloadDateKey).string() != downloadDateText(today);
}

} // namespace XianXingClass
