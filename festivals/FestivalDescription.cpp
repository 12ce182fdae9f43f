#include "festivals/FestivalDescription.h"

#include "festivals/SMSBlessingStore.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "festivals/FestivalIndex.h"
#include "festivals/SMSBlessingStore.h"
#include "platform/foundation/Strings.h"
#include "userdata/QKGlobalDatabase.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace FestivalDescription {

namespace {

namespace utf8 = qk::utf8;

// The 24 term keys: the index's term list after its three general entries.
std::vector<std::string> termKeys()
{
    return { FestivalIndex::kJieqiKeys.begin() + 3, FestivalIndex::kJieqiKeys.end() };
}
// Texts this long are year-free (a solar term's span of dates) and get no years text.
constexpr std::size_t kLongestDatedText = 13;
// The greeting category must begin the name: its "(" may stand at most here.
constexpr std::size_t kLastBracketPosition = 20;

// The `count` characters that follow the first `marker`; "" without it.
std::string afterMarker(const std::string& text, std::string_view marker, std::size_t count)
{
    auto at = text.find(marker);
    if (at == std::string::npos)
        return {};
    return utf8::substring(text.substr(at + marker.size()), 0, count);
}

} // namespace

std::string field(const qk::Plist& record, std::size_t index)
{
    return record.at(index).string();
}

bool isHistoryRecord(const qk::Plist& record)
{
    return qk::intValue(field(record, 1)) != 0;
}

Names namesOf(const qk::Plist& record)
{
    Names names;
    std::string name = field(record, 0);
    auto bracket = name.find('(');
    if (bracket != std::string::npos) {
        names.shownName = name.substr(0, bracket);
        names.festivalName = names.shownName;
        names.englishName = name.substr(bracket);
        // The English name stands under the title in the bar; the card is headed by the name
        // its reader knows the festival by.
        names.heading = names.shownName;
        // A name whose bracket is never closed keeps the rest of the text.
        std::string inner = name.substr(bracket + 1);
        names.shareHeading = inner.substr(0, inner.find(')'));
        return names;
    }
    names.shownName = record.size() == 6 ? field(record, 5) : name;
    names.festivalName = name;
    names.heading = name;
    names.shareHeading = name;
    return names;
}

std::string bodyOf(const qk::Plist& record, const std::string& strKey, bool jokeMode)
{
    std::string body;
    if (!field(record, 1).empty())
        body += QKGlobal::GetCaptionByKey("QKAPP_Time") + "：" + field(record, 1) + "\r\n\r\n";
    if (!field(record, 2).empty())
        body += QKGlobal::GetCaptionByKey("QKAPP_FangJia") + "：" + field(record, 2) + "\r\n\r\n";
    std::string text = field(record, 3);
    if (!qk::hasSuffix(strKey, "_JQ")) {
        if (qk::hasPrefix(text, " "))
            body += "       ";
        else if (!jokeMode)
            body += "　　";
    }
    return body + text;
}

std::optional<qk::Plist> jokeRecord(const std::string& text)
{
    static constexpr std::string_view kSeparator = "|||";
    auto at = text.find(kSeparator);
    if (at == std::string::npos)
        return std::nullopt;
    std::string body = text.substr(at + kSeparator.size());
    // The server's files put a blank and a line break after the separator.
    if (qk::hasPrefix(body, " "))
        body = utf8::substring(body, 2);
    return qk::Plist::array({ text.substr(0, at), "", "", body });
}

std::string startHistoryText(const std::string& startDate)
{
    if (qk::hasSuffix(startDate, "S") || qk::hasSuffix(startDate, "T"))
        return startDate.substr(0, startDate.size() - 1);
    return startDate;
}

std::string yearsText(const std::string& startDate, qk::CivilDate today)
{
    if (startDate.empty() || utf8::length(startDate) > kLongestDatedText)
        return {};
    char buffer[64];
    bool edition = qk::hasSuffix(startDate, "S");
    if (edition || qk::hasSuffix(startDate, "T")) {
        int first = int(qk::intValue(startDate));
        std::string month = afterMarker(startDate, "年", 2);
        std::string day = afterMarker(startDate, "月", 2);
        long long anniversary = qk::intValue(std::to_string(today.year) + month + day);
        long long now = qk::intValue(std::to_string(today.year) + QKGlobal::FormatMonthOrDay(today.month)
            + QKGlobal::FormatMonthOrDay(today.day));
        int count = today.year - first;
        if (edition) {
            if (now >= anniversary)
                ++count;
            std::snprintf(buffer, sizeof buffer, "第%d届", count);
        } else {
            if (now < anniversary)
                --count;
            std::snprintf(buffer, sizeof buffer, "%d周年", std::max(count, 0));
        }
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, "距今%d年", today.year - int(qk::intValue(utf8::substring(startDate, 0, 4))));
    return buffer;
}

std::vector<std::string> jieqiNames()
{
    std::vector<std::string> names;
    for (const auto& key : termKeys())
        names.push_back(QKGlobal::GetCaptionByKey(key));
    return names;
}

std::set<std::string> worldFestivalTitles()
{
    std::set<std::string> titles;
    for (const auto& row : QKGlobal::SelectVireCalendarBySql("select title from bmemo where country=100", 1))
        titles.insert(row.front());
    return titles;
}

std::string startDateText(const std::string& festivalName, const std::vector<std::string>& jieqiArray,
    const std::set<std::string>& worldTitles)
{
    auto term = std::find(jieqiArray.begin(), jieqiArray.end(), festivalName);
    if (term != jieqiArray.end()) {
        // The term table is keyed by the simplified name.
        std::size_t index = std::size_t(term - jieqiArray.begin());
        std::string name = festivalName;
        auto keys = termKeys();
        if (index < keys.size())
            name = QKGlobal::GetGlobalDictJTCaptionAgain().get(keys[index]).string();
        auto rows = QKGlobal::SelectDataBySql("select time from jieqi where name=?;", 1, { QKGlobal::SqlValue(name) });
        return rows.empty() ? std::string() : rows.front().front();
    }
    auto rows
        = QKGlobal::SelectDataBySql("select * from explain where name =?", 8, { QKGlobal::SqlValue(festivalName) });
    if (rows.empty() || rows.front().at(4).empty())
        return {};
    const auto& row = rows.front();
    char year[16];
    std::snprintf(year, sizeof year, "%d", int(qk::intValue(row.at(4))));
    return std::string(year) + "年" + QKGlobal::FormatMonthOrDay(int(qk::intValue(row.at(5)))) + "月"
        + QKGlobal::FormatMonthOrDay(int(qk::intValue(row.at(6)))) + "日"
        + (worldTitles.contains(row.at(1)) ? "S" : "T");
}

std::optional<int> greetingCategory(const std::string& name, const std::vector<std::string>& categories)
{
    auto bracket = name.find('(');
    if (bracket == std::string::npos || utf8::length(name.substr(0, bracket)) > kLastBracketPosition)
        return std::nullopt;
    auto found = std::find(categories.begin(), categories.end(), name.substr(0, bracket));
    if (found == categories.end())
        return std::nullopt;
    return int(found - categories.begin());
}

std::vector<std::string> greetingCategories()
{
    return SMSBlessingStore::categoryNames();
}

std::optional<std::string> localPictureResource(
    const std::string& pictureName, const std::vector<std::string>& pictureLocal)
{
    std::string file;
    if (qk::hasPrefix(pictureName, "jieri"))
        file = utf8::substring(pictureName, 6);
    else if (qk::hasPrefix(pictureName, "jieqi"))
        file = "jq" + utf8::substring(pictureName, 6);
    else
        return std::nullopt;
    if (std::find(pictureLocal.begin(), pictureLocal.end(), file) == pictureLocal.end())
        return std::nullopt;
    return file.substr(0, file.find('.'));
}

std::vector<std::string> pictureLocal()
{
    std::vector<std::string> names;
    for (const auto& row : QKGlobal::SelectDataBySql("select pictureName from pictureLocal", 1))
        names.push_back(row.front());
    return names;
}

std::string shareText(const std::string& name, const std::string& heading)
{
    return "【" + name + "】" + heading + "#岫云历书#";
}

} // namespace FestivalDescription
