#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace qk {

// A stack of screens; the top one fills the view. Pushed screens slide in from the right and
// popped ones slide out to it. The application keeps the bar hidden, so none is drawn.
class NavigationController : public ViewController {
public:
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }

    void pushViewController(std::shared_ptr<ViewController> controller, Animated animated);
    // The root stays: popping it does nothing and gives nothing back.
    std::shared_ptr<ViewController> popViewController(Animated animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(
        const ViewController* controller, Animated animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(Animated animated);

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, Animated animated = Animated::No) { m_barHidden = hidden; }

    static constexpr double transitionDuration = 0.35;

protected:
    void loadView() override;
    ViewController* appearanceChild() const override { return topViewController(); }

private:
    // Shows `to` in place of `from`; `forward` slides from the right, else to it.
    void replace(
        std::shared_ptr<ViewController> from, std::shared_ptr<ViewController> to, bool forward, Animated animated);

    std::vector<std::shared_ptr<ViewController>> m_stack;
    bool m_barHidden = false;
};

} // namespace qk
