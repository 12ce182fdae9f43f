#include "pages/WholeSeconds.h"

#include "platform/foundation/Clock.h"

#include <cmath>

std::int64_t wholeSecondsNow(const std::shared_ptr<const qk::Clock>& clock)
{
    auto time = clock ? clock->now() : qk::now();
    return static_cast<std::int64_t>(std::floor(time.time_since_epoch().count()));
}
