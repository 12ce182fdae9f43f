#include "info/XingZuoClass.h"

#include "engine/QKGlobalFiles.h"
#include "info/InformationCache.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/JsonPlist.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/net/ServiceURLs.h"
#include "platform/net/TextDecoding.h"

#include <array>

namespace {

constexpr std::array<const char*, 12> kSigns = { "aries", "taurus", "gemini", "cancer", "leo", "virgo", "libra",
    "scorpio", "sagittarius", "capricorn", "aquarius", "pisces" };
constexpr std::array<const char*, 6> kMembers = { "fortune", "love", "work", "money", "color", "number" };

} // namespace

XingZuoClass::~XingZuoClass()
{
    m_delegate = nullptr;
    if (m_request)
        qk::HTTPClient::shared().cancel(m_request);
}

std::string XingZuoClass::signName(int index)
{
    return index >= 0 && index < int(kSigns.size()) ? kSigns[std::size_t(index)] : "";
}

void XingZuoClass::getXinGZuoData(int index)
{
    if (m_request)
        qk::HTTPClient::shared().cancel(m_request);
    m_reading.drop();
    auto request = qk::HTTPRequest::get(
        qk::ServiceURLs::url(qk::Service::Content, "Constellation/" + signName(index) + "/1.txt"));
    request.timeout = qk::Seconds(kTimeout);
    m_request = qk::HTTPClient::shared().send(std::move(request), weak_from_this(), [this](qk::HTTPResult result) {
        m_request = 0;
        if (result.ok())
            requestFinished(result);
        else
            requestFailed(result);
    });
}

qk::Plist XingZuoClass::myXinZuoFile()
{
    // Until the star-sign page keeps the user's own sign, the bundle's seed says it: read there,
    // it costs no copy (a new file) on the information page's first visit.
    std::string path = QKGlobal::GetDemainDocFilePath("myXinZuo.plist");
    if (!qk::files::exists(path))
        path = QKGlobal::GetResourcesFilePath("myXinZuo");
    return path.empty() ? qk::Plist() : qk::Plist::readFile(path);
}

std::optional<qk::Plist> XingZuoClass::cardFrom(std::string_view body, const qk::Plist& myXinZuo)
{
    if (myXinZuo.get("showFlag").string() != "1" || myXinZuo.get("myXinZuo").string().empty())
        return std::nullopt;
    auto text = qk::decodeText(body);
    if (!text || text->size() > 1024 * 1024)
        return std::nullopt;
    std::string cleaned = qk::replaceAll(qk::replaceAll(qk::replaceAll(*text, "\r\n", ""), "\n", ""), "\t", "");
    auto json = qk::parseJson(cleaned, "star sign");
    if (!json || !json->is_array() || json->empty() || !json->at(0).is_object())
        return std::nullopt;
    qk::Plist first = qk::plistFromJson(json->at(0));
    qk::Plist card = qk::Plist::array({ "5", myXinZuo.get("myXinZuo").string() });
    for (const char* member : kMembers) {
        qk::Plist value = first.get(member);
        auto type = value.type();
        if (type != qk::Plist::Type::String && type != qk::Plist::Type::Integer && type != qk::Plist::Type::Real)
            return std::nullopt;
        card.append(value.string());
    }
    return card;
}

void XingZuoClass::requestFinished(const qk::HTTPResult& request)
{
    m_reading.run(
        qk::Owner(weak_from_this()),
        [body = request.response.body, sign = myXinZuoFile()] { return cardFrom(body, sign); },
        [this, request](const std::optional<qk::Plist>& card) {
            if (!card) {
                // An answer that cannot be read is no better than none: the cached card stays.
                qk::NSLog("star sign: the answer could not be read");
                requestFailed(request);
                return;
            }
            InformationCache::keep("5", *card);
            if (m_delegate)
                m_delegate->sendValue(*card);
            if (m_loadEnded)
                m_loadEnded();
        });
}

void XingZuoClass::requestFailed(const qk::HTTPResult& request)
{
    qk::Plist cached = InformationCache::value("5");
    if (cached.type() == qk::Plist::Type::Array && cached.size() > 0 && m_delegate)
        m_delegate->sendValue(cached);
    qk::NSLog("数据获取失败");
    if (m_loadEnded)
        m_loadEnded();
}
