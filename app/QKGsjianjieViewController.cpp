/*
 * Builds a page of white, read-only text over the theme's background picture. loadView creates
 * each view at its place on a 320 x 480 screen and stores in the fields those that viewDidLoad
 * then moves to the frames PromotionLayout gives for the real device, so viewDidLoad relies on
 * loadView having filled them. PressBack, wired to the back button, slides the finished page out.
 */
#include "app/QKGsjianjieViewController.h"

#include "app/PromotionLayout.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace {

constexpr const char* kIntroduction = "我们是一支专注于日历与生活工具的小团队，希望把传统历法、节气与节日的知识，"
                                      "用简单好用的方式带到每个人身边。\n\n"
                                      "如果您在使用中遇到问题，或有任何建议，欢迎与我们联系：\n"
                                      "电子邮件：support@example.com\n"
                                      "网站：https://www.example.com\n";

} // namespace

std::shared_ptr<QKGsjianjieViewController> QKGsjianjieViewController::initWithNibName(
    const std::string&, const std::string&)
{
    // Both arguments are ignored, because loadView builds the page in code.
    return std::make_shared<QKGsjianjieViewController>();
}

void QKGsjianjieViewController::loadView()
{
    // The 3.5-inch layout; the frames of every screen are set on load.
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    root->setName("QKGsjianjieView");
    // AspectFill can draw the background beyond its frame; clipping cuts off what would stick out
    // of the page.
    root->setClipsToBounds(true);
    beijing = ViewKit::picture(*root, "beijing", root->bounds());
    beijing->setContentMode(qk::ContentMode::AspectFill);
    touming = ViewKit::picture(*root, "touming", root->bounds());
    touming->setBackgroundColor(qk::Color { 0, 0, 0, 0.3 });
    imagesxMiddle = ViewKit::picture(*root, "imagesxMiddle", root->bounds());
    imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.25 });
    imagesxTop = ViewKit::picture(*root, "imagesxTop", root->bounds(), "sx_top.png");

    auto title = ViewKit::label(*root, "", { 60, 20, 200, 30 }, qk::Font::systemFont(17), qk::Color::white());
    title->setText("关于我们");
    title->setTextAlignment(qk::TextAlignment::Center);
    // The handler captures a bare this and gets the page's weak pointer as its owner. A shared
    // pointer in the handler would form a cycle, since the page holds the view that holds the
    // button.
    PromotionLayout::actionButton(*root, "PressBack", "返回", { 5, 18, 50, 34 }, qk::Owner(weak_from_this()), [this] {
        PressBack();
    })->markAsWayBack();

    jianjieTextView = std::make_shared<qk::TextView>(qk::Rect { 20, 85, 280, 362 });
    jianjieTextView->setName("jianjieTextView");
    jianjieTextView->setEditable(false);
    jianjieTextView->setBackgroundColor(qk::Color::clear());
    jianjieTextView->setTextColor(qk::Color::white());
    jianjieTextView->setText(kIntroduction);
    root->addSubview(jianjieTextView);
    setView(root);
}

void QKGsjianjieViewController::viewDidLoad()
{
    PageDevice device = PromotionLayout::currentDevice();
    PromotionLayout::AboutFrames frames = PromotionLayout::aboutPageFrames(device, qk::Screen::main().bounds().size);
    view()->setFrame(frames.view);
    beijing->setFrame(frames.view);
    touming->setFrame(frames.view);
    // The 3.5-inch screen keeps the text frame from loadView, which ends at y 85 + 362 = 447 of
    // 480, and the text view's own font.
    if (device != PageDevice::ThreePointFiveInch) {
        jianjieTextView->setFrame(frames.text);
        jianjieTextView->setFont(qk::Font::systemFont(14));
    }
    imagesxTop->setFrame(frames.top);
    imagesxMiddle->setFrame(frames.middle);
    // The black pane stays hidden, so only the white one at 0.25 tints the background.
    touming->setHidden(true);
    beijing->setImage(QKGlobal::setBackGroundImageView());
}

void QKGsjianjieViewController::PressBack()
{
    // The empty callback still holds self, which keeps the page alive for as long as the callback
    // is kept.
    PromotionLayout::slideOut(
        *view(), QKGlobal::GetAnimationTime(), PromotionLayout::BackLayer::Superview, [self = shared_from_this()] {});
}
