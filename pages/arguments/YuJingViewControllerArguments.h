#pragma once

#include "platform/foundation/PropertyList.h"

// The weather warning page.
struct YuJingViewControllerArguments {
    // setYujing: one entry of the stored warnings.
    qk::Plist yujing;
};
