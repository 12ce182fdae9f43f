#include "settings/getDataFromJSON.h"

#include "platform/foundation/Log.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/RequestQueue.h"

getDataFromJSON::~getDataFromJSON()
{
    if (m_queue)
        m_queue->cancelAllOperations();
}

void getDataFromJSON::setDelegate(getDataFromJSONDelegate* delegate, qk::Owner owner)
{
    m_delegate = delegate;
    m_owner = std::move(owner);
}

bool getDataFromJSON::checkNetWork()
{
    return qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0;
}

void getDataFromJSON::getDataFromJson(const std::string& url)
{
    if (!checkNetWork())
        return;
    m_queue = qk::RequestQueue::create();
    m_queue->setOwner(m_owner);
    m_queue->setRequestFinished([this](const qk::HTTPResult& result) { downloadWeatherDataFinished(result); });
    m_queue->setRequestFailed([this](const qk::HTTPResult& result) { downloadWeatherDataFailed(result); });
    qk::HTTPRequest request = qk::HTTPRequest::get(url);
    request.timeout = qk::Seconds(20);
    m_queue->addRequest(std::move(request));
    m_queue->go();
}

void getDataFromJSON::downloadWeatherDataFinished(const qk::HTTPResult& result)
{
    auto parsed = qk::parseJson(result.response.body, "bgs.txt");
    if (m_delegate)
        m_delegate->sendValueFromJson(parsed);
    qk::NSLog("出现了异常");
}
