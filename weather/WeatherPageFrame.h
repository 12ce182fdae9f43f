#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class View;
} // namespace qk

// The frame the weather subsystem's small pages share: the theme background, the header and top
// bar images with the title and a back button, the translucent middle pane down to 28 points
// above the bottom, and a right swipe that does what the back button does.
struct WeatherPageFrame {
    // The back button and the swipe call `back` only while `owner`, the page, is alive.
    static WeatherPageFrame build(const std::string& viewName, qk::Owner owner, std::function<void()> back);

    // The area below the bar.
    qk::Rect content() const;

    // The first picture of the background the weather page chose for the current conditions
    // (user default "beijingFlag", see WeatherLooks); none for a flag it does not know.
    static qk::Image weatherBackground();

    static constexpr double kBarHeight = 58;

    std::shared_ptr<qk::View> view;
    std::shared_ptr<qk::ImageView> backgroundImageVIew;
    std::shared_ptr<qk::ImageView> imageviewyoumengtaitou;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::Button> backButton;
};
