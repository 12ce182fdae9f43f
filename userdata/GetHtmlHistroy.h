#pragma once

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HTTPClient.h"
#include "userdata/HistoryEntry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Hears the downloaded entries of history of today, or a document fetched with getJsonFromURL,
// on the main thread, once the worker pool has read the answer.
class GetHtmlHistroyDelegate {
public:
    virtual ~GetHtmlHistroyDelegate() = default;
    virtual void sendHtmlHistoryValue(const std::vector<HistoryEntry>& entries) = 0;
    // The document as a property list, nulls left out; whatever JSON it was: the receiver checks
    // that it has the shape it expects.
    virtual void sendHtmlJsonValue(const qk::Plist& document) { }
};

// Fetches the year's file of history of today from the content server. A failed request or an
// answer that is not a list of entries is only logged: the delegate hears nothing, so whatever
// is stored stays.
class GetHtmlHistroy : public std::enable_shared_from_this<GetHtmlHistroy> {
public:
    GetHtmlHistroy() = default;
    ~GetHtmlHistroy();

    // Not owned: the owner of the fetcher is its delegate and outlives it.
    void setDelegate(GetHtmlHistroyDelegate* delegate) { m_delegate = delegate; }
    // Runs on the worker pool with the entries of a history answer as soon as they are read, and
    // the delegate hears them only when it answers true: a page that stores them stores them there,
    // in the same turn of the pool as the read. None: the delegate hears every answer read.
    using Keep = std::function<bool(const std::vector<HistoryEntry>&)>;
    void setKeepOnPool(Keep keep) { m_keep = std::move(keep); }
    // Runs on the main loop each time a fetch ends, after the delegate heard what it brought, if
    // anything: its answer read, its failure, its time-out, or at once without a data connection.
    void setLoadEnded(std::function<void()> ended) { m_loadEnded = std::move(ended); }

    // The month and day are not used: the file holds the whole year. Without a data connection
    // nothing happens at all.
    void getHtmlHistory(int month, int day);
    // Any JSON document; nothing is written to the user defaults. Without a data connection
    // nothing happens at all.
    void getJsonFromURL(const std::string& url);
    // Until the answer has been read and heard.
    bool isLoading() const { return m_request != 0 || m_reading.pending(); }

    // "historys/Year/year.txt", or the traditional file.
    static std::string path(int jtType);
    // The page of one entry on the content server: "/historys/<MMdd>/<name>".
    static std::string pagePath(const std::string& day, const std::string& name);
    // The entries of a downloaded text; none when it is not a JSON list of entries or passes the
    // limits below.
    static std::optional<std::vector<HistoryEntry>> parseEntries(std::string_view text);
    static constexpr std::size_t kMaxBytes = 16 * 1024 * 1024;
    static constexpr std::size_t kMaxEntries = 50000;

private:
    enum class Answer { HistoryEntries, JsonDocument };
    void send(const std::string& url, Answer answer);
    void finished(const qk::HTTPResult& result, Answer answer);
    void ended();
    // Reads the answer's text with `read` on the worker pool, and gives the delegate what it read
    // through `hear` on the main loop, unless nothing was read or a newer request came since.
    template <typename Read, typename Hear> void readOnPool(const qk::HTTPResult& result, Read read, Hear hear);

    GetHtmlHistroyDelegate* m_delegate = nullptr;
    Keep m_keep;
    std::function<void()> m_loadEnded;
    qk::HTTPClient::RequestID m_request = 0;
    // The answer the worker pool is reading; a new request drops it.
    qk::LatestRead m_reading;
};
