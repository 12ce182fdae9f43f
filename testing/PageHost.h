#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>

namespace qk::testing {

// The screen a page under test is pushed from: a plain controller in a navigation controller
// without a bar, as the phone's pages are opened.
class PageHost : public ApplicationDelegate {
public:
    bool didFinishLaunching(Application&) override
    {
        window = std::make_shared<Window>(Screen::main().bounds());
        opener = std::make_shared<ViewController>();
        navigation = std::make_shared<NavigationController>(opener);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return true;
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ViewController> opener;
    std::shared_ptr<NavigationController> navigation;
};

} // namespace qk::testing
