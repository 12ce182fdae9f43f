#pragma once

// The real program over a sandbox whose settings hold a passcode, for the tests of the whole program.
#include "MainScreenStage.h"
#include "app/QKCalendarAppDelegate.h"
#include "engine/QKGlobalCaptions.h"
#include "memo/QKGlobalReminders.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/device/NetworkInterfaces.h"
#include "platform/ui/CoverView.h"
#include "platform/ui/Keyboard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace lockstage {

inline constexpr const char* kCode = "1234";

// The program with the lock on (or the code off), the pages a user walks through registered for
// real; `plant` puts what the launch should find beside the user's database.
struct LockStage {
    enum class Code { Set, Off };
    explicit LockStage(qk::DeviceClass device = qk::DeviceClass::Phone4, std::string dateTime = "2026-05-23 10:00:00",
        Code code = Code::Set, const std::function<void()>& plant = {})
        : sandbox(qk::SandboxGuard::Options { qk::builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        QKCalendarAppDelegate::setPendingMemoKey("");
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        server.useAsContentServer();
        mainscreen::registerStandIns([](const mainscreen::Opened&) {});
        registerMemoBook();
        registerSettingsPages();
        registerToolsPages();
        registerCalendarPages();
        qk::NetworkInterfaces::setDeviceInterfaces(qk::Sandbox::device(), { { "en0", "127.0.0.1" } });
        if (plant)
            plant();
        if (code == Code::Set) {
            QKGlobal::SetQKSettingsValue("QKSETTINGS_PWDGL", qk::Plist::array({ qk::Plist("1"), qk::Plist(kCode) }));
            EXPECT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
        }
        QKGlobal::ResetGlobalDictionaries();
        qk::testing::AppHarness::Options options;
        options.device = device;
        options.dateTime = std::move(dateTime);
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
    }
    ~LockStage()
    {
        if (app)
            harness->advance(1);
        harness.reset();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        QKCalendarAppDelegate::setPendingMemoKey("");
        QKGlobal::ResetGlobalDictionaries();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }

    // Launched, with the lock that comes up at launch still showing.
    bool launch()
    {
        bool launched = harness->launch();
        harness->advance(1);
        return launched && pad();
    }
    void typeCode(const std::string& code = kCode)
    {
        for (char c : code)
            harness->type(std::string(1, c));
        harness->advance(1);
    }
    // The pad of the lock while it is up.
    qk::View* pad() const
    {
        auto* cover = qk::CoverView::shown();
        return cover ? cover->viewWithTag(QKCalendarAppDelegate::kPasscodeTag) : nullptr;
    }
    qk::View& window() const { return *app->window; }
    qk::View* frontmostAt(qk::Point point) const { return app->window->hitTest(point); }
    qk::View* frontmostAtCentre() const { return frontmostAt(app->window->bounds().center()); }
    qk::ViewController* topPage() const { return app->navigationController()->topViewController(); }

    // The pad lies in front of everything, with its number keyboard over it.
    void expectPadInFront() const
    {
        qk::View* padView = pad();
        ASSERT_NE(padView, nullptr);
        qk::View* hit = frontmostAtCentre();
        EXPECT_TRUE(hit && hit->isDescendantOf(padView)) << (hit ? hit->className() + " " + hit->name() : "nothing");
        auto& keyboard = qk::Keyboard::shared();
        ASSERT_TRUE(keyboard.isVisible());
        EXPECT_EQ(keyboard.type(), qk::KeyboardType::NumberPad);
        qk::View* keys = window().viewNamed("keyboard");
        ASSERT_NE(keys, nullptr);
        qk::View* onKeys = frontmostAt(keyboard.frame().center());
        EXPECT_TRUE(onKeys && onKeys->isDescendantOf(keys));
    }

    qk::SandboxGuard sandbox;
    qk::testing::LocalContentServer server;
    std::shared_ptr<QKCalendarAppDelegate> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
};

} // namespace lockstage
