/*
 * Fetches the hot-news headlines, keeps the answer's text in a file and passes the parsed items to
 * the delegate. getHotNewData sends the request from a worker, requestFinished hands the body to
 * keep on a worker again, and the result returns to the main loop. itemsOf is the one test for
 * fresh and stored text alike, so storedItems yields only what a download could have. Both
 * outcomes end in m_loadEnded when it is set.
 */
#include "info/HotNewsClass.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"

HotNewsClass::~HotNewsClass()
{
    m_delegate = nullptr;
}

std::string HotNewsClass::address()
{
    return qk::ServiceURLs::url(qk::Service::Content, "PM2D5/baidu.txt");
}

std::string HotNewsClass::path()
{
    return QKGlobal::GetDemainDocFilePath("HotNewsList.plist");
}

void HotNewsClass::getHotNewData()
{
    // The fetcher must be owned by a shared pointer, or this is empty and no answer arrives.
    // Holding it weakly lets the fetcher go while a request is under way.
    std::weak_ptr<HotNewsClass> self = weak_from_this();
    // Built and started on a worker; the client answers on the main loop, and not at all once
    // this fetcher is gone.
    qk::dispatchGlobal([self, url = address()] {
        auto request = qk::HTTPRequest::get(url);
        request.timeout = qk::Seconds(kTimeout);
        qk::HTTPClient::shared().send(std::move(request), qk::Owner(self), [self](qk::HTTPResult result) {
            auto fetcher = self.lock();
            if (!fetcher)
                return;
            if (result.ok())
                fetcher->requestFinished(result);
            else
                fetcher->requestFailed(result);
        });
    });
}

qk::Plist HotNewsClass::itemsOf(std::string_view text)
{
    if (text.empty())
        return {};
    auto json = qk::parseJson(text, "hot news");
    if (!json || !json->is_array() || json->empty())
        return {};
    // One entry that is not an object rejects the whole answer, so the delegate gets only lists of
    // dictionaries.
    for (const auto& item : *json) {
        if (!item.is_object())
            return {};
    }
    return qk::plistFromJson(*json);
}

qk::Plist HotNewsClass::storedItems()
{
    // The file holds the raw text, so it is parsed again on each call; text that fails the test
    // gives Null.
    return itemsOf(qk::Plist::readCacheFile(path(), qk::Plist::Type::Dictionary).get(kKey).string());
}

void HotNewsClass::requestFinished(const qk::HTTPResult& request)
{
    // Reading the answer and rewriting the kept file are the worker pool's; the
    // delegate hears the headlines on the main loop.
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()), [text = request.response.body] { return keep(text); },
        [this](const qk::Plist& items) {
            // Null items mean the answer was unusable: the delegate hears nothing and keeps what
            // it has, but the load still counts as ended.
            if (items && m_delegate)
                m_delegate->sendHotNewData(items);
            if (m_loadEnded)
                m_loadEnded();
        });
}

// Runs on a worker and uses no member of the fetcher, so it can finish even if the fetcher goes
// away meanwhile.
qk::Plist HotNewsClass::keep(const std::string& text)
{
    // Checked before parsing and storing, so an unusable answer leaves the previously kept
    // headlines in the file.
    if (!qk::utf8::isValid(text)) {
        qk::NSLog("请求热点新闻数据失败: the answer is not UTF-8");
        return {};
    }
    qk::Plist items = itemsOf(text);
    if (items.isNull()) {
        qk::NSLog("请求热点新闻数据失败: the answer holds no headlines");
        return {};
    }
    // Puts the starting file in place before the read, so its other keys survive the rewrite.
    QKGlobal::isFileExsiteInDocuments("HotNewsList");
    qk::Plist file = qk::Plist::readCacheFile(path(), qk::Plist::Type::Dictionary);
    if (file.isNull())
        file = qk::Plist::dictionary();
    file.set(kKey, text);
    // A failed write is only logged: the headlines are still returned and shown, but will be
    // absent from the next storedItems.
    if (!file.writeFile(path(), qk::Plist::Atomically::AsCache))
        qk::NSLog("hot news: writing " + path() + " failed");
    return items;
}

void HotNewsClass::requestFailed(const qk::HTTPResult& request)
{
    qk::NSLog("请求热点新闻数据失败");
    // The delegate is not called on failure; whoever waits for the load learns of its end only
    // here.
    if (m_loadEnded)
        m_loadEnded();
}
