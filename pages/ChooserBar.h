#pragma once

#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Toolbar;
class View;
} // namespace qk

// The bar of a chooser laid over a page (wheels under a bar, where a date, a month or a sign is
// chosen): 取消 on its left, 确定 on its right. While the bar shows, the chooser stands in front of
// the page: Escape presses its 取消 and Return its 确定, the wheels and whatever else belongs to it
// take their own input, and nothing reaches the page behind (its keys, its way back, a tap on it).
namespace ChooserBar {

struct Buttons {
    std::function<void()> cancel;
    std::function<void()> done;
    // Given names, so that tests and scripts find them; unnamed when empty.
    std::string cancelName = {};
    std::string doneName = {};
};

// The bar at `frame`; `parts` are the views beside it that belong to the chooser (its wheels).
// The page adds the bar where it shows it.
std::shared_ptr<qk::Toolbar> make(const qk::Rect& frame, Buttons buttons, std::vector<std::weak_ptr<qk::View>> parts);

} // namespace ChooserBar
