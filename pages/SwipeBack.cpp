#include "pages/SwipeBack.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

void addSwipeBack(qk::View& view, std::function<void()> back)
{
    auto swipe = std::make_shared<qk::SwipeGestureRecognizer>([back = std::move(back)](qk::GestureRecognizer& gesture) {
        if (gesture.state() == qk::GestureRecognizer::State::Ended)
            back();
    });
    swipe->setDirection(qk::SwipeGestureRecognizer::Right);
    view.addGestureRecognizer(swipe);
}
