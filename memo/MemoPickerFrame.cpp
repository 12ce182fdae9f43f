#include "memo/MemoPickerFrame.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace MemoPickerFrame {

namespace {

std::shared_ptr<qk::Button> barButton(const std::string& name, const std::string& title, const qk::Rect& frame,
    const qk::Owner& owner, std::function<void()> action)
{
    auto button = std::make_shared<qk::Button>(frame);
    button->setName(name);
    button->setTitle(title);
    button->setTitleColor(qk::Color::white());
    button->setTitleFont(qk::Font::systemFont(16));
    button->addTarget(qk::ControlEvent::TouchUpInside, owner, [action = std::move(action)](qk::Control&) {
        if (action)
            action();
    });
    return button;
}

} // namespace

Chrome build(const std::string& name, const qk::Owner& owner, std::function<void()> cancel, std::function<void()> done)
{
    Chrome chrome;
    auto bounds = qk::Screen::main().bounds();
    chrome.root = std::make_shared<qk::View>(bounds);
    chrome.root->setName(name);
    chrome.root->setBackgroundColor(qk::Color::rgb255(40, 62, 92));
    auto background = std::make_shared<qk::ImageView>(bounds);
    background->setContentMode(qk::ContentMode::AspectFill);
    background->setImage(QKGlobal::setBackGroundImageView());
    background->setUserInteractionEnabled(false);
    chrome.root->addSubview(background);
    auto band = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, bounds.width(), 58 });
    band->setName("imagesxTop");
    band->setImage(qk::Image::named("sx_top.png"));
    chrome.root->addSubview(band);
    chrome.cancel = barButton(
        "itemCancel", QKGlobal::GetCaptionByKey("QKApp_Cancel"), { 4, 20, 60, 38 }, owner, std::move(cancel));
    chrome.done = barButton("itemDone", QKGlobal::GetCaptionByKey("QKAPP_DONE"), { bounds.width() - 64, 20, 60, 38 },
        owner, std::move(done));
    chrome.root->addSubview(chrome.cancel);
    chrome.root->addSubview(chrome.done);
    chrome.hint = std::make_shared<qk::Label>(qk::Rect { 64, 24, bounds.width() - 128, 30 });
    chrome.hint->setName("labelHint");
    chrome.hint->setFont(qk::Font::boldSystemFont(17));
    chrome.hint->setTextColor(qk::Color::white());
    chrome.hint->setTextAlignment(qk::TextAlignment::Center);
    chrome.hint->setBackgroundColor(qk::Color::clear());
    chrome.root->addSubview(chrome.hint);
    return chrome;
}

void close(const std::shared_ptr<qk::View>& view, std::function<void()> ended)
{
    Presentations::revealOut(*view, view->superview(), QKGlobal::GetAnimationTime(), [view, ended = std::move(ended)] {
        if (ended)
            ended();
        view->removeFromSuperview();
    });
}

} // namespace MemoPickerFrame
