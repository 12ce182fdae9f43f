#pragma once

// A headless application that opens the almanac page through the page registry, in either
// script, on a chosen phone, day and clock.
#include "almanac/YJAlgorithmViewController.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/arguments/YJAlgorithmViewControllerArguments.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using PageHost = qk::testing::PageHost;

enum class Script { Simplified, Traditional };

class AlmanacPage {
public:
    AlmanacPage(qk::DeviceClass device, Script script, qk::CFGregorianDate date,
        std::string dateTime = "2016-02-12 09:30:00", std::string timeZone = "Asia/Shanghai")
        : m_sandbox(qk::SandboxGuard::Options { qk::builtBundle(), timeZone })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        registerAlmanacPages();
        qk::testing::AppHarness::Options options;
        options.device = device;
        options.dateTime = dateTime;
        options.timeZone = timeZone;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<PageHost>(); }, options);
        EXPECT_TRUE(harness->launch());
        if (script == Script::Traditional) {
            QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
            QKGlobal::ClearCaption();
        }
        YJAlgorithmViewControllerArguments arguments;
        arguments.myCurrentDate = date;
        auto made = PageRegistry::make("YJAlgorithmViewController", *host->opener, arguments);
        page = std::dynamic_pointer_cast<YJAlgorithmViewController>(made);
        EXPECT_TRUE(page);
        host->navigation->pushViewController(made, qk::Animated::No);
        harness->advance(1);
    }
    ~AlmanacPage()
    {
        harness.reset();
        PageRegistry::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }

    qk::CivilDate shownDay() const
    {
        return { page->myCurrentDate().year, page->myCurrentDate().month, page->myCurrentDate().day };
    }
    // The middle of the content view, in window points: where day swipes start.
    qk::Point contentMiddle() const
    {
        auto frame = page->writeView->frame();
        return page->writeView->convertPointTo({ frame.width() / 2, frame.height() / 2 }, nullptr);
    }
    void swipeVertically(double distance)
    {
        qk::Point from = contentMiddle();
        harness->swipe(from, { from.x, from.y + distance });
        harness->advance(1);
    }

    qk::Label* label(std::string_view name) { return dynamic_cast<qk::Label*>(page->writeView->viewNamed(name)); }
    std::string text(std::string_view name)
    {
        auto* found = label(name);
        return found ? found->text() : std::string("<missing ") + std::string(name) + ">";
    }

    qk::SandboxGuard m_sandbox;
    std::shared_ptr<PageHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<YJAlgorithmViewController> page;
};
