#include "pages/BackgroundTap.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

namespace BackgroundTap {

bool isOutsideInputs(qk::View& root, double x, double y)
{
    for (qk::View* view = root.hitTest({ x, y }); view; view = view->superview()) {
        if (dynamic_cast<qk::TextField*>(view) || dynamic_cast<qk::TextView*>(view))
            return false;
        if (view == &root)
            break;
    }
    return true;
}

std::shared_ptr<qk::GestureRecognizer> install(qk::View& root, qk::Owner owner, std::function<void()> backgroundTap)
{
    auto recognizer = std::make_shared<qk::TapGestureRecognizer>(
        std::move(owner), [&root, backgroundTap = std::move(backgroundTap)](qk::GestureRecognizer& tap) {
            if (tap.state() != qk::GestureRecognizer::State::Ended)
                return;
            qk::Point at = tap.locationInView(&root);
            if (isOutsideInputs(root, at.x, at.y))
                backgroundTap();
        });
    recognizer->setCancelsTouchesInView(false);
    root.addGestureRecognizer(recognizer);
    return recognizer;
}

} // namespace BackgroundTap
