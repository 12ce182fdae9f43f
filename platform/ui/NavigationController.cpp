#include "platform/ui/NavigationController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace qk {

NavigationController::NavigationController(std::shared_ptr<ViewController> root)
{
    if (root) {
        root->setParent(this);
        m_stack.push_back(std::move(root));
    }
}

NavigationController::~NavigationController()
{
    for (auto& controller : m_stack)
        controller->setParent(nullptr);
}

void NavigationController::loadView()
{
    auto container = std::make_shared<View>(Screen::main().bounds());
    container->setClipsToBounds(true);
    setView(container);
    if (auto* top = topViewController()) {
        auto shown = top->view();
        shown->setFrame(container->bounds());
        container->addSubview(shown);
    }
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, Animated animated)
{
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        return;
    auto from = m_stack.empty() ? nullptr : m_stack.back();
    controller->setParent(this);
    m_stack.push_back(controller);
    replace(from, controller, true, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewController(Animated animated)
{
    if (m_stack.size() < 2)
        return nullptr;
    auto popped = m_stack.back();
    m_stack.pop_back();
    replace(popped, m_stack.back(), false, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const ViewController* controller, Animated animated)
{
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [&](auto& c) { return c.get() == controller; });
    if (it == m_stack.end() || it + 1 == m_stack.end())
        return {};
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    replace(popped.back(), m_stack.back(), false, animated);
    // The screens between leave without ever showing again.
    for (auto& c : popped)
        if (c != popped.back())
            c->setParent(nullptr);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(Animated animated)
{
    if (m_stack.empty())
        return {};
    return popToViewController(m_stack.front().get(), animated);
}

void NavigationController::replace(
    std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool forward, Animated animated)
{
    if (!isViewLoaded()) {
        // Nothing shows yet: the stack alone changes.
        if (from && !forward)
            from->setParent(nullptr);
        return;
    }
    auto container = view();
    bool onScreen = container->window() != nullptr;
    if (!onScreen)
        animated = Animated::No;
    auto toView = to->view();
    toView->setFrame(container->bounds());
    if (onScreen) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    if (forward || !from)
        container->addSubview(toView);
    else
        container->insertSubviewBelow(toView, from->view().get());

    auto finish = [self = weak_from_this(), from, to, forward, onScreen](bool) {
        auto alive = self.lock();
        if (from) {
            // A screen popped and pushed again meanwhile keeps its view where it is.
            auto* nav = static_cast<NavigationController*>(alive.get());
            bool stillTop = nav && nav->topViewController() == from.get();
            if (!stillTop) {
                from->view()->removeFromSuperview();
                from->view()->setTransform({});
            }
            if (onScreen)
                from->endAppearanceTransition();
            if (!forward && nav && std::find(nav->m_stack.begin(), nav->m_stack.end(), from) == nav->m_stack.end())
                from->setParent(nullptr);
        }
        to->view()->setTransform({});
        if (onScreen)
            to->endAppearanceTransition();
    };
    if (animated == Animated::No || !from) {
        finish(true);
        return;
    }
    double width = container->bounds().width();
    auto fromView = from->view();
    if (forward) {
        toView->setTransform(AffineTransform::translation(width, 0));
        animate(
            transitionDuration,
            [&] {
                toView->setTransform({});
                fromView->setTransform(AffineTransform::translation(-width / 3, 0));
            },
            finish);
    } else {
        toView->setTransform(AffineTransform::translation(-width / 3, 0));
        animate(
            transitionDuration,
            [&] {
                toView->setTransform({});
                fromView->setTransform(AffineTransform::translation(width, 0));
            },
            finish);
    }
}

} // namespace qk
