#include "app/QKGsjianjieViewController.h"

#include "app/PromotionPages.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace {

const char* kIntroduction = "栎汀工作室专注于日历与生活类应用，致力于把传统历法与现代生活结合起来。\n\n"
                            "如果您在使用中遇到问题，或有任何建议，欢迎与我们联系：\n"
                            "电子邮箱：support@example.com\n"
                            "网址：http://www.example.com\n";

} // namespace

void QKGsjianjieViewController::loadView()
{
    // The frames of the 3.5-inch layout; the device class's layout follows when the view loads.
    auto root = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    root->setName("QKGsjianjieViewController");
    setView(root);
    beijing = std::make_shared<qk::ImageView>(root->bounds());
    beijing->setName("beijing");
    beijing->setContentMode(qk::ContentMode::AspectFill);
    root->addSubview(beijing);
    touming = std::make_shared<qk::ImageView>(root->bounds());
    touming->setName("touming");
    touming->setBackgroundColor(qk::Color { 1, 1, 1, 0.3 });
    root->addSubview(touming);
    imagesxTop = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, 320, 58 });
    imagesxTop->setName("imagesxTop");
    imagesxTop->setImage(qk::Image::named("sx_top.png"));
    root->addSubview(imagesxTop);
    imagesxMiddle = std::make_shared<qk::ImageView>(qk::Rect { 0, 58, 320, 442 });
    imagesxMiddle->setName("imagesxMiddle");
    imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.2 });
    root->addSubview(imagesxMiddle);
    jianjieTextView = std::make_shared<qk::TextView>(qk::Rect { 20, 85, 280, 360 });
    jianjieTextView->setName("jianjieTextView");
    jianjieTextView->setEditable(false);
    jianjieTextView->setBackgroundColor(qk::Color::clear());
    jianjieTextView->setTextColor(qk::Color::white());
    jianjieTextView->setText(kIntroduction);
    root->addSubview(jianjieTextView);
    root->addSubview(PromotionPages::pageButton("PressBack", { 10, 12, 60, 34 }, "返回", [this] { PressBack(); }));
}

void QKGsjianjieViewController::viewDidLoad()
{
    qk::Screen& screen = qk::Screen::main();
    double W = screen.bounds().width(), H = screen.bounds().height();
    // The system is version 7 or later: the rows for earlier systems never apply.
    switch (screen.deviceClass()) {
    case qk::DeviceClass::Phone47:
    case qk::DeviceClass::Phone55:
        for (qk::View* full :
            { view().get(), static_cast<qk::View*>(beijing.get()), static_cast<qk::View*>(touming.get()) })
            full->setFrame(screen.bounds());
        jianjieTextView->setFrame({ 20, 85, W - 40, H - 118 });
        jianjieTextView->setFont(qk::Font::systemFont(14));
        imagesxTop->setFrame({ 0, 0, W, 58 });
        imagesxMiddle->setFrame({ 0, 58, W, H - 28 });
        break;
    case qk::DeviceClass::Phone4:
        for (qk::View* full :
            { view().get(), static_cast<qk::View*>(beijing.get()), static_cast<qk::View*>(touming.get()) })
            full->setFrame({ 0, 0, 320, 568 });
        jianjieTextView->setFrame({ 20, 85, 280, 450 });
        jianjieTextView->setFont(qk::Font::systemFont(14));
        imagesxTop->setFrame({ 0, 0, 320, 58 });
        imagesxMiddle->setFrame({ 0, 58, 320, 540 });
        break;
    case qk::DeviceClass::Phone35:
        for (qk::View* full :
            { view().get(), static_cast<qk::View*>(beijing.get()), static_cast<qk::View*>(touming.get()) })
            full->setFrame({ 0, 0, 320, 480 });
        imagesxTop->setFrame({ 0, 0, 320, 58 });
        imagesxMiddle->setFrame({ 0, 58, 320, 442 });
        break;
    }
    touming->setHidden(true);
    beijing->setImage(QKGlobal::setBackGroundImageView());
}

void QKGsjianjieViewController::PressBack()
{
    qk::View* superview = view()->superview();
    PromotionPages::slideOut(
        *view(), superview ? *superview : *view(), QKGlobal::GetAnimationTime(), PromotionPages::AfterBack::StayHidden);
}
