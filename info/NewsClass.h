#pragma once

#include "info/NewsText.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HTTPRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qk {
class RequestQueue;
}

// Hears the news card "4", on the main loop.
class NewsClassDelegate {
public:
    virtual ~NewsClassDelegate() = default;
    virtual void sendNewsValue(const qk::Plist& card) = 0;
};

// The news card's fetcher: the partner's five newest items, kept under key "4" of the card cache,
// and one of them, chosen at random, as the card. Offline, or when the answer fails or holds no
// items, the card comes from the cached list.
class NewsClass : public std::enable_shared_from_this<NewsClass> {
public:
    NewsClass() = default;
    ~NewsClass();

    // Not owned: the owner clears it, or lets this object go, before it goes itself.
    NewsClassDelegate* delegate() const { return m_delegate; }
    void setDelegate(NewsClassDelegate* delegate) { m_delegate = delegate; }
    void setRandomSource(NewsText::RandomSource random) { m_random = std::move(random); }
    // Runs on the main loop each time a fetch ends, after the delegate heard what it brought, if
    // anything: its answer read, its failure, its time-out, or at once offline.
    void setLoadEnded(std::function<void()> ended) { m_loadEnded = std::move(ended); }

    // One card fetch; the card (if any) arrives through the delegate, at most once.
    void getNewsData();
    bool checkNetWork() const;
    // The card's text rule.
    static std::string flattenHTML(std::string_view html) { return NewsText::cardText(html); }

    // The queue's callbacks, on the main loop. An answer's feed is read on the worker pool; its
    // card comes on the main loop, unless a newer fetch started meanwhile.
    void downloadWeatherDataFinished(const qk::HTTPResult& request);
    void downloadWeatherDataFailed(const qk::HTTPResult& request);

    // The card's feed address: five items.
    static std::string cardAddress();
    // The items of a feed answer ("data" / "list"): a non-empty array of objects, else Null.
    static qk::Plist listOf(std::string_view body);
    // The card row of one item: "4", "新闻.png", "新闻", picture, title, url, card text.
    static qk::Plist cardRow(const qk::Plist& item);

    static constexpr double kTimeout = 20.0;

private:
    // A random item of `list` to the delegate; nothing for an empty list.
    void sendItemOf(const qk::Plist& list);
    void sendFromCache();

    NewsClassDelegate* m_delegate = nullptr;
    NewsText::RandomSource m_random = NewsText::arc4random;
    std::function<void()> m_loadEnded;
    std::shared_ptr<qk::RequestQueue> m_queue;
    // The answer the worker pool is reading; a new fetch drops it.
    qk::LatestRead m_reading;
};
