#include "app/QKOpenProductDescViewController.h"

#include "app/PromotionPages.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

void QKOpenProductDescViewController::loadView()
{
    // The 3.5-inch frame; larger phones take their bounds when the view loads.
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    root->setName("QKOpenProductDescViewController");
    setView(root);
    beijing = std::make_shared<qk::ImageView>(root->bounds());
    beijing->setName("beijing");
    beijing->setContentMode(qk::ContentMode::AspectFill);
    root->addSubview(beijing);

    auto title = std::make_shared<qk::Label>(qk::Rect { 20, 30, 280, 30 });
    title->setText("更多应用");
    title->setFont(qk::Font::boldSystemFont(20));
    title->setTextColor(qk::Color::white());
    title->setTextAlignment(qk::TextAlignment::Center);
    root->addSubview(title);
    auto text = std::make_shared<qk::Label>(qk::Rect { 20, 80, 280, 200 });
    text->setNumberOfLines(0);
    text->setTextColor(qk::Color::white());
    text->setFont(qk::Font::systemFont(15));
    text->setText(
        "本工作室还为您准备了两款应用：一款便捷的效率工具，一款实用的生活助手。点击下方按钮，前往应用商店了解详情。");
    root->addSubview(text);
    root->addSubview(
        PromotionPages::pageButton("PressOpenZYB", { 20, 300, 130, 40 }, "效率工具", [this] { PressOpenZYB(); }));
    root->addSubview(
        PromotionPages::pageButton("PressOpenTXB", { 170, 300, 130, 40 }, "生活助手", [this] { PressOpenTXB(); }));
    root->addSubview(PromotionPages::pageButton("PressBack", { 10, 400, 80, 36 }, "返回", [this] { PressBack(); }));
}

void QKOpenProductDescViewController::viewDidLoad()
{
    qk::Screen& screen = qk::Screen::main();
    qk::DeviceClass device = screen.deviceClass();
    if (device == qk::DeviceClass::Phone47 || device == qk::DeviceClass::Phone55) {
        view()->setFrame(screen.bounds());
        beijing->setFrame(screen.bounds());
    } else if (device == qk::DeviceClass::Phone4) {
        // The system is version 7 or later, which takes the full height.
        view()->setFrame({ 0, 0, 320, 568 });
        beijing->setFrame({ 0, 0, 320, 568 });
    }
    beijing->setImage(QKGlobal::setBackGroundImageView());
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
    qk::View* superview = view()->superview();
    PromotionPages::slideOut(
        *view(), superview ? *superview : *view(), QKGlobal::GetAnimationTime(), PromotionPages::AfterBack::Remove);
}
