#include "app/PromotionPages.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"

namespace PromotionPages {

void slideOut(qk::View& view, qk::View& layerOwner, double duration, AfterBack after)
{
    view.setHidden(true);
    qk::Transition transition;
    transition.type = qk::TransitionType::Reveal;
    transition.subtype = qk::TransitionSubtype::FromLeft;
    transition.duration = duration;
    std::weak_ptr<qk::View> leaving = view.weak_from_this();
    transition.onStop = [leaving, after](bool) {
        if (after == AfterBack::Remove)
            if (auto shown = leaving.lock())
                shown->removeFromSuperview();
    };
    qk::addTransition(layerOwner, std::move(transition), "slideanimation");
}

std::shared_ptr<qk::Button> pageButton(
    const char* name, const qk::Rect& frame, const std::string& title, std::function<void()> action)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(qk::Color::white());
    button->setBackgroundColor(qk::Color::rgb255(46, 125, 90));
    button->setCornerRadius(6);
    button->addTarget(qk::ControlEvent::TouchUpInside, [action = std::move(action)](qk::Control&) { action(); });
    return button;
}

} // namespace PromotionPages
