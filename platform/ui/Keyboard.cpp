#include "platform/ui/Keyboard.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace qk {

namespace {

// What the keyboard looks like on the screen: a grey panel with rows of keys.
class KeyboardView : public View {
public:
    KeyboardView() { setName("keyboard"); }
    std::string className() const override { return "Keyboard"; }

    // Touches on the keyboard never reach the views behind it.
    void touchesBegan(const Touches&) override { }
    void touchesMoved(const Touches&) override { }
    void touchesEnded(const Touches&) override { }
    void touchesCancelled(const Touches&) override { }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        context.setFillColor(Color::rgb255(209, 212, 217));
        context.fillRect(rect);
        double top = rect.height() - Keyboard::height;
        context.setFillColor(Color::white());
        for (int row = 0; row < 4; ++row)
            for (int key = 0; key < 10; ++key)
                context.fillRect({ 3 + key * 32.0, top + 10 + row * 52.0, 26, 42 });
    }
};

} // namespace

Keyboard& Keyboard::shared()
{
    static Keyboard keyboard;
    return keyboard;
}

Rect Keyboard::frame() const
{
    Rect screen = Window::keyWindow() ? Window::keyWindow()->bounds() : Screen::main().bounds();
    double h = currentHeight();
    return { 0, screen.height() - h, screen.width(), h };
}

void Keyboard::post(const char* name)
{
    Rect end = frame();
    if (std::string_view(name) == willHideNotification || std::string_view(name) == didHideNotification)
        end.origin.y += end.height(); // below the screen once gone
    Plist info = Plist::dictionary();
    Plist rect = Plist::dictionary();
    rect.set("x", end.x());
    rect.set("y", end.y());
    rect.set("width", end.width());
    rect.set("height", end.height());
    info.set(frameEndKey, rect);
    info.set(heightKey, end.height());
    NotificationCenter::defaultCenter().post(name, nullptr, info);
}

void Keyboard::show(KeyboardType type, ReturnKeyType returnKey)
{
    m_hidePending = false;
    m_type = type;
    m_returnKeyType = returnKey;
    post(willShowNotification);
    m_visible = true;
    if (Window* window = Window::keyWindow()) {
        if (!m_view)
            m_view = std::make_shared<KeyboardView>();
        m_view->setFrame(frame());
        if (m_view->superview() != window)
            window->addSubview(m_view);
        else
            window->bringSubviewToFront(m_view.get());
    }
    post(didShowNotification);
}

void Keyboard::inputDidEnd()
{
    if (!m_visible || m_hidePending)
        return;
    m_hidePending = true;
    RunLoop::main().post(Owner(), [this] {
        if (m_hidePending)
            hideNow();
    });
}

void Keyboard::hideNow()
{
    m_hidePending = false;
    if (!m_visible)
        return;
    post(willHideNotification);
    m_visible = false;
    if (m_view)
        m_view->removeFromSuperview();
    post(didHideNotification);
}

void Keyboard::setShowsCandidateBar(bool shows)
{
    if (shows == m_candidates)
        return;
    m_candidates = shows;
    if (!m_visible)
        return;
    post(willShowNotification);
    if (m_view)
        m_view->setFrame(frame());
    post(didShowNotification);
}

void Keyboard::pressDone()
{
    if (Responder* responder = Responder::firstResponder())
        responder->resignFirstResponder();
}

void Keyboard::reset()
{
    m_hidePending = false;
    m_visible = false;
    m_candidates = false;
    if (m_view)
        m_view->removeFromSuperview();
}

bool endEditing(View& view)
{
    auto* editing = dynamic_cast<View*>(Responder::firstResponder());
    if (!editing || !editing->isDescendantOf(&view))
        return true;
    return editing->resignFirstResponder();
}

} // namespace qk
