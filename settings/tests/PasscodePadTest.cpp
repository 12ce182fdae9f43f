// The passcode pad opened over a recording settings page: the modes' steps, the boxes, the page
// turn and the ways out.
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "pages/PageRegistry.h"
#include "pages/PasscodeSettingsPage.h"
#include "pages/Subsystems.h"
#include "pages/arguments/QKPasswordSetUpViewControllerArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "settings/QKPasswordSetUpViewController.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

// The settings page as the pad sees it: it records what the pad tells it.
class RecordingSettingsPage : public qk::ViewController, public PasscodeSettingsPage {
public:
    void SetNowPassword(const std::string& password) override { heard.push_back("SetNowPassword:" + password); }
    void ChangeSwitchOn(bool on) override { heard.push_back(std::string("ChangeSwitchOn:") + (on ? "YES" : "NO")); }
    std::vector<std::string> heard;
};

class PadApp : public qk::ApplicationDelegate {
public:
    bool didFinishLaunching(qk::Application&) override
    {
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        page = std::make_shared<RecordingSettingsPage>();
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        return true;
    }
    std::shared_ptr<qk::Window> window;
    std::shared_ptr<RecordingSettingsPage> page;
};

struct PadStage {
    explicit PadStage(qk::DeviceClass device = qk::DeviceClass::Phone4)
        : sandbox(qk::SandboxGuard::Options { qk::builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        registerSettingsPages();
        qk::testing::AppHarness::Options options;
        options.device = device;
        harness
            = std::make_unique<qk::testing::AppHarness>([this] { return app = std::make_shared<PadApp>(); }, options);
        harness->launch();
    }
    ~PadStage()
    {
        harness->advance(1);
        harness.reset();
        PageRegistry::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
    }
    QKPasswordSetUpViewController& open(int mode, std::string stored = "")
    {
        QKPasswordSetUpViewControllerArguments arguments;
        arguments.nPageType = mode;
        arguments.strOldPwd = std::move(stored);
        auto made = PageRegistry::make("QKPasswordSetUpViewController", *app->page, arguments);
        pad = std::dynamic_pointer_cast<QKPasswordSetUpViewController>(made);
        EXPECT_TRUE(pad);
        app->page->view()->addSubview(pad->view());
        harness->advance(0.1);
        return *pad;
    }
    // One character at a time, as a keyboard types.
    void type(const std::string& code)
    {
        for (char c : code)
            harness->type(std::string(1, c));
        harness->advance(1);
    }
    std::string boxes() const
    {
        std::string shown;
        for (auto* box : { pad->textViewPwdNum1.get(), pad->textViewPwdNum2.get(), pad->textViewPwdNum3.get(),
                 pad->textViewPwdNum4.get() })
            shown += box->text().empty() ? "_" : "*";
        return shown;
    }
    std::string alert()
    {
        auto alerts = qk::AlertView::visibleAlerts();
        if (alerts.empty())
            return "";
        std::string message = alerts[0]->message();
        alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
        return message;
    }
    bool padShown() const { return pad->isViewLoaded() && pad->view()->superview(); }

    qk::SandboxGuard sandbox;
    std::shared_ptr<PadApp> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<QKPasswordSetUpViewController> pad;
};

std::string caption(const char* key)
{
    return QKGlobal::GetCaptionByKey(key);
}

TEST(PasscodePad, TypedCodesMoveThroughTheModes)
{
    struct Case {
        const char* what;
        int mode;
        std::string stored;
        std::vector<std::string> codes;
        int modeAfter;
        std::string alertKey;
        std::vector<std::string> heard;
        bool closed;
    } cases[] = {
        { "new code confirmed", 0, "", { "1234", "1234" }, 1, "", { "SetNowPassword:1234", "ChangeSwitchOn:NO" },
            true },
        { "confirmation differs", 0, "", { "1234", "1235" }, 0, "QKSETTINGS_PWDSETUPERROR", {}, false },
        { "wrong old code", 2, "1111", { "2222" }, 2, "QKSETTINGS_PWDOLDERROR", {}, false },
        { "changed code confirmed", 2, "1111", { "1111", "5678", "5678" }, 4, "",
            { "SetNowPassword:5678", "ChangeSwitchOn:NO" }, true },
        { "changed code mismatch restarts at the new code", 2, "1111", { "1111", "5678", "5679" }, 0,
            "QKSETTINGS_PWDSETUPERROR", {}, false },
        { "wrong unlock", 5, "1234", { "9999" }, 5, "QKSETTINGS_PWDERROR", {}, false },
        { "a three-character code never unlocks", 5, "123", { "1230", "0123" }, 5, "QKSETTINGS_PWDERROR", {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PadStage stage;
        auto& pad = stage.open(c.mode, c.stored);
        std::string lastAlert;
        for (const auto& code : c.codes) {
            stage.type(code);
            if (auto message = stage.alert(); !message.empty())
                lastAlert = message;
        }
        EXPECT_EQ(pad.nPageType, c.modeAfter);
        EXPECT_EQ(lastAlert, c.alertKey.empty() ? "" : caption(c.alertKey.c_str()));
        EXPECT_EQ(stage.app->page->heard, c.heard);
        EXPECT_EQ(!stage.padShown(), c.closed);
        if (!c.closed) {
            EXPECT_EQ(stage.boxes(), "____"); // the page turn cleared the boxes
        }
    }
}

TEST(PasscodePad, BoxesFollowTheDigitsTypedAndDeleted)
{
    PadStage stage;
    auto& pad = stage.open(0);
    EXPECT_EQ(pad.labelHint->text(), caption("QKSETTINGS_QSRMM"));
    EXPECT_TRUE(pad.textViewMain->isFirstResponder());
    EXPECT_EQ(pad.textViewMain->keyboardType(), qk::KeyboardType::NumberPad);
    stage.type("123");
    EXPECT_EQ(stage.boxes(), "***_");
    qk::Application::shared().deleteBackward();
    stage.harness->advance(0.1);
    EXPECT_EQ(stage.boxes(), "**__");
    stage.type("7");
    EXPECT_EQ(stage.boxes(), "***_");
    stage.type("8");
    // The fourth character turned the page: mode 1, boxes empty, the confirmation hint.
    EXPECT_EQ(pad.nPageType, 1);
    EXPECT_EQ(pad.strPwd1, "1278");
    EXPECT_EQ(stage.boxes(), "____");
    EXPECT_EQ(pad.labelHint->text(), caption("QKSETTINGS_QZCSRMM"));
}

// Keys that come together (a key held, typing faster than the loop) are taken as they would be one
// by one: a new code and its confirmation in one run set the code, and a run of Backspace clears a
// box for each digit it takes.
TEST(PasscodePad, KeysThatComeTogetherAreTakenOneByOne)
{
    PadStage stage;
    auto& pad = stage.open(0);
    qk::Application::shared().typeKeys({ "1", "2", "3" });
    stage.harness->advance(0.1);
    qk::Application::shared().repeatBackspace(2);
    stage.harness->advance(0.1);
    EXPECT_EQ(stage.boxes(), "*___");
    qk::Application::shared().typeKeys({ "2", "3", "4", "1", "2", "3", "4" });
    stage.harness->advance(1);
    EXPECT_EQ(pad.strPwd1, "1234");
    EXPECT_EQ(stage.app->page->heard, (std::vector<std::string> { "SetNowPassword:1234", "ChangeSwitchOn:NO" }));
    EXPECT_FALSE(stage.padShown());
}

TEST(PasscodePad, TenPageTurnsLeaveOneHiddenSnapshot)
{
    PadStage stage;
    auto& pad = stage.open(2, "0000");
    for (int turn = 0; turn < 10; ++turn) {
        stage.type("1111");
        stage.alert();
    }
    EXPECT_EQ(pad.nPageType, 2);
    int snapshots = 0;
    for (const auto& child : pad.scrollViewBottom->subviews())
        snapshots += child->name() == "viewImageView";
    EXPECT_EQ(snapshots, 1);
    EXPECT_TRUE(pad.viewImageView->isHidden());
    EXPECT_EQ(pad.scrollViewParent->transform(), qk::AffineTransform {});
}

TEST(PasscodePad, CancelSwipeAndBackCloseModesZeroToFourButNotTheLock)
{
    for (const char* way : { "bbitemCancel", "fanhui", "swipe" }) {
        SCOPED_TRACE(way);
        PadStage stage;
        QKGlobal::SetQKSettingsValue("QKSETTINGS_PWDGL", qk::Plist::array({ qk::Plist("0"), qk::Plist("") }));
        stage.open(0);
        if (std::string(way) == "swipe")
            stage.harness->swipe({ 40, 150 }, { 260, 150 });
        else
            ASSERT_TRUE(stage.harness->tap(way));
        stage.harness->advance(1);
        EXPECT_FALSE(stage.padShown());
        EXPECT_EQ(stage.app->page->heard, std::vector<std::string> { "ChangeSwitchOn:NO" });
        EXPECT_EQ(QKGlobal::GetQKSettingsValue("QKSETTINGS_PWDGL").at(0).string(), "0");
    }
    PadStage stage;
    auto& pad = stage.open(5, "1234");
    pad.setFanhuiHidden(true);
    EXPECT_TRUE(pad.toolbarTop->isHidden());
    EXPECT_TRUE(pad.labelHint->isHidden());
    EXPECT_EQ(pad.labelTitleHint->text(), caption("QKSETTINGS_QSRMM"));
    stage.harness->swipe({ 40, 150 }, { 260, 150 });
    stage.harness->advance(1);
    EXPECT_TRUE(stage.padShown());
    stage.type("1234");
    EXPECT_FALSE(stage.padShown());
    EXPECT_TRUE(stage.app->page->heard.empty());
}

TEST(PasscodePad, PicturesOfEachMode)
{
    for (auto [device, size] :
        { std::pair { qk::DeviceClass::Phone4, "320x568" }, { qk::DeviceClass::Phone55, "414x736" } }) {
        for (int mode = 0; mode <= 5; ++mode) {
            PadStage stage(device);
            auto& pad = stage.open(mode, "1234");
            pad.setFanhuiHidden(mode == 5);
            stage.type("12");
            stage.harness->saveScreenshot("passcode-pad-mode" + std::to_string(mode) + "-" + size);
        }
    }
}

} // namespace
