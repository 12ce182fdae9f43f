#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class Label;
class View;
} // namespace qk

// What the memo editor's three pickers share: a full screen over the editor with the theme
// background, a 58-point title band holding Cancel and Done, a hint under it, and the close that
// reveals the editor again from the left.
namespace MemoPickerFrame {

struct Chrome {
    std::shared_ptr<qk::View> root;
    std::shared_ptr<qk::Button> cancel;
    std::shared_ptr<qk::Button> done;
    std::shared_ptr<qk::Label> hint;
};

// `name` names the root view; the buttons are "itemCancel" and "itemDone".
Chrome build(const std::string& name, const qk::Owner& owner, std::function<void()> cancel, std::function<void()> done);

// Hides the picker's view at once and reveals what lies under it; `ended` runs when the reveal
// is over, then the view leaves its superview.
void close(const std::shared_ptr<qk::View>& view, std::function<void()> ended);

} // namespace MemoPickerFrame
