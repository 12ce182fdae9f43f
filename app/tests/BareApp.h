#pragma once

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>

// A window with an empty screen, for views that tests put straight into the key window.
class BareApp : public qk::ApplicationDelegate {
public:
    bool didFinishLaunching(qk::Application&) override
    {
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        window->setRootViewController(std::make_shared<qk::ViewController>());
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<qk::Window> window;
};
