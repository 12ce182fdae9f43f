#include "app/PromotionLayout.h"

#include "engine/QKGlobalDevice.h"
#include "pages/Presentations.h"
#include "pages/ViewKit.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

namespace PromotionLayout {

PageDevice currentDevice()
{
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        return PageDevice::Wide;
    return QKGlobal::isIPhone5() ? PageDevice::FourInch : PageDevice::ThreePointFiveInch;
}

qk::Rect productPageFrame(PageDevice device, qk::Size screen)
{
    switch (device) {
    case PageDevice::Wide:
        return { 0, 0, screen.width, screen.height };
    case PageDevice::FourInch:
        return { 0, 0, 320, 568 };
    case PageDevice::ThreePointFiveInch:
        break;
    }
    return { 0, 0, 320, 480 };
}

AboutFrames aboutPageFrames(PageDevice device, qk::Size screen)
{
    double w = screen.width, h = screen.height;
    switch (device) {
    case PageDevice::Wide:
        return { { 0, 0, w, h }, { 20, 85, w - 40, h - 118 }, { 0, 0, w, 58 }, { 0, 58, w, h - 28 } };
    case PageDevice::FourInch:
        return { { 0, 0, 320, 568 }, { 20, 85, 280, 450 }, { 0, 0, 320, 58 }, { 0, 58, 320, 540 } };
    case PageDevice::ThreePointFiveInch:
        break;
    }
    return { { 0, 0, 320, 480 }, { 20, 85, 280, 362 }, { 0, 0, 320, 58 }, { 0, 58, 320, 442 } };
}

void slideOut(qk::View& pageView, double duration, BackLayer layer, std::function<void()> ended)
{
    qk::View* carrier = layer == BackLayer::Superview ? pageView.superview() : &pageView;
    Presentations::revealOut(pageView, carrier, duration, std::move(ended));
}

std::shared_ptr<qk::Button> actionButton(qk::View& parent, const std::string& action, const std::string& title,
    const qk::Rect& frame, qk::Owner owner, std::function<void()> pressed)
{
    auto button = ViewKit::button(parent, action, frame, std::move(owner), std::move(pressed));
    button->setTitle(title, qk::Normal);
    button->setTitleColor(qk::Color::white(), qk::Normal);
    return button;
}

} // namespace PromotionLayout
