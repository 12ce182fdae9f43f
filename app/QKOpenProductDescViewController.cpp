#include "app/QKOpenProductDescViewController.h"

#include "app/PromotionLayout.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalStore.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<qk::Label> paragraph(const qk::Rect& frame, const std::string& text, double size)
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setText(text);
    label->setFont(qk::Font::systemFont(size));
    label->setTextColor(qk::Color::white());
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
    beijing = std::make_shared<qk::ImageView>(root->bounds());
    beijing->setName("beijing");
    beijing->setContentMode(qk::ContentMode::AspectFill);
    beijing->setImage(qk::Image::named("梦幻绿.jpg"));
    root->addSubview(beijing);

    auto title = paragraph({ 60, 14, 200, 30 }, "更多应用", 18);
    title->setTextAlignment(qk::TextAlignment::Center);
    root->addSubview(title);
    root->addSubview(PromotionLayout::actionButton(
        "PressBack", "返回", { 5, 12, 50, 34 }, qk::Owner(weak_from_this()), [this] { PressBack(); }));

    root->addSubview(paragraph({ 20, 80, 280, 90 }, "日程助手：记下每一天的安排，到点提醒，不再错过重要的事情。", 15));
    root->addSubview(PromotionLayout::actionButton(
        "PressOpenZYB", "免费下载", { 110, 175, 100, 34 }, qk::Owner(weak_from_this()), [this] { PressOpenZYB(); }));
    root->addSubview(
        paragraph({ 20, 240, 280, 90 }, "天天养生：节气饮食与起居的小知识，每天读一条，跟着时令过日子。", 15));
    root->addSubview(PromotionLayout::actionButton(
        "PressOpenTXB", "免费下载", { 110, 335, 100, 34 }, qk::Owner(weak_from_this()), [this] { PressOpenTXB(); }));
    setView(root);
}

void QKOpenProductDescViewController::viewDidLoad()
{
    PageDevice device = PromotionLayout::currentDevice();
    if (device == PageDevice::ThreePointFiveInch)
        return;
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
    auto self = shared_from_this();
    PromotionLayout::slideOut(*view(), QKGlobal::GetAnimationTime(), PromotionLayout::BackLayer::Superview,
        [self] { self->view()->removeFromSuperview(); });
}
