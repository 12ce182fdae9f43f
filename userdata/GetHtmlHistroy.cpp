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

// Reads the year's file as it streams by, straight into the entries: it holds hundreds of objects,
// and a document of them built first cost most of the read in allocations. Each field reads as
// textOf or jsonInteger would read it in such a document.
class EntriesReader : public nlohmann::json_sax<qk::Json> {
public:
    std::vector<HistoryEntry> entries;
    bool list = false;

    bool null() override { return scalar(qk::Json()); }
    bool boolean(bool value) override { return scalar(qk::Json(value)); }
    bool number_integer(number_integer_t value) override { return scalar(qk::Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(qk::Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return scalar(qk::Json(value)); }
    bool string(string_t& value) override { return scalar(qk::Json(std::move(value))); }
    bool binary(binary_t&) override { return false; }
    bool key(string_t& name) override
    {
        if (m_depth == 2)
            m_key = std::move(name);
        return true;
    }
    bool start_object(std::size_t) override
    {
        // An entry's place holds an object; a field's value that is one reads as no value.
        if (m_depth == 1) {
            if (entries.size() == GetHtmlHistroy::kMaxEntries)
                return false;
            entries.emplace_back();
        } else if (m_depth == 2) {
            scalar(qk::Json());
        } else if (m_depth == 0) {
            return false;
        }
        ++m_depth;
        return true;
    }
    bool end_object() override
    {
        --m_depth;
        return true;
    }
    bool start_array(std::size_t) override
    {
        if (m_depth == 0)
            list = true;
        if (m_depth == 1)
            return false;
        if (m_depth == 2)
            scalar(qk::Json());
        ++m_depth;
        return true;
    }
    bool end_array() override
    {
        --m_depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    // A value in the list itself is not an entry; one deeper inside a field's value is not read.
    bool scalar(const qk::Json& value)
    {
        if (m_depth <= 1)
            return false;
        if (m_depth == 2)
            take(entries.back(), value);
        return true;
    }
    void take(HistoryEntry& entry, const qk::Json& value)
    {
        // A field named twice keeps its last value.
        if (m_key == "ID")
            entry.ID = qk::jsonInteger(value);
        else if (m_key == "dataTime")
            entry.dataTime = textOf(value);
        else if (m_key == "title")
            entry.title = textOf(value);
        else if (m_key == "content")
            entry.content = textOf(value);
        else if (m_key == "URL")
            entry.URL = textOf(value);
        else if (m_key == "ImageTitle")
            entry.ImageTitle = textOf(value);
        else if (m_key == "importantSign")
            entry.importantSign = qk::jsonInteger(value);
    }

    int m_depth = 0;
    std::string m_key;
};

} // namespace

void GetHtmlHistroy::ended()
{
    if (m_loadEnded)
        m_loadEnded();
}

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
    if (qk::NetworkProbe::dataNetworkTypeFromStatusBar() == 0) {
        ended();
        return;
    }
    int script = QKGlobal::GetJTType();
    qk::UserDefaults::standard().setObject(
        "HistoryOfTodayHtml", qk::Plist(std::to_string(script)), qk::UserDefaults::Write::WithNext);
    send(qk::ServiceURLs::url(qk::Service::Content, path(script)), Answer::HistoryEntries);
}

void GetHtmlHistroy::getJsonFromURL(const std::string& url)
{
    if (qk::NetworkProbe::dataNetworkTypeFromStatusBar() == 0) {
        ended();
        return;
    }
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
            ended();
        });
}

void GetHtmlHistroy::finished(const qk::HTTPResult& result, Answer answer)
{
    m_request = 0;
    if (!result.ok()) {
        qk::NSLog("网上历史获取出现了异常！ " + result.request.url + ": " + result.message);
        ended();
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
        [keep = m_keep](const std::optional<std::string>& text) {
            auto entries = text ? parseEntries(*text) : std::nullopt;
            if (!entries)
                qk::NSLog("history of today: the answer is not a list of entries");
            else if (keep && !keep(*entries))
                return std::optional<std::vector<HistoryEntry>>();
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
    EntriesReader reader;
    if (!qk::Json::sax_parse(text, &reader) || !reader.list)
        return std::nullopt;
    return std::move(reader.entries);
}
