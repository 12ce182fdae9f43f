#pragma once

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HTTPClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Hears the star-sign card "5", on the main loop.
class XingZuoDelegate {
public:
    virtual ~XingZuoDelegate() = default;
    virtual void sendValue(const qk::Plist& card) = 0;
};

// Today's fortune of the user's star sign, card "5" of the information page, from the content
// server's /Constellation/<sign>/1.txt. A fresh card is cached under "5" of the card cache; a
// failed request sends the cached card instead.
class XingZuoClass : public std::enable_shared_from_this<XingZuoClass> {
public:
    XingZuoClass() = default;
    ~XingZuoClass();

    // Not owned: the owner clears it, or lets this object go, before it goes itself.
    XingZuoDelegate* delegate() const { return m_delegate; }
    void setDelegate(XingZuoDelegate* delegate) { m_delegate = delegate; }
    // Runs on the main loop each time a fetch ends, after the delegate heard what it brought, if
    // anything: its answer read, its failure, its time-out.
    void setLoadEnded(std::function<void()> ended) { m_loadEnded = std::move(ended); }

    // Starts the request for the sign index 0 (aries) … 11 (pisces) and returns at once.
    void getXinGZuoData(int index);
    // Until the answer has been read and heard.
    bool isLoading() const { return m_request != 0 || m_reading.pending(); }

    // The request's callbacks, on the main loop. An answer is read on the worker pool; its card
    // comes on the main loop, unless a newer request started meanwhile.
    void requestFinished(const qk::HTTPResult& request);
    void requestFailed(const qk::HTTPResult& request);

    // "aries" … "pisces"; empty for any other index.
    static std::string signName(int index);
    // The card of an answer for the user's sign file (myXinZuo.plist): "5", the sign index, then
    // fortune, love, work, money, colour and number as texts. None when the file's showFlag is not
    // "1", no sign is chosen, or the answer is not an array whose first object has all six.
    static std::optional<qk::Plist> cardFrom(std::string_view body, const qk::Plist& myXinZuo);
    // Documents/myXinZuo.plist, copied from the bundle first when missing.
    static qk::Plist myXinZuoFile();

    static constexpr double kTimeout = 20.0;

private:
    XingZuoDelegate* m_delegate = nullptr;
    std::function<void()> m_loadEnded;
    qk::HTTPClient::RequestID m_request = 0;
    // The answer the worker pool is reading; a new request drops it.
    qk::LatestRead m_reading;
};
