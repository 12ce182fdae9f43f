#pragma once

// A headless application with the notes pages registered, opened from a stand-in main screen on
// a fixed day in Asia/Shanghai over the built bundle's seed database.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "notes/QKDiaryEditViewController.h"
#include "pages/PageClosed.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/NotificationCount.h"
#include "testing/SandboxGuard.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Counts the closings of the pages it opened, as the main screen redraws on each.
class MainScreenStandIn : public qk::ViewController {
public:
    void viewDidLoad() override
    {
        qk::NotificationCenter::defaultCenter().addObserver(
            qk::Owner(weak_from_this()), PageClosed::kNotification, [this](const qk::Notification&) { ++redraws; },
            PageClosed::address(*this));
    }
    int redraws = 0;
};

class RecordHost : public qk::ApplicationDelegate {
public:
    bool didFinishLaunching(qk::Application&) override
    {
        // As the program starts: every text and lettered picture in the script the settings choose.
        QKGlobal::ShowTextsInScript();
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        root = std::make_shared<MainScreenStandIn>();
        navigation = std::make_shared<qk::NavigationController>(root);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return true;
    }

    std::shared_ptr<qk::Window> window;
    std::shared_ptr<MainScreenStandIn> root;
    std::shared_ptr<qk::NavigationController> navigation;
};

class RecordStage {
public:
    struct Options {
        std::string dateTime = "2026-05-10 21:05:00";
        qk::DeviceClass device = qk::DeviceClass::Phone4;
        int script = 0; // 0 simplified
    };

    RecordStage()
        : RecordStage(Options {})
    {
    }
    explicit RecordStage(Options options)
        : m_sandbox(qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" })
    {
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        // The seed's table is brought to its 37 columns at launch, as the shell does.
        QKGlobal::setBackUpRestoreForQKRootView();
        QKGlobal::ResetGlobalDictionaries();
        if (options.script != 0) {
            QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(options.script));
            QKGlobal::ClearCaption();
        }
        PageRegistry::forgetAll();
        registerNotesPages();
        // The lunar wheels the editor embeds.
        registerCalendarPages();
        qk::testing::AppHarness::Options harnessOptions;
        harnessOptions.dateTime = options.dateTime;
        harnessOptions.device = options.device;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<RecordHost>(); }, harnessOptions);
        EXPECT_TRUE(harness->launch());
    }
    ~RecordStage()
    {
        editor.reset();
        harness.reset();
        PageRegistry::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
    }

    // Opens the editor over the main screen's view as the main screen does.
    std::shared_ptr<QKDiaryEditViewController> open(const QKDiaryEditViewControllerArguments& arguments)
    {
        auto page = PageRegistry::make("QKDiaryEditViewController", *host->root, arguments);
        EXPECT_TRUE(page);
        if (page)
            Presentations::slideIn(*host->root->view(), page->view(), host->root->view()->frame().width(), 0, 0.3);
        harness->advance(1);
        editor = std::dynamic_pointer_cast<QKDiaryEditViewController>(page);
        return editor;
    }

    bool shown() const { return editor && editor->view()->superview() && !editor->view()->isHidden(); }

    void typeInto(const std::string& field, const std::string& text)
    {
        EXPECT_TRUE(harness->tap(field)) << field;
        harness->advance(0.5);
        harness->type(text);
        harness->advance(0.5);
    }

    qk::SandboxGuard m_sandbox;
    std::shared_ptr<RecordHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<QKDiaryEditViewController> editor;
    // Each change that landed rebuilds today's reminder lists and announces itself once.
    qk::testing::NotificationCount storeChanges { BmemoStore::kDidChangeNotification };
};
