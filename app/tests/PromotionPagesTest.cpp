/*
 * Checks the about page, the two pages of store buttons and the frame calculation for the about
 * page, the pages each running inside a simulated phone. A PageStage sets up a sandbox, launches
 * an OpenerApp in a harness, and the test passes a page to open(), which lays its view over the
 * opener's. Taps then go through the harness by button name, and results are read from the page's
 * own views, the recorded URLs and the opener's tap count. Settings sit in global dictionaries, so
 * each stage clears them at both ends, and a test that needs one sets it in the hook that runs
 * before launch.
 */
#include "app/PromotionLayout.h"
#include "app/QKGsjianjieViewController.h"
#include "app/QKJPTJViewController.h"
#include "app/QKOpenProductDescViewController.h"

#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalStore.h"
#include "engine/QKGlobalTheme.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>

using qk::DeviceClass;
using qk::Rect;

namespace {

using qk::builtBundle;

// The screen that opens the pages: it adds a page's view over its own, as the settings screen
// does, and has a button of its own to show it still answers.
class OpenerApp : public qk::ApplicationDelegate {
public:
    bool didFinishLaunching(qk::Application&) override
    {
        // As the program starts: every text and lettered picture in the script the settings choose.
        QKGlobal::ShowTextsInScript();
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        opener = std::make_shared<qk::ViewController>();
        window->setRootViewController(opener);
        window->makeKeyAndVisible();
        // The button spans x 100 to 200 and y 200 to 240, inside the area a full-screen page
        // covers. Its callback holds a bare `this`, so it must not fire after the OpenerApp is
        // gone.
        PromotionLayout::actionButton(
            *opener->view(), "openerButton", "设置", { 100, 200, 100, 40 }, {}, [this] { ++openerTaps; });
        return true;
    }
    void open(std::shared_ptr<qk::ViewController> opened)
    {
        // addSubview is given only the view, so this reference keeps the controller alive as well.
        // A second open() replaces the reference but leaves the earlier view in place.
        page = opened;
        opener->view()->addSubview(opened->view());
    }
    std::shared_ptr<qk::Window> window;
    std::shared_ptr<qk::ViewController> opener;
    std::shared_ptr<qk::ViewController> page;
    int openerTaps = 0;
};

struct PageStage {
    explicit PageStage(DeviceClass device = DeviceClass::Phone4, std::function<void()> before = {})
        : sandbox({ .bundle = builtBundle() })
    {
        // The reset has to come before the hook, or it would wipe the settings the hook makes.
        QKGlobal::ResetGlobalDictionaries();
        if (before)
            before();
        qk::testing::AppHarness::Options options;
        options.device = device;
        // The factory returns the member made above, so `stage.app` is the very delegate the
        // harness launches.
        harness = std::make_unique<qk::testing::AppHarness>([this] { return app; }, options);
        // ASSERT_TRUE returns from its function and cannot be used in a constructor, so a failed
        // launch is recorded and the test runs on.
        EXPECT_TRUE(harness->launch());
    }
    ~PageStage() { QKGlobal::ResetGlobalDictionaries(); }

    // Members are destroyed in reverse order: the harness goes first, while the app and the
    // sandbox it ran in still exist.
    qk::SandboxGuard sandbox;
    std::shared_ptr<OpenerApp> app = std::make_shared<OpenerApp>();
    std::unique_ptr<qk::testing::AppHarness> harness;
};

} // namespace

TEST(PromotionLayout, AboutFramesFollowTheDeviceClass)
{
    struct Case {
        PageDevice device;
        qk::Size screen;
        PromotionLayout::AboutFrames frames;
    };
    for (const auto& c : {
             // The text is the screen less 40 in width and 118 in height: 375 - 40 = 335 and 667 -
             // 118 = 549. The middle part starts at 58 and runs past the bottom edge, by 30 here
             // (58 + 639 = 697) but by 20 on the 3.5-inch screen (58 + 442 = 500), so its height
             // is not simply what the top leaves over.
             Case { PageDevice::Wide, { 375, 667 },
                 { { 0, 0, 375, 667 }, { 20, 85, 335, 549 }, { 0, 0, 375, 58 }, { 0, 58, 375, 639 } } },
             Case { PageDevice::Wide, { 414, 736 },
                 { { 0, 0, 414, 736 }, { 20, 85, 374, 618 }, { 0, 0, 414, 58 }, { 0, 58, 414, 708 } } },
             Case { PageDevice::FourInch, { 320, 568 },
                 { { 0, 0, 320, 568 }, { 20, 85, 280, 450 }, { 0, 0, 320, 58 }, { 0, 58, 320, 540 } } },
             Case { PageDevice::ThreePointFiveInch, { 320, 480 },
                 { { 0, 0, 320, 480 }, { 20, 85, 280, 362 }, { 0, 0, 320, 58 }, { 0, 58, 320, 442 } } },
         }) {
        auto got = PromotionLayout::aboutPageFrames(c.device, c.screen);
        EXPECT_EQ(got.view, c.frames.view) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(got.text, c.frames.text) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(got.top, c.frames.top) << c.screen.width << "x" << c.screen.height;
        EXPECT_EQ(got.middle, c.frames.middle) << c.screen.width << "x" << c.screen.height;
    }
}

TEST(QKGsjianjieViewController, LaysOutPerDeviceOverTheThemeBackground)
{
    struct Case {
        DeviceClass device;
        Rect view, text;
        double fontSize;
    };
    for (const auto& c : {
             // The shortest screen alone gets the 12-point font; the other three use 14.
             Case { DeviceClass::Phone35, { 0, 0, 320, 480 }, { 20, 85, 280, 362 }, 12 },
             Case { DeviceClass::Phone4, { 0, 0, 320, 568 }, { 20, 85, 280, 450 }, 14 },
             Case { DeviceClass::Phone47, { 0, 0, 375, 667 }, { 20, 85, 335, 549 }, 14 },
             Case { DeviceClass::Phone55, { 0, 0, 414, 736 }, { 20, 85, 374, 618 }, 14 },
         }) {
        PageStage stage(c.device);
        auto page = QKGsjianjieViewController::initWithNibName("QKGsjianjieViewController", "");
        stage.app->open(page);
        EXPECT_EQ(page->view()->frame(), c.view);
        EXPECT_EQ(page->beijing->frame(), c.view);
        EXPECT_EQ(page->jianjieTextView->frame(), c.text);
        EXPECT_EQ(page->jianjieTextView->font().pointSize(), c.fontSize);
        EXPECT_TRUE(page->touming->isHidden());
        EXPECT_FALSE(page->imagesxTop->isHidden());
        // Comparing the encoded PNGs compares the pictures' contents, so two separately loaded
        // images can still match.
        EXPECT_EQ(page->beijing->image().encodePNG(), QKGlobal::setBackGroundImageView().encodePNG());
        EXPECT_FALSE(page->jianjieTextView->isEditable());
        if (c.device == DeviceClass::Phone4)
            stage.harness->saveScreenshot("QKGsjianjieViewController");
    }
}

TEST(QKGsjianjieViewController, BackHidesThePageAndTheOpenerGoesOnWorking)
{
    PageStage stage;
    auto page = QKGsjianjieViewController::initWithNibName("QKGsjianjieViewController", "");
    stage.app->open(page);
    ASSERT_TRUE(stage.harness->tap("PressBack"));
    EXPECT_TRUE(page->view()->isHidden());
    // One second is longer than the slides of 0.3 and 0.4 seconds on the store pages, so a delayed
    // removal of that length would show up here.
    stage.harness->advance(1);
    EXPECT_EQ(page->view()->superview(), stage.app->opener->view().get()) << "the hidden view stays";
    ASSERT_TRUE(stage.harness->tap("openerButton"));
    EXPECT_EQ(stage.app->openerTaps, 1);
}

TEST(QKJPTJViewController, ThePictureFollowsTheScript)
{
    for (int script : { 0, 1 }) {
        // The script is set in the hook because the app chooses its texts and pictures while
        // launching, before the page is made.
        PageStage stage(DeviceClass::Phone4, [&] { QKGlobal::SetQKSettingsValue("QKSettings_ZT", script); });
        auto page = std::make_shared<QKJPTJViewController>();
        stage.app->open(page);
        std::string expected = qk::Sandbox::pathForResource(script == 1 ? "adft" : "ad", "png");
        // A missing resource stops the test here, before an empty path is used to load the
        // expected picture.
        ASSERT_FALSE(expected.empty());
        ASSERT_TRUE(page->imageViewAd->image()) << script;
        EXPECT_EQ(page->imageViewAd->image().encodePNG(), qk::Image::fromFile(expected).encodePNG()) << script;
    }
}

TEST(PromotionPages, StoreButtonsOpenTheirPagesAndBackTakesThePageAway)
{
    // `make` is a factory because the table is built before any stage exists; each page must be
    // created after its own stage has launched.
    struct Case {
        const char* page;
        std::function<std::shared_ptr<qk::ViewController>()> make;
        std::vector<std::pair<const char*, std::string>> buttons;
        double backDuration;
    };
    using namespace QKGlobal;
    for (const auto& c : {
             // Two of these buttons lead to the same store page, so that URL is expected twice in
             // a row.
             Case { "QKJPTJViewController", [] { return std::make_shared<QKJPTJViewController>(); },
                 { { "PressZYB", StorePageURL(kStoreIdSFB) }, { "PressBWL", StorePageURL(kStoreIdSFB) },
                     { "PressLS", StorePageURL(kStoreIdLS) }, { "PressJLYS", StorePageURL(kStoreIdJLYS) } },
                 0.4 },
             Case { "QKOpenProductDescViewController",
                 [] { return std::make_shared<QKOpenProductDescViewController>(); },
                 { { "PressOpenZYB", StorePageURL(kStoreIdTXB) }, { "PressOpenTXB", StorePageURL(kStoreIdTXBW) } },
                 0.3 },
         }) {
        PageStage stage;
        auto page = c.make();
        stage.app->open(page);
        std::vector<std::string> expected;
        for (const auto& [button, url] : c.buttons) {
            ASSERT_TRUE(stage.harness->tap(button)) << c.page << " " << button;
            expected.push_back(url);
        }
        // The whole list is compared, so a wrong order, a missing tap or an extra link fails as
        // well.
        EXPECT_EQ(qk::Outbox::openedURLs(), expected) << c.page;

        ASSERT_TRUE(stage.harness->tap("PressBack")) << c.page;
        EXPECT_TRUE(page->view()->isHidden()) << c.page;
        // Back hides the view at once but detaches it only when the slide ends. For 0.4 seconds
        // the checks fall at 0.35, still attached, and at 0.45, gone.
        stage.harness->advance(c.backDuration - 0.05);
        EXPECT_NE(page->view()->superview(), nullptr) << c.page << ": still sliding";
        stage.harness->advance(0.1);
        EXPECT_EQ(page->view()->superview(), nullptr) << c.page;
        ASSERT_TRUE(stage.harness->tap("openerButton"));
        EXPECT_EQ(stage.app->openerTaps, 1);
    }
}

TEST(QKOpenProductDescViewController, TakesTheScreenOnTallerPhones)
{
    for (const auto& [device, frame] : { std::pair { DeviceClass::Phone35, Rect { 0, 0, 320, 480 } },
             std::pair { DeviceClass::Phone4, Rect { 0, 0, 320, 568 } },
             std::pair { DeviceClass::Phone55, Rect { 0, 0, 414, 736 } } }) {
        PageStage stage(device);
        auto page = std::make_shared<QKOpenProductDescViewController>();
        stage.app->open(page);
        // The heights of 480, 568 and 736 all differ, so a page with one fixed height would fail
        // on at least two of these devices.
        EXPECT_EQ(page->view()->frame(), frame);
        EXPECT_EQ(page->beijing->frame(), frame);
    }
}
