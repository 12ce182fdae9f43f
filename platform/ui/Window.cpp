#include "platform/ui/Window.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AnimationRuns.h"
#include "platform/ui/Control.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace qk {

namespace {

Window* s_keyWindow = nullptr;
std::optional<Point> s_pointer; // screen points; none until the mouse or a finger has been somewhere
std::vector<Window*> s_overlays; // shown with makeVisible(), in the order they were shown
bool s_needsPaint = true;

// The frontmost view of the tree, in the order a tap would find them, that `accepts` takes.
template <typename Accepts> View* frontmost(View& view, const Accepts& accepts)
{
    if (view.isHidden() || view.alpha() < 0.01)
        return nullptr;
    const auto& subviews = view.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (View* found = frontmost(**it, accepts))
            return found;
    return accepts(view) ? &view : nullptr;
}

bool isBackControl(View& view)
{
    auto* control = dynamic_cast<Control*>(&view);
    return control && control->isEnabled() && control->isUserInteractionEnabled() && control->isWayBack();
}

// Escape or Return answered by what stands in front: its leaving or default answer, else its own
// keys (an alert's, a sheet's); false when it has none.
bool answerKey(View& front, Key key)
{
    const InFront* role = FrontStack::roleOf(front);
    // A copy: answering may make another view stand in front, and the roles move.
    std::function<bool()> answer = !role ? nullptr : key == Key::Escape ? role->leave : role->confirm;
    return answer ? answer() : front.keyDown(key);
}

// The front and the views beside it that belong to it.
std::vector<View*> frontAndParts(View& front)
{
    std::vector<View*> views { &front };
    if (const InFront* role = FrontStack::roleOf(front))
        for (const auto& part : role->parts)
            if (auto held = part.lock())
                views.push_back(held.get());
    return views;
}

bool hasBackSwipe(View& view)
{
    const auto& recognizers = view.gestureRecognizers();
    return std::any_of(recognizers.begin(), recognizers.end(),
        [](const auto& recognizer) { return recognizer->isEnabled() && recognizer->isWayBack(); });
}

} // namespace

Window::Window(const Rect& frame)
    : View(frame)
{
}

Window::~Window()
{
    FrontStack::forget(*this);
    if (s_keyWindow == this) {
        s_keyWindow = nullptr;
        s_pointer.reset();
    }
    std::erase(s_overlays, this);
}

void Window::setWindowLevel(double level)
{
    m_level = level;
    setNeedsPaint();
}

void Window::makeVisible()
{
    std::erase(s_overlays, this);
    s_overlays.push_back(this);
    setHidden(false);
    setNeedsPaint();
}

std::vector<Window*> Window::overlayWindows()
{
    std::vector<Window*> shown;
    for (Window* w : s_overlays)
        if (!w->isHidden() && w->windowLevel() > levelNormal && w != s_keyWindow)
            shown.push_back(w);
    std::stable_sort(
        shown.begin(), shown.end(), [](Window* a, Window* b) { return a->windowLevel() < b->windowLevel(); });
    return shown;
}

Window* Window::keyWindow()
{
    return s_keyWindow;
}

void Window::makeKeyWindow()
{
    s_keyWindow = this;
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
    setNeedsPaint();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    if (m_rootViewController) {
        auto old = m_rootViewController;
        old->beginAppearanceTransition(false, Animated::No);
        old->view()->removeFromSuperview();
        old->endAppearanceTransition();
    }
    m_rootViewController = std::move(controller);
    if (!m_rootViewController)
        return;
    auto view = m_rootViewController->view();
    m_rootViewController->beginAppearanceTransition(true, Animated::No);
    view->setFrame(bounds());
    addSubview(view);
    m_rootViewController->endAppearanceTransition();
}

void Window::setNeedsPaint()
{
    s_needsPaint = true;
}
bool Window::needsPaint()
{
    return s_needsPaint;
}
double Window::screenScale()
{
    return Screen::main().scale();
}

Image Window::paint(double scale)
{
    if (scale <= 0)
        scale = screenScale();
    if (!s_needsPaint && m_lastFrame && scale == m_lastScale && !animationsRunning())
        return m_lastFrame;
    s_needsPaint = false;
    m_lastScale = scale;
    Rect box = bounds();
    // Each frame is drawn over the last one's pixels unless someone still holds that frame.
    m_lastFrame = Image::renderReplacing(std::move(m_lastFrame), box.size, scale, [&](GraphicsContext& context) {
        // The screen behind every window is black.
        context.setFillColor(Color::black());
        context.fillRect(box);
        PresentationValues values = presentationValues();
        if (!isHidden()) {
            context.translate(-box.x(), -box.y());
            values.alpha = 1;
            if (m_transition)
                m_transition->render(context, *this, values);
            else
                renderLayer(context, values);
            context.translate(box.x(), box.y());
        }
        for (Window* overlay : overlayWindows()) {
            if (overlay == this)
                continue;
            overlay->render(context);
        }
    });
    return m_lastFrame;
}

void Window::sendTouch(TouchPhase phase, Point location, TouchSource source)
{
    s_pointer = location;
    if (phase == TouchPhase::Began) {
        m_touchOverlay.reset();
        auto overlays = overlayWindows();
        for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
            Window* overlay = *it;
            if (overlay == this || !overlay->isUserInteractionEnabled() || !overlay->frame().contains(location))
                continue;
            // A window whose views take no touch there lets it through to the windows beneath.
            Point local { location.x - overlay->frame().x(), location.y - overlay->frame().y() };
            if (overlay->hitTest(overlay->convertPointFrom(local, nullptr))) {
                m_touchOverlay = overlay->weak_from_this();
                break;
            }
        }
    }
    if (auto overlay = std::static_pointer_cast<Window>(m_touchOverlay.lock())) {
        Rect frame = overlay->frame();
        overlay->handleTouch(phase, { location.x - frame.x(), location.y - frame.y() }, source);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
            m_touchOverlay.reset();
        return;
    }
    handleTouch(phase, location, source);
}

void Window::keepDragInTouchView()
{
    if (!m_session)
        return;
    Touches touches { m_touch };
    for (auto& recognizer : std::vector(m_session->recognizers))
        if (recognizer->followsDrag() && recognizer->state() == GestureRecognizer::State::Possible)
            recognizer->touchesCancelled(touches);
}

std::vector<Window*> Window::windowsFrontToBack(Window& key)
{
    std::vector<Window*> windows = overlayWindows();
    std::reverse(windows.begin(), windows.end());
    std::erase(windows, &key);
    windows.push_back(&key);
    return windows;
}

bool Window::reaches(View& view)
{
    if (!view.isDescendantOf(this))
        return false;
    Point centre = view.convertPointTo(view.bounds().center(), nullptr);
    View* hit = hitTest(convertPointFrom(centre, nullptr));
    return hit && (hit == &view || hit->isDescendantOf(&view));
}

// The view under a screen point in the frontmost window that takes input there, with the point in
// that window's coordinates.
std::pair<View*, Point> Window::hitAt(Point location)
{
    for (Window* window : windowsFrontToBack(*this)) {
        if (window != this && (!window->isUserInteractionEnabled() || !window->frame().contains(location)))
            continue;
        Point local
            = window == this ? location : Point { location.x - window->frame().x(), location.y - window->frame().y() };
        return { window->hitTest(window->convertPointFrom(local, nullptr)), local };
    }
    return { nullptr, location };
}

View* Window::viewAt(Point location)
{
    return hitAt(location).first;
}

bool Window::sendToViewsAt(Point location, const std::function<bool(View&, Point)>& take)
{
    s_pointer = location;
    auto [hit, local] = hitAt(location);
    // What stands in front keeps the wheel to itself: the page around it does not scroll.
    Window* window = hit ? hit->window() : nullptr;
    View* front = window ? FrontStack::holding(*window, *hit) : nullptr;
    for (View* v = hit; v; v = v == front ? nullptr : v->superview())
        if (take(*v, v->convertPointFrom(local, nullptr)))
            return true;
    return false;
}

bool Window::sendScrollWheel(Point location, Point delta)
{
    return sendToViewsAt(location, [&](View& view, Point) { return view.scrollWheel(delta); });
}

bool Window::sendPaste(Point location, const std::string& text)
{
    return sendToViewsAt(location, [&](View& view, Point at) { return view.pasteAt(at, text); });
}

void Window::pointerMoved(Point location)
{
    s_pointer = location;
}

bool Window::isUnderPointer(View& view)
{
    Window* key = keyWindow();
    View* hit = key && s_pointer ? key->viewAt(*s_pointer) : nullptr;
    return hit && (hit == &view || hit->isDescendantOf(&view));
}

View* Window::wayBack(bool (*accepts)(View&))
{
    std::vector<Rect> above; // screen rectangles of the windows in front, which take the touches there
    for (Window* window : windowsFrontToBack(*this)) {
        View* found = frontmost(*window, [&](View& view) {
            if (!accepts(view) || !window->reaches(view))
                return false;
            Point centre = view.convertPointTo(view.bounds().center(), nullptr) + window->frame().origin;
            return std::none_of(above.begin(), above.end(), [&](const Rect& r) { return r.contains(centre); });
        });
        if (found)
            return found;
        if (window->isUserInteractionEnabled())
            above.push_back(window->frame());
    }
    return nullptr;
}

Control* Window::backControl()
{
    return static_cast<Control*>(wayBack(isBackControl));
}

View* Window::messageInFront()
{
    for (Window* window : windowsFrontToBack(*this))
        if (View* top = FrontStack::top(*window))
            return top;
    return nullptr;
}

bool Window::pressWayBack()
{
    View* back = wayBack([](View& view) { return isBackControl(view) || hasBackSwipe(view); });
    if (auto* control = dynamic_cast<Control*>(back); control && isBackControl(*control)) {
        Window* window = control->window();
        Point centre = control->convertPointTo(control->bounds().center(), nullptr);
        Point onScreen = { centre.x + window->frame().x() - frame().x(), centre.y + window->frame().y() - frame().y() };
        // The tap stands for the key: the mouse stays where it was.
        std::optional<Point> pointer = s_pointer;
        sendTouch(TouchPhase::Began, onScreen);
        sendTouch(TouchPhase::Ended, onScreen);
        s_pointer = pointer;
        return true;
    }
    if (back) {
        for (const auto& recognizer : std::vector(back->gestureRecognizers()))
            if (recognizer->isEnabled() && recognizer->isWayBack()) {
                recognizer->performWayBack();
                return true;
            }
    }
    return false;
}

bool Window::sendKey(Key key)
{
    // What stands in front answers the keys itself (Return and Escape are its answers, not the
    // page's way back); what lies in it hears the others, and nothing behind it hears any.
    if (View* message = messageInFront()) {
        if ((key == Key::Escape || key == Key::Return) && answerKey(*message, key))
            return true;
        Window* window = message->window();
        auto* editing = dynamic_cast<View*>(Responder::firstResponder());
        bool editsInIt = editing && FrontStack::liesInFront(*window, *editing);
        if (editsInIt && editing->keyDown(key))
            return true;
        for (View* part : frontAndParts(*message))
            if (frontmost(
                    *part, [&](View& view) { return &view != message && window->reaches(view) && view.keyDown(key); }))
                return true;
        // A Return nothing took is a line break in the text being written there.
        return !(editsInIt && key == Key::Return);
    }
    if (Responder* editing = Responder::firstResponder(); editing && editing->keyDown(key))
        return true;
    if (key == Key::Escape && pressWayBack())
        return true;
    for (Window* window : windowsFrontToBack(*this))
        if (frontmost(*window, [&](View& view) { return window->reaches(view) && view.keyDown(key); }))
            return true;
    return false;
}

void Window::setInputBarrier(const std::shared_ptr<View>& barrier)
{
    if (barrier.get() == m_inputBarrier.lock().get())
        return;
    m_inputBarrier = barrier;
    m_waitingInput.reset();
    if (barrier)
        standInFront(*barrier, { .kind = FrontKind::Lock });
    setNeedsPaint();
    NotificationCenter::defaultCenter().post(inputBarrierDidChangeNotification, this);
}

View* Window::inputBarrier() const
{
    return FrontStack::lock(*this);
}

bool Window::keepsInputFrom(View& input)
{
    View* barrier = inputBarrier();
    if (!barrier || input.isDescendantOf(barrier))
        return false;
    m_waitingInput = input.weak_from_this();
    return true;
}

View* Window::hitTest(Point point)
{
    View* hit = View::hitTest(point);
    if (!hit || FrontStack::admits(*this, *hit))
        return hit;
    // Whatever lies behind what stands in front is never found: there, a touch or the wheel is
    // the front's.
    return FrontStack::top(*this);
}

void Window::didRemoveSubview(View& subview)
{
    auto barrier = m_inputBarrier.lock();
    if (barrier && (barrier.get() == &subview || barrier->isDescendantOf(&subview)))
        liftInputBarrier();
}

void Window::liftInputBarrier()
{
    m_inputBarrier.reset();
    auto waiting = m_waitingInput.lock();
    m_waitingInput.reset();
    // The input that asked meanwhile (a page opened behind the barrier) is typed into now.
    if (waiting && waiting->window() && !waiting->isHidden())
        waiting->becomeFirstResponder();
    NotificationCenter::defaultCenter().post(inputBarrierDidChangeNotification, this);
}

void Window::handleTouch(TouchPhase phase, Point location, TouchSource source)
{
    double now = Animator::now();
    if (phase == TouchPhase::Began) {
        if (m_session) // a touch that never ended: close it first
            handleTouch(TouchPhase::Cancelled, m_touch.windowLocation, m_touch.source);
        View* hit = hitTest(convertPointFrom(location, nullptr));
        if (View* top = FrontStack::top(*this); hit && hit == top) {
            // A menu closes at a touch beside it, and the touch goes no further.
            View* under = View::hitTest(convertPointFrom(location, nullptr));
            const InFront* role = FrontStack::roleOf(*top);
            if (under && !FrontStack::admits(*this, *under) && role && role->tapBehind == TapBehind::Leaves
                && role->leave) {
                auto keep = top->shared_from_this();
                auto leave = role->leave;
                leave();
                hit = nullptr;
            }
        }
        Point d = location - m_lastTapLocation;
        bool repeat = m_lastTapTime >= 0 && now - m_lastTapTime <= 0.35 && std::hypot(d.x, d.y) <= 20;
        m_tapCount = repeat ? m_tapCount + 1 : 1;
        m_touch = Touch { location, location, phase, now, m_tapCount, hit, this, source };
        m_touchView = hit ? hit->weak_from_this() : std::weak_ptr<View> {};
        m_touchViewCancelled = false;
        m_session = std::make_shared<GestureSession>();
        bool onControl = dynamic_cast<Control*>(hit) && static_cast<Control*>(hit)->isEnabled();
        // A gesture over what stands in front belongs to it: the page's own gestures around it
        // (its way-back swipe) do not see the touch, also where a part of the front (a chooser's
        // wheels) lies inside the page's view.
        View* front = hit ? FrontStack::holding(*this, *hit) : nullptr;
        for (View* v = hit; v; v = v == front ? nullptr : v->superview()) {
            if (front && FrontStack::holding(*this, *v) != front)
                break;
            for (auto& recognizer : v->gestureRecognizers()) {
                if (!recognizer->isEnabled())
                    continue;
                if (onControl && v != hit && recognizer->yieldsToControls())
                    continue;
                recognizer->reset();
                recognizer->joinSession(m_session);
                m_session->recognizers.push_back(recognizer);
            }
        }
        m_session->onWin = [this](GestureRecognizer& winner) {
            for (auto& other : m_session->recognizers)
                if (other.get() != &winner && other->state() == GestureRecognizer::State::Possible)
                    other->touchesCancelled({ m_touch });
            if (winner.cancelsTouchesInView() && !m_touchViewCancelled) {
                m_touchViewCancelled = true;
                if (auto view = m_touchView.lock()) {
                    Touch cancelled = m_touch;
                    cancelled.phase = TouchPhase::Cancelled;
                    view->touchesCancelled({ cancelled });
                }
            }
        };
    } else if (!m_session) {
        return; // moves and ends without a beginning
    } else {
        m_touch.previousWindowLocation = m_touch.windowLocation;
        m_touch.windowLocation = location;
        m_touch.phase = phase;
        m_touch.timestamp = now;
    }
    deliver(phase);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
        if (phase == TouchPhase::Ended) {
            m_lastTapTime = now;
            m_lastTapLocation = location;
        }
        for (auto& recognizer : m_session->recognizers)
            recognizer->reset();
        m_session.reset();
        m_touchView.reset();
    }
}

void Window::deliver(TouchPhase phase)
{
    // Keep everything that takes part alive: an action may take views off the screen.
    auto session = m_session;
    Touches touches { m_touch };
    for (auto& recognizer : std::vector(session->recognizers)) {
        auto state = recognizer->state();
        if (state == GestureRecognizer::State::Failed || state == GestureRecognizer::State::Ended
            || state == GestureRecognizer::State::Cancelled || !recognizer->view())
            continue;
        switch (phase) {
        case TouchPhase::Began:
            recognizer->touchesBegan(touches);
            break;
        case TouchPhase::Moved:
            recognizer->touchesMoved(touches);
            break;
        case TouchPhase::Ended:
            recognizer->touchesEnded(touches);
            break;
        case TouchPhase::Cancelled:
            recognizer->touchesCancelled(touches);
            break;
        }
    }
    if (m_touchViewCancelled)
        return;
    auto view = m_touchView.lock();
    if (!view)
        return;
    switch (phase) {
    case TouchPhase::Began:
        view->touchesBegan(touches);
        break;
    case TouchPhase::Moved:
        view->touchesMoved(touches);
        break;
    case TouchPhase::Ended:
        view->touchesEnded(touches);
        break;
    case TouchPhase::Cancelled:
        view->touchesCancelled(touches);
        break;
    }
}

} // namespace qk
