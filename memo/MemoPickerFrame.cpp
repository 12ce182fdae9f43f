#include "memo/MemoPickerFrame.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace MemoPickerFrame {

Chrome build(const std::string& name, const qk::Owner& owner, std::function<void()> cancel, std::function<void()> done)
{
    Chrome chrome;
    auto bounds = qk::Screen::main().bounds();
    chrome.root = std::make_shared<qk::View>(bounds);
    chrome.root->setName(name);
    chrome.root->setBackgroundColor(qk::Color::rgb255(40, 62, 92));
    auto& root = *chrome.root;
    ViewKit::picture(root, bounds, QKGlobal::setBackGroundImageView())->setContentMode(qk::ContentMode::AspectFill);
    ViewKit::picture(root, "imagesxTop", { 0, 0, bounds.width(), 58 }, "sx_top.png");
    const ViewKit::TextStyle white { qk::Font::systemFont(16), qk::Color::white() };
    chrome.cancel = ViewKit::button(root, "itemCancel", { 4, 20, 60, 38 }, QKGlobal::GetCaptionByKey("QKApp_Cancel"),
        white, owner, std::move(cancel));
    chrome.cancel->markAsWayBack();
    chrome.done = ViewKit::button(root, "itemDone", { bounds.width() - 64, 20, 60, 38 },
        QKGlobal::GetCaptionByKey("QKAPP_DONE"), white, owner, std::move(done));
    chrome.hint = ViewKit::label(root, "labelHint", { 64, 24, bounds.width() - 128, 30 },
        { qk::Font::boldSystemFont(17), qk::Color::white(), qk::TextAlignment::Center });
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
