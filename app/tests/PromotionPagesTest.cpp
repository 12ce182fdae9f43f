#include "app/QKGsjianjieViewController.h"
#include "app/QKJPTJViewController.h"
#include "app/QKOpenProductDescViewController.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/ExternalLinks.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

std::string builtBundle()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : "";
}

struct PageStage {
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { builtBundle() } };
    qk::testing::VirtualClockGuard clock;
    std::shared_ptr<qk::View> settings = std::make_shared<qk::View>(qk::Screen::main().bounds());

    PageStage() { QKGlobal::ResetGlobalDictionaries(); }
    ~PageStage()
    {
        QKGlobal::ResetGlobalDictionaries();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }
    void open(qk::ViewController& page) { settings->addSubview(page.view()); }
};

TEST(PromotionPages, PromotionPictureFollowsTheScript)
{
    for (int script : { 0, 1 }) {
        PageStage stage;
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(script));
        ASSERT_EQ(QKGlobal::GetJTType(), script);
        auto page = std::make_shared<QKJPTJViewController>();
        stage.open(*page);
        qk::Image expected = qk::Image::named(script == 1 ? "adft.png" : "ad.png");
        ASSERT_TRUE(expected);
        qk::Image shown = page->imageViewAd->image();
        ASSERT_TRUE(shown);
        qk::Image other = qk::Image::named(script == 1 ? "ad.png" : "adft.png");
        EXPECT_EQ(shown.encodePNG(), expected.encodePNG()) << script;
        EXPECT_NE(shown.encodePNG(), other.encodePNG()) << script; // the lettering differs
    }
}

TEST(PromotionPages, StoreButtonsOpenStorePagesAndBackRemovesThePage)
{
    PageStage stage;
    auto page = std::make_shared<QKJPTJViewController>();
    stage.open(*page);
    for (const char* name : { "PressZYB", "PressBWL", "PressLS", "PressJLYS" })
        static_cast<qk::Button*>(page->view()->viewNamed(name))->sendActions(qk::ControlEvent::TouchUpInside);
    auto links = qk::ExternalLinks::opened();
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0], links[1]); // both open the same application
    EXPECT_NE(links[2], links[3]);

    page->PressBack();
    EXPECT_TRUE(page->view()->isHidden());
    stage.clock.advance(0.5);
    EXPECT_FALSE(page->view()->superview());
}

TEST(PromotionPages, AboutPageLaysOutPerDeviceAndStaysHiddenAfterBack)
{
    struct Case {
        qk::DeviceClass device;
        qk::Rect text;
    } cases[] = {
        { qk::DeviceClass::Phone4, { 20, 85, 280, 450 } },
        { qk::DeviceClass::Phone47, { 20, 85, 335, 549 } },
        { qk::DeviceClass::Phone55, { 20, 85, 374, 618 } },
    };
    for (const auto& c : cases) {
        PageStage stage;
        qk::Screen::main().setDeviceClass(c.device);
        auto page = std::make_shared<QKGsjianjieViewController>();
        stage.open(*page);
        EXPECT_EQ(page->jianjieTextView->frame().origin, c.text.origin);
        EXPECT_EQ(page->jianjieTextView->frame().size, c.text.size);
        EXPECT_TRUE(page->touming->isHidden());
        EXPECT_TRUE(page->beijing->image());
        page->PressBack();
        stage.clock.advance(0.5);
        EXPECT_TRUE(page->view()->isHidden());
        EXPECT_EQ(page->view()->superview(), stage.settings.get());
    }
}

} // namespace
