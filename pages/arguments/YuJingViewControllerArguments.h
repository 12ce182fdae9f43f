#pragma once

#include "platform/foundation/PropertyList.h"

// The weather warning page. The page is not built yet: its builder moves this header beside it (see PageRegistry.h).
struct YuJingViewControllerArguments {
    // setYujing: one entry of the stored warnings.
    qk::Plist yujing;
};
