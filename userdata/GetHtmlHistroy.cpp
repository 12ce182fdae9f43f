#include "userdata/GetHtmlHistroy.h"

#include "engine/QKGlobalSettings.h"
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
    m_request = qk::HTTPClient::shared().send(qk::HTTPRequest::get(url), weak_from_this(),
        [this, answer](qk::HTTPResult result) { finished(result, answer); });
}

std::optional<std::string> GetHtmlHistroy::answerText(const qk::HTTPResult& result) const
{
    if (!result.ok()) {
        qk::NSLog("网上历史获取出现了异常！ " + result.request.url + ": " + result.message);
        return std::nullopt;
    }
    return qk::decodeText(result.response.body, qk::charsetOfContentType(result.response.header("Content-Type")));
}

void GetHtmlHistroy::finished(const qk::HTTPResult& result, Answer answer)
{
    m_request = 0;
    auto text = answerText(result);
    if (answer == Answer::JsonDocument) {
        auto json = text && text->size() <= kMaxBytes ? qk::parseJson(*text, result.request.url) : std::nullopt;
        if (!json) {
            qk::NSLog(result.request.url + ": the answer is not JSON");
            return;
        }
        if (m_delegate)
            m_delegate->sendHtmlJsonValue(qk::plistFromJson(*json));
        return;
    }
    auto entries = text ? parseEntries(*text) : std::nullopt;
    if (!entries) {
        qk::NSLog("history of today: the answer is not a list of entries");
        return;
    }
    if (m_delegate)
        m_delegate->sendHtmlHistoryValue(*entries);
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
