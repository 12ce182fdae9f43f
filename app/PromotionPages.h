#pragma once

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class View;
} // namespace qk

// What the promotion and about pages share: the settings screen slides them in from the right,
// and their back action hides the view at once while a reveal from the left shows it leaving.
namespace PromotionPages {

enum class AfterBack { Remove, StayHidden };
// The reveal goes on `layerOwner` under the key "slideanimation".
void slideOut(qk::View& view, qk::View& layerOwner, double duration, AfterBack after);
// A titled button of a page, bound to `action`.
std::shared_ptr<qk::Button> pageButton(
    const char* name, const qk::Rect& frame, const std::string& title, std::function<void()> action);

} // namespace PromotionPages
