#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequest.h"

#include <memory>
#include <optional>
#include <string>

namespace qk {
class RequestQueue;
}

// Who hears the fetched JSON: the parsed value, none for text that is no JSON.
class getDataFromJSONDelegate {
public:
    virtual ~getDataFromJSONDelegate() = default;
    virtual void sendValueFromJson(const std::optional<qk::Json>& value) = 0;
};

// A one-shot JSON fetch: no request without a data network, else one GET with a 20-second time-out
// on a fresh request queue. Its answer arrives on the main loop while `owner` lives.
class getDataFromJSON {
public:
    ~getDataFromJSON();

    // The delegate is not owned; `owner` guards it.
    void setDelegate(getDataFromJSONDelegate* delegate, qk::Owner owner);
    // No when the status bar shows no data network.
    static bool checkNetWork();
    void getDataFromJson(const std::string& url);
    void downloadWeatherDataFinished(const qk::HTTPResult& result);
    void downloadWeatherDataFailed(const qk::HTTPResult&) { }

private:
    getDataFromJSONDelegate* m_delegate = nullptr;
    qk::Owner m_owner;
    std::shared_ptr<qk::RequestQueue> m_queue;
};
