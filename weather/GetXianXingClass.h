#pragma once

#include "platform/foundation/PropertyList.h"

#include <memory>
#include <string>

namespace qk {
class RequestQueue;
struct HTTPResult;
} // namespace qk

class GetHtmlXianXingDelegate;

// Downloads one city's car-plate rota from the content server (/PM2D5/carlimit/<city key>.txt),
// merges it into Documents/CarXianXing.plist and hands the stored entry to its delegate. Each call
// starts a fresh queue; the last call's city key is the one the next answer is stored under.
class GetXianXingClass {
public:
    GetXianXingClass();
    ~GetXianXingClass();

    void getHtmlXianXing(const std::string& cityKey);
    // Any data network (types 1, 2 and 3); none for 0.
    bool checkNetWork();

    // The queue's callbacks, on the main loop.
    void downloadWeatherDataFinished(const qk::HTTPResult& request);
    void downloadWeatherDataFailed(const qk::HTTPResult& request);

    // Not owned: its owner clears it, or lets this object go, before it goes itself.
    GetHtmlXianXingDelegate* delegate() const { return m_delegate; }
    void setDelegate(GetHtmlXianXingDelegate* delegate) { m_delegate = delegate; }

    static constexpr double kTimeout = 20.0;

private:
    std::string _xianXingString;
    GetHtmlXianXingDelegate* m_delegate = nullptr;
    std::shared_ptr<qk::RequestQueue> m_queue;
    // The queue's callbacks die with this object.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
