#pragma once

#include <cstdint>
#include <memory>

namespace qk {
class Clock;
} // namespace qk

// The clock's time in whole seconds; the program's clock when none is given.
std::int64_t wholeSecondsNow(const std::shared_ptr<const qk::Clock>& clock);
