/*
 * Builds a page with two short descriptions, each followed by a download button that calls a
 * QKGlobal store function. loadView places everything for a 320 x 480 screen, and viewDidLoad then
 * resizes only the page and its background on other devices. PressBack slides the page out and
 * afterwards detaches its view.
 */
#include "app/QKOpenProductDescViewController.h"

#include "app/PromotionLayout.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalStore.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

// White text wrapped over as many lines as it needs.
std::shared_ptr<qk::Label> paragraph(qk::View& parent, const qk::Rect& frame, const std::string& text, double size)
{
    auto label = ViewKit::label(parent, "", frame, qk::Font::systemFont(size), qk::Color::white());
    label->setText(text);
    // Zero lifts the limit on the number of lines; the frame's height still bounds the space for
    // the text.
    label->setNumberOfLines(0);
    label->setLineBreakMode(qk::LineBreak::WordWrap);
    return label;
}

} // namespace

void QKOpenProductDescViewController::loadView()
{
    // The 3.5-inch layout; other screens are laid out on load.
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    root->setName("QKOpenProductDescView");
    root->setClipsToBounds(true);
    beijing = ViewKit::picture(*root, "beijing", root->bounds(), "梦幻绿.jpg");
    beijing->setContentMode(qk::ContentMode::AspectFill);

    // The title uses the paragraph helper too, and the returned label lets it alone be centred.
    paragraph(*root, { 60, 14, 200, 30 }, "更多应用", 18)->setTextAlignment(qk::TextAlignment::Center);
    PromotionLayout::actionButton(*root, "PressBack", "返回", { 5, 12, 50, 34 }, qk::Owner(weak_from_this()), [this] {
        PressBack();
    })->markAsWayBack();

    // Each text is 90 points high with its button 5 below: 80 + 90 + 5 = 175. The second block
    // repeats the first 160 points lower, at 240 and 335.
    paragraph(*root, { 20, 80, 280, 90 }, "日程助手：记下每一天的安排，到点提醒，不再错过重要的事情。", 15);
    PromotionLayout::actionButton(*root, "PressOpenZYB", "免费下载", { 110, 175, 100, 34 }, qk::Owner(weak_from_this()),
        [this] { PressOpenZYB(); });
    paragraph(*root, { 20, 240, 280, 90 }, "天天养生：节气饮食与起居的小知识，每天读一条，跟着时令过日子。", 15);
    PromotionLayout::actionButton(*root, "PressOpenTXB", "免费下载", { 110, 335, 100, 34 }, qk::Owner(weak_from_this()),
        [this] { PressOpenTXB(); });
    setView(root);
}

void QKOpenProductDescViewController::viewDidLoad()
{
    PageDevice device = PromotionLayout::currentDevice();
    // The frames from loadView already fit this screen.
    if (device == PageDevice::ThreePointFiveInch)
        return;
    // The texts and buttons are not moved here, so their coordinates remain those of the 320-point
    // layout.
    qk::Rect frame = PromotionLayout::productPageFrame(device, qk::Screen::main().bounds().size);
    view()->setFrame(frame);
    beijing->setFrame(frame);
}

void QKOpenProductDescViewController::PressOpenZYB()
{
    QKGlobal::OpenTXBJS();
}

void QKOpenProductDescViewController::PressOpenTXB()
{
    QKGlobal::OpenTXBW();
}

void QKOpenProductDescViewController::PressBack()
{
    // The callback's copy of self keeps the page alive until its view has been removed; removing
    // the view before the slide would leave nothing to animate.
    auto self = shared_from_this();
    PromotionLayout::slideOut(*view(), QKGlobal::GetAnimationTime(), PromotionLayout::BackLayer::Superview,
        [self] { self->view()->removeFromSuperview(); });
}
