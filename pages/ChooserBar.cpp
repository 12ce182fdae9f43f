#include "pages/ChooserBar.h"

#include "engine/QKGlobalCaptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/Toolbar.h"

namespace ChooserBar {

std::shared_ptr<qk::Toolbar> make(const qk::Rect& frame, Buttons buttons, std::vector<std::weak_ptr<qk::View>> parts)
{
    auto bar = std::make_shared<qk::Toolbar>(frame);
    auto item = [](const char* caption, qk::BarButtonItemStyle style, std::function<void()> pressed) {
        return std::make_shared<qk::BarButtonItem>(
            QKGlobal::GetCaptionByKey(caption), style, [pressed = std::move(pressed)](qk::BarButtonItem&) {
                if (pressed)
                    pressed();
            });
    };
    auto cancel = item("QKApp_Cancel", qk::BarButtonItemStyle::Bordered, std::move(buttons.cancel));
    auto done = item("QKApp_OK", qk::BarButtonItemStyle::Done, std::move(buttons.done));
    bar->setItems({ cancel, std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace), done });
    if (!buttons.cancelName.empty())
        cancel->button()->setName(buttons.cancelName);
    if (!buttons.doneName.empty())
        done->button()->setName(buttons.doneName);
    // A key presses the button a tap would: what it does is the same, down to a button the page
    // has switched off.
    qk::standInFront(*bar,
        { .kind = qk::FrontKind::PopUp,
            .leave = qk::PopUp::pressing(cancel->button()),
            .confirm = qk::PopUp::pressing(done->button()),
            .parts = std::move(parts) });
    return bar;
}

} // namespace ChooserBar
