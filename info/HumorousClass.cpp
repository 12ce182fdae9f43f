#include "info/HumorousClass.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalYearFestivals.h"
#include "info/InformationCache.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"

namespace HumorousClass {

namespace {

constexpr std::string_view kSeparator = "|||";

qk::Plist cardWith(const std::string& title)
{
    return qk::Plist::array({ "2", "xiaohua.png", "幽默", "   " + title });
}

Joke jokeOf(const std::string& text)
{
    Split split = splitJoke(text);
    return { qk::Plist::array({ split.title, "", "", split.body }), cardWith(split.title) };
}

} // namespace

std::string path(qk::CFGregorianDate day)
{
    return "humorous/" + QKGlobal::FormatMonthOrDay(day.year) + QKGlobal::FormatMonthOrDay(day.month)
        + QKGlobal::FormatMonthOrDay(day.day) + ".txt";
}

Split splitJoke(const std::string& text)
{
    auto at = text.find(kSeparator);
    if (at == std::string::npos)
        return { "", text };
    std::string title = text.substr(0, at);
    std::string rest = text.substr(at + kSeparator.size());
    if (rest.starts_with(' '))
        rest = qk::utf8::substring(rest, 2);
    return { title, rest };
}

bool isJoke(const std::string& text)
{
    auto blank = [](const std::string& part) { return part.find_first_not_of(" \t\r\n") == std::string::npos; };
    Split split = splitJoke(text);
    return text.find(kSeparator) != std::string::npos && !blank(split.title) && !blank(split.body);
}

std::string builtInTitle(const std::string& titleLine)
{
    auto open = titleLine.find('(');
    auto close = open == std::string::npos ? std::string::npos : titleLine.find(')', open + 1);
    if (close == std::string::npos)
        return titleLine;
    return titleLine.substr(open + 1, close - open - 1);
}

std::optional<Joke> getHumorousData(qk::CFGregorianDate day)
{
    return jokeOfAnswer(day, qk::HTTPClient::textOf(qk::HTTPClient::fetch(request(day))));
}

qk::HTTPRequest request(qk::CFGregorianDate day)
{
    return qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::Content, path(day)));
}

std::optional<Joke> jokeOfAnswer(qk::CFGregorianDate day, const std::optional<std::string>& text)
{
    if (text && isJoke(*text)) {
        InformationCache::keep("2", qk::Plist(*text));
        return jokeOf(*text);
    }
    if (text)
        qk::NSLog("joke of the day: the answer for " + path(day) + " holds no joke");
    std::string cached = InformationCache::value("2").string();
    if (isJoke(cached))
        return jokeOf(cached);
    auto keys = QKGlobal::GetXiaoHua(day.year, day.month, day.day);
    qk::Plist record = keys.empty() ? qk::Plist() : QKGlobal::GetJieRiDescaption().get(keys.front());
    if (record.type() != qk::Plist::Type::Array || record.size() == 0) {
        qk::NSLog("joke of the day: no joke for " + path(day));
        return std::nullopt;
    }
    return Joke { record, cardWith(builtInTitle(record.at(0).string())) };
}

} // namespace HumorousClass
