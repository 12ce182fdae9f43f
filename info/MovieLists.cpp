#include "info/MovieLists.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalLunar.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"
#include "platform/net/TextDecoding.h"

#include <algorithm>
#include <chrono>

namespace MovieLists {

namespace {

// The lists are a few dozen films; anything far larger is no movie list.
constexpr std::size_t kMaxAnswerBytes = 4 * 1024 * 1024;

bool isRealDay(int year, int month, int day)
{
    return std::chrono::year_month_day(
        std::chrono::year(year), std::chrono::month(unsigned(month)), std::chrono::day(unsigned(day)))
        .ok();
}

} // namespace

std::optional<qk::Plist> documentFrom(std::string_view body, std::string_view what)
{
    auto text = body.size() > kMaxAnswerBytes ? std::nullopt : qk::decodeText(body);
    auto json = text ? qk::parseJson(*text, what) : std::nullopt;
    if (!json || !json->is_object()) {
        qk::NSLog(std::string(what) + ": the answer is no JSON object");
        return std::nullopt;
    }
    qk::Plist document = qk::plistFromJson(*json);
    if (movies(document).isNull()) {
        qk::NSLog(std::string(what) + ": the answer holds no movies");
        return std::nullopt;
    }
    return document;
}

qk::Plist movies(const qk::Plist& document)
{
    qk::Plist list = document.get("data").get("movie");
    return list.type() == qk::Plist::Type::Array && list.size() > 0 ? list : qk::Plist();
}

qk::Plist cardRow(const qk::Plist& movies)
{
    qk::Plist row = qk::Plist::array({ "7" });
    for (std::size_t k = 0; k < movies.size() && k < 3; ++k)
        row.append(movies.at(k));
    return row;
}

std::string path(const std::string& file)
{
    return QKGlobal::GetDemainDocFilePath(file + ".plist");
}

qk::Plist stored(const std::string& file)
{
    return qk::Plist::readCacheFile(path(file), qk::Plist::Type::Dictionary);
}

int storedDay(const std::string& file)
{
    return int(stored(file).get("oldDate").integer());
}

bool store(qk::Plist document, const std::string& file, int dayOfMonth)
{
    QKGlobal::isFileExsiteInDocuments(file);
    document.set("oldDate", std::to_string(dayOfMonth));
    if (!document.writeFile(path(file), qk::Plist::Atomically::AsCache)) {
        qk::NSLog("movies: writing " + path(file) + " failed");
        return false;
    }
    return true;
}

qk::Plist arrive(std::string_view body, const std::string& file)
{
    auto document = documentFrom(body, file);
    if (!document || !store(*document, file, today()))
        return {};
    return movies(*document);
}

int today()
{
    return QKGlobal::getDay(qk::Date(qk::now()));
}

std::shared_ptr<qk::RequestQueue> download(const char* path, qk::Owner owner,
    std::function<void(const qk::HTTPResult&)> finished, std::function<void(const qk::HTTPResult&)> failed)
{
    auto queue = qk::RequestQueue::create();
    queue->setOwner(std::move(owner));
    queue->setRequestFinished(std::move(finished));
    queue->setRequestFailed(std::move(failed));
    auto request = qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::Content, path));
    request.timeout = qk::Seconds(kTimeout);
    queue->addRequest(std::move(request));
    queue->go();
    return queue;
}

std::string releaseKey(const std::string& showDate)
{
    if (qk::utf8::length(showDate) <= 8)
        return "";
    return qk::utf8::substring(showDate, 0, 4) + qk::utf8::substring(showDate, 5, 2) + qk::utf8::substring(showDate, 8);
}

Upcoming upcoming(const std::vector<qk::Plist>& lists, int year, int month, int day)
{
    long long today
        = qk::intValue(std::to_string(year) + QKGlobal::FormatMonthOrDay(month) + QKGlobal::FormatMonthOrDay(day));
    Upcoming result;
    for (const auto& list : lists) {
        for (const auto& movie : list.items()) {
            std::string key = releaseKey(movie.get("showDate").string());
            if (key.empty())
                continue;
            bool digits
                = key.size() == 8 && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; });
            long long date = digits ? qk::intValue(key) : 0;
            if (digits && today >= date)
                continue;
            if (!digits || !isRealDay(int(date / 10000), int(date / 100 % 100), int(date % 100))) {
                qk::NSLog("movies: skipped the release date " + movie.get("showDate").string());
                continue;
            }
            result.byKey[key].push_back(movie);
        }
    }
    for (const auto& entry : result.byKey)
        result.keys.push_back(entry.first);
    std::sort(result.keys.begin(), result.keys.end(),
        [](const std::string& a, const std::string& b) { return qk::intValue(a) < qk::intValue(b); });
    return result;
}

} // namespace MovieLists
