#pragma once

#include "platform/foundation/PropertyList.h"

// Told the city entry a restriction download has just stored in CarXianXing.plist.
class GetHtmlXianXingDelegate {
public:
    virtual ~GetHtmlXianXingDelegate() = default;
    virtual void sendHtmlXianXingValue(const qk::Plist& entry) = 0;
};
