#pragma once

#include "platform/ui/Button.h"

// One page of the banner carousel.
class AWBannerCell : public qk::Button {
public:
    using qk::Button::Button;

    void setBannerContent(qk::Image picture) { setBackgroundImage(std::move(picture)); }

    std::string className() const override { return "AWBannerCell"; }
};
