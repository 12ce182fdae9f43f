#include "info/NewsClass.h"

#include "info/InformationCache.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Log.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"

namespace {

constexpr const char* kCacheKey = "4";

} // namespace

NewsClass::~NewsClass()
{
    m_delegate = nullptr;
    if (m_queue)
        m_queue->cancelAllOperations();
}

std::string NewsClass::cardAddress()
{
    return qk::ServiceURLs::url(
        qk::Service::News, "zaker/daily_hot_telecom.php?for=huangli&m=kqrpmH90827365xzwvt&num=5");
}

bool NewsClass::checkNetWork() const
{
    return qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0;
}

void NewsClass::getNewsData()
{
    m_reading.drop();
    if (!checkNetWork()) {
        sendFromCache();
        if (m_loadEnded)
            m_loadEnded();
        return;
    }
    // A new queue per fetch; an answer still due for the last one is dropped with it.
    if (m_queue)
        m_queue->cancelAllOperations();
    m_queue = qk::RequestQueue::create();
    m_queue->setOwner(qk::Owner(weak_from_this()));
    m_queue->setRequestFinished([this](const qk::HTTPResult& request) { downloadWeatherDataFinished(request); });
    m_queue->setRequestFailed([this](const qk::HTTPResult& request) { downloadWeatherDataFailed(request); });
    auto request = qk::HTTPRequest::get(cardAddress());
    request.timeout = qk::Seconds(kTimeout);
    m_queue->addRequest(std::move(request));
    m_queue->go();
}

qk::Plist NewsClass::listOf(std::string_view body)
{
    auto json = qk::parseJson(body, "news feed");
    if (!json || !json->is_object())
        return {};
    auto data = json->find("data");
    if (data == json->end() || !data->is_object())
        return {};
    auto list = data->find("list");
    if (list == data->end() || !list->is_array() || list->empty())
        return {};
    for (const auto& item : *list) {
        if (!item.is_object())
            return {};
    }
    return qk::plistFromJson(*list);
}

qk::Plist NewsClass::cardRow(const qk::Plist& item)
{
    std::string picture = item.get("thumbnail_pic_s").string();
    return qk::Plist::array({ "4", "新闻.png", "新闻", picture, item.get("title").string(), item.get("url").string(),
        flattenHTML(item.get("content").string()) });
}

void NewsClass::sendItemOf(const qk::Plist& list)
{
    if (list.type() != qk::Plist::Type::Array || list.size() == 0)
        return;
    qk::Plist item = list.at(m_random() % list.size());
    if (m_delegate)
        m_delegate->sendNewsValue(cardRow(item));
}

void NewsClass::sendFromCache()
{
    sendItemOf(InformationCache::value(kCacheKey));
}

void NewsClass::downloadWeatherDataFinished(const qk::HTTPResult& request)
{
    m_reading.run(
        qk::Owner(weak_from_this()), [body = request.response.body] { return listOf(body); },
        [this](const qk::Plist& list) {
            if (list.isNull()) {
                // An error page or an answer without items: the last good list stands, and shows.
                qk::NSLog("新闻获取失败了: the answer holds no news list");
                sendFromCache();
            } else {
                InformationCache::keep(kCacheKey, list);
                sendItemOf(list);
            }
            if (m_loadEnded)
                m_loadEnded();
        });
}

void NewsClass::downloadWeatherDataFailed(const qk::HTTPResult& request)
{
    sendFromCache();
    qk::NSLog("新闻获取失败了");
    if (m_loadEnded)
        m_loadEnded();
}
