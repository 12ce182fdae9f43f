#include "platform/ui/CoverView.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace qk {

CoverView::CoverView(const Rect& frame, std::shared_ptr<View> content)
    : View(frame)
    , m_content(content.get())
{
    setName("cover");
    addSubview(std::move(content));
}

CoverView* CoverView::shown()
{
    Window* window = Window::keyWindow();
    return window ? dynamic_cast<CoverView*>(window->inputBarrier()) : nullptr;
}

void CoverView::didRemoveSubview(View& subview)
{
    if (&subview == m_content)
        removeFromSuperview();
}

void CoverView::didMoveToWindow()
{
    if (Window* shownIn = window()) {
        shownIn->setInputBarrier(shared_from_this());
        Keyboard::shared().followInput();
    }
}

} // namespace qk
