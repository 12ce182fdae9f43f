#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/net/HTTPRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Hears the day's headlines (an array of items with "title" and "url"), on the main loop.
class HotNewsClassDelegate {
public:
    virtual ~HotNewsClassDelegate() = default;
    virtual void sendHotNewData(const qk::Plist& items) = 0;
};

// The hot-news fetcher: the content server's /PM2D5/baidu.txt, kept as text under "hotNewsJson"
// of Documents/HotNewsList.plist and handed to the delegate. Only a non-empty array of objects is
// stored and handed on: anything else keeps the last good list.
class HotNewsClass : public std::enable_shared_from_this<HotNewsClass> {
public:
    HotNewsClass() = default;
    ~HotNewsClass();

    // Not owned: the owner clears it, or lets this object go, before it goes itself.
    HotNewsClassDelegate* delegate() const { return m_delegate; }
    void setDelegate(HotNewsClassDelegate* delegate) { m_delegate = delegate; }
    // Runs on the main loop each time a fetch ends, after the delegate heard what it brought, if
    // anything: its answer read, its failure, its time-out.
    void setLoadEnded(std::function<void()> ended) { m_loadEnded = std::move(ended); }

    // Starts one download from a worker; the answer comes back on the main loop.
    void getHotNewData();

    // The request's callbacks, on the main loop. An answer is read and kept on the worker pool.
    void requestFinished(const qk::HTTPResult& request);
    void requestFailed(const qk::HTTPResult& request);

    static std::string address();
    // Documents/HotNewsList.plist.
    static std::string path();
    // The headlines of an answer: a non-empty JSON array of objects, else Null.
    static qk::Plist itemsOf(std::string_view text);
    // The stored answer's headlines; Null when there is none.
    static qk::Plist storedItems();

    static constexpr double kTimeout = 20.0;
    static constexpr const char* kKey = "hotNewsJson";

private:
    // Keeps a good answer in the file: its headlines, else Null (and the file as it was).
    static qk::Plist keep(const std::string& text);

    HotNewsClassDelegate* m_delegate = nullptr;
    std::function<void()> m_loadEnded;
};
