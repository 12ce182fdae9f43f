#pragma once

#include "platform/foundation/RunLoop.h"

#include <functional>
#include <memory>

namespace qk {
class GestureRecognizer;
class View;
} // namespace qk

// A tap on a form outside its text inputs and controls: the keyboard goes away. The recogniser
// shares its touches with the views under it (a tap on a text input still starts editing there)
// and leaves taps on controls to the controls.
namespace BackgroundTap {

// True when the point (in `root`'s coordinates) lies on no text field or text view.
bool isOutsideInputs(qk::View& root, double x, double y);

// Adds to `root` a tap recogniser that runs `backgroundTap` for every tap outside the inputs,
// while `owner` (the page it calls into) lives.
std::shared_ptr<qk::GestureRecognizer> install(qk::View& root, qk::Owner owner, std::function<void()> backgroundTap);

} // namespace BackgroundTap
