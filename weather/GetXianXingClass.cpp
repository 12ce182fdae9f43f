#include "weather/GetXianXingClass.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/NetworkProbe.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"
#include "weather/GetHtmlXianXingDelegate.h"
#include "weather/XianXingClass.h"

GetXianXingClass::GetXianXingClass() = default;

GetXianXingClass::~GetXianXingClass()
{
    m_delegate = nullptr;
    if (m_queue)
        m_queue->cancelAllOperations();
}

bool GetXianXingClass::checkNetWork()
{
    return qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0;
}

void GetXianXingClass::getHtmlXianXing(const std::string& cityKey)
{
    _xianXingString = cityKey;
    if (!checkNetWork())
        return;
    if (m_queue)
        m_queue->cancelAllOperations();
    m_queue = qk::RequestQueue::create();
    m_queue->reset();
    m_queue->setOwner(m_alive);
    m_queue->setRequestFinished([this](const qk::HTTPResult& result) {
        if (result.ok())
            downloadWeatherDataFinished(result);
        else
            downloadWeatherDataFailed(result);
    });
    m_queue->setRequestFailed([this](const qk::HTTPResult& result) { downloadWeatherDataFailed(result); });
    auto request
        = qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::Content, "/PM2D5/carlimit/" + cityKey + ".txt"));
    request.timeout = qk::Seconds(kTimeout);
    m_queue->addRequest(std::move(request));
    m_queue->go();
}

void GetXianXingClass::downloadWeatherDataFinished(const qk::HTTPResult& request)
{
    auto json = qk::parseJson(request.response.body, "car-plate rota");
    if (json && json->is_object()) {
        std::string path = QKGlobal::GetDemainDocFilePath(XianXingClass::kFileName);
        if (!qk::files::exists(path))
            qk::files::copy(qk::Sandbox::pathForResource("CarXianXing", "plist"), path);
        qk::Plist file = XianXingClass::storedFile();
        qk::Plist entry = qk::plistFromJson(*json);
        qk::Date now = qk::now();
        entry.set("oldDate", std::to_string(QKGlobal::getDay(now)));
        entry.set(XianXingClass::kDownloadDateKey, XianXingClass::downloadDateText(qk::gregorianDate(now)));
        file.set(_xianXingString, entry);
        if (!file.writeFile(path, qk::Plist::Atomically::Yes))
            qk::logError("CarXianXing.plist could not be written");
        else if (m_delegate)
            m_delegate->sendHtmlXianXingValue(entry);
    }
    qk::NSLog("网上限行获取成功出现了异常");
}

void GetXianXingClass::downloadWeatherDataFailed(const qk::HTTPResult&)
{
    qk::NSLog("网上限行获取出现了异常！");
}
