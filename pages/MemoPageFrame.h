#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class Clock;
class ImageView;
class Label;
class View;
} // namespace qk

// The frame the memo and notes pages share: a full-screen theme background, the top bar picture
// with a back button at its left and a title in its middle.
struct MemoPageFrame {
    // `owner` is the page: the actions of the buttons added here die with it.
    static MemoPageFrame build(const std::string& viewName, qk::Owner owner, double barHeight = 58);

    // A picture over what the page holds so far.
    std::shared_ptr<qk::ImageView> addPicture(
        const std::string& name, const qk::Rect& frame, const char* image = nullptr);
    // A button named after its action, so that tests and scripts find it.
    std::shared_ptr<qk::Button> addButton(
        qk::View& parent, const std::string& action, const qk::Rect& frame, std::function<void()> pressed);
    // The back button at the bar's left.
    std::shared_ptr<qk::Button> addBackButton(const std::string& action, std::function<void()> pressed);

    std::shared_ptr<qk::View> view;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::Button> backButton;
    std::shared_ptr<qk::Label> titleLabel;
    qk::Owner owner;
};

// The clock's time in whole seconds; the program's clock when none is given.
std::int64_t wholeSecondsNow(const std::shared_ptr<const qk::Clock>& clock);
