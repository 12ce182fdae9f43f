#pragma once

#include <cstdint>
#include <memory>

namespace qk {
class AlertViewDelegate;
}

// What the memo book's in-app alarm needs of the main screen: where to note the memo of the alert
// it shows, and who answers the alert's buttons (the main screen opens that memo).
class MainScreenAlarm {
public:
    virtual ~MainScreenAlarm() = default;
    virtual void setNRemainderIndex(std::int64_t createtime) = 0;
    virtual std::weak_ptr<qk::AlertViewDelegate> alarmAlertDelegate() = 0;
};
