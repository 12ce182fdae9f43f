#include "userdata/GetHtmlHistroy.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/ServiceURLs.h"
#include "platform/net/TextDecoding.h"

namespace {

std::string textOf(const qk::Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<std::int64_t>());
    if (value.is_number())
        return std::to_string(value.get<double>());
    return {};
}

} // namespace

GetHtmlHistroy::~GetHtmlHistroy()
{
    if (m_request)
        qk::HTTPClient::shared().cancel(m_request);
}

std::string GetHtmlHistroy::path(int jtType)
{
    return std::string("historys/Year/") + (jtType == 1 ? "yearFanti.txt" : "year.txt");
}

std::string GetHtmlHistroy::pagePath(const std::string& day, const std::string& name)
{
    return "/historys/" + day + "/" + name;
}

void GetHtmlHistroy::getHtmlHistory(int, int)
{
    if (qk::NetworkProbe::dataNetworkTypeFromStatusBar() == 0)
        return;
    int script = QKGlobal::GetJTType();
    qk::UserDefaults::standard().setObject("HistoryOfTodayHtml", qk::Plist(std::to_string(script)));
    send(qk::ServiceURLs::url(qk::Service::Content, path(script)), Answer::HistoryEntries);
}

void GetHtmlHistroy::getJsonFromURL(const std::string& url)
{
    if (qk::NetworkProbe::dataNetworkTypeFromStatusBar() == 0)
        return;
    send(url, Answer::JsonDocument);
}

void GetHtmlHistroy::send(const std::string& url, Answer answer)
{
    if (m_request)
        qk::HTTPClient::shared().cancel(m_request);
    m_reading.drop();
    m_request = qk::HTTPClient::shared().send(qk::HTTPRequest::get(url), weak_from_this(),
        [this, answer](qk::HTTPResult result) { finished(result, answer); });
}

template <typename Read, typename Hear>
void GetHtmlHistroy::readOnPool(const qk::HTTPResult& result, Read read, Hear hear)
{
    m_reading.run(
        qk::Owner(weak_from_this()),
        [body = result.response.body, charset = qk::charsetOfContentType(result.response.header("Content-Type")),
            read = std::move(read)] { return read(qk::decodeText(body, charset)); },
        [this, hear = std::move(hear)](const auto& value) {
            if (value && m_delegate)
                hear(*m_delegate, *value);
        });
}

void GetHtmlHistroy::finished(const qk::HTTPResult& result, Answer answer)
{
    m_request = 0;
    if (!result.ok()) {
        qk::NSLog("网上历史获取出现了异常！ " + result.request.url + ": " + result.message);
        return;
    }
    // The year's file runs to tens of kilobytes of JSON: it is decoded and read on the worker
    // pool, and the delegate hears what it holds on the main loop, while this fetcher is there.
    if (answer == Answer::JsonDocument) {
        readOnPool(
            result,
            [url = result.request.url](const std::optional<std::string>& text) -> std::optional<qk::Plist> {
                auto json = text && text->size() <= kMaxBytes ? qk::parseJson(*text, url) : std::nullopt;
                if (!json) {
                    qk::NSLog(url + ": the answer is not JSON");
                    return std::nullopt;
                }
                return qk::plistFromJson(*json);
            },
            [](GetHtmlHistroyDelegate& delegate, const qk::Plist& document) { delegate.sendHtmlJsonValue(document); });
        return;
    }
    readOnPool(
        result,
        [](const std::optional<std::string>& text) {
            auto entries = text ? parseEntries(*text) : std::nullopt;
            if (!entries)
                qk::NSLog("history of today: the answer is not a list of entries");
            return entries;
        },
        [](GetHtmlHistroyDelegate& delegate, const std::vector<HistoryEntry>& entries) {
            delegate.sendHtmlHistoryValue(entries);
        });
}

std::optional<std::vector<HistoryEntry>> GetHtmlHistroy::parseEntries(std::string_view text)
{
    if (text.size() > kMaxBytes)
        return std::nullopt;
    auto json = qk::parseJson(text, "history of today");
    if (!json || !json->is_array() || json->size() > kMaxEntries)
        return std::nullopt;
    std::vector<HistoryEntry> entries;
    entries.reserve(json->size());
    for (const auto& item : *json) {
        if (!item.is_object())
            return std::nullopt;
        auto field = [&item](const char* key) { return item.contains(key) ? item.at(key) : qk::Json(); };
        HistoryEntry entry;
        entry.ID = qk::jsonInteger(field("ID"));
        entry.dataTime = textOf(field("dataTime"));
        entry.title = textOf(field("title"));
        entry.content = textOf(field("content"));
        entry.URL = textOf(field("URL"));
        entry.ImageTitle = textOf(field("ImageTitle"));
        entry.importantSign = qk::jsonInteger(field("importantSign"));
        entries.push_back(std::move(entry));
    }
    return entries;
}
