#include "pages/Presentations.h"

#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"

namespace Presentations {

void slideIn(qk::View& host, const std::shared_ptr<qk::View>& page, double dx, double dy, double duration)
{
    qk::performWithoutAnimation([&] {
        host.addSubview(page);
        host.bringSubviewToFront(page.get());
        page->setTransform(qk::AffineTransform::translation(dx, dy));
        page->setHidden(false);
    });
    qk::animate(duration, [&] { page->setTransform(qk::AffineTransform {}); });
}

void flipIn(qk::View& host, const std::shared_ptr<qk::View>& page, double duration)
{
    qk::AnimationOptions options;
    options.duration = duration;
    options.curve = qk::AnimationCurve::EaseInOut;
    options.transition = qk::TransitionType::FlipFromRight;
    options.transitionView = &host;
    qk::animate(options, [&] { host.addSubview(page); });
}

void flipOut(const std::shared_ptr<qk::View>& page, double duration)
{
    qk::View* host = page->superview();
    if (!host)
        return;
    qk::AnimationOptions options;
    options.duration = duration;
    options.curve = qk::AnimationCurve::EaseInOut;
    options.transition = qk::TransitionType::FlipFromRight;
    options.transitionView = host;
    qk::animate(options, [&] { page->removeFromSuperview(); });
}

void pushWithReveal(qk::NavigationController& navigation, std::shared_ptr<qk::ViewController> page, double duration)
{
    qk::Transition reveal;
    reveal.type = qk::TransitionType::Reveal;
    reveal.subtype = qk::TransitionSubtype::FromRight;
    reveal.duration = duration;
    reveal.curve = qk::AnimationCurve::EaseInOut;
    qk::addTransition(*navigation.view(), std::move(reveal));
    navigation.pushViewController(std::move(page), qk::Animated::No);
}

void revealOut(qk::View& page, qk::View* carrier, double duration, std::function<void()> ended, RevealFrom from)
{
    page.setHidden(true);
    if (!carrier) {
        if (ended)
            ended();
        return;
    }
    qk::Transition reveal;
    reveal.type = qk::TransitionType::Reveal;
    reveal.subtype = from == RevealFrom::Bottom ? qk::TransitionSubtype::FromBottom : qk::TransitionSubtype::FromLeft;
    reveal.duration = duration;
    reveal.onStop = [ended = std::move(ended)](bool) {
        if (ended)
            ended();
    };
    qk::addTransition(*carrier, std::move(reveal), "slideanimation");
}

void revealAway(const std::shared_ptr<qk::View>& page, double duration)
{
    std::weak_ptr<qk::View> weak = page;
    revealOut(*page, page->superview(), duration, [weak] {
        if (auto shown = weak.lock(); shown && shown->isHidden())
            shown->removeFromSuperview();
    });
}

} // namespace Presentations
