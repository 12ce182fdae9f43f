#pragma once

// A headless application with the festival pages registered and stand-ins for the pages they
// open, on a fixed day in Asia/Shanghai over the built bundle.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

using FestivalHost = qk::testing::PageHost;

struct OpenedPage {
    std::string page;
    std::any arguments;
    template <typename T> const T& as() const { return std::any_cast<const T&>(arguments); }
};

class FestivalStage {
public:
    explicit FestivalStage(
        std::string dateTime = "2026-02-17 10:00:00", qk::DeviceClass device = qk::DeviceClass::Phone4)
        : m_sandbox(qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" })
    {
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        registerFestivalPages();
        standIn<QKFestivalDescViewControllerArguments>("QKFestivalDescViewController");
        standIn<QKNewsFromHtmlViewControllerArguments>("QKNewsFromHtmlViewController");
        standIn<PageRegistry::NoArguments>("QKFestivalSearchViewController");
        qk::testing::AppHarness::Options options;
        options.dateTime = std::move(dateTime);
        options.device = device;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<FestivalHost>(); }, options);
        EXPECT_TRUE(harness->launch());
    }
    ~FestivalStage()
    {
        shown.reset();
        harness.reset();
        PageRegistry::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
    }

    // Opens the page over the opener's view, as the main screen does.
    template <typename Page, typename Arguments = PageRegistry::NoArguments>
    std::shared_ptr<Page> open(const std::string& name, const Arguments& arguments = {})
    {
        shown = PageRegistry::make(name, *host->opener, arguments);
        EXPECT_TRUE(shown);
        if (shown)
            Presentations::slideIn(*host->opener->view(), shown->view(), 0, 0, 0.5);
        harness->advance(1);
        return std::dynamic_pointer_cast<Page>(shown);
    }
    // Pushes the page on the navigation stack, as the day page does.
    template <typename Page, typename Arguments>
    std::shared_ptr<Page> push(const std::string& name, const Arguments& arguments)
    {
        shown = PageRegistry::make(name, *host->opener, arguments);
        EXPECT_TRUE(shown);
        if (shown)
            host->navigation->pushViewController(shown, qk::Animated::No);
        harness->advance(1);
        return std::dynamic_pointer_cast<Page>(shown);
    }

    std::vector<std::string> openedPages() const
    {
        std::vector<std::string> names;
        for (const auto& page : opened)
            names.push_back(page.page);
        return names;
    }

    qk::SandboxGuard m_sandbox;
    std::shared_ptr<FestivalHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<qk::ViewController> shown;
    std::vector<OpenedPage> opened;

private:
    template <typename Arguments> void standIn(const std::string& name)
    {
        PageRegistry::registerPage<Arguments>(name, [this, name](qk::ViewController&, const Arguments& arguments) {
            opened.push_back({ name, arguments });
            return std::make_shared<qk::ViewController>();
        });
    }
};
