#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace qk {

// The root of a view tree on the screen. It turns touches at window points into touch events
// and gestures, and paints the whole tree into a picture of the screen.
class Window : public View {
public:
    explicit Window(const Rect& frame);
    ~Window() override;

    static Window* keyWindow();
    void makeKeyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }

    // Windows above the normal level (a floating message, an alert) show over the key window
    // and take the touches that land on them, without becoming key.
    static constexpr double levelNormal = 0;
    static constexpr double levelStatusBar = 1000;
    static constexpr double levelAlert = 2000;
    double windowLevel() const { return m_level; }
    void setWindowLevel(double level);
    // Shows this window at its level without making it key.
    void makeVisible();
    // The shown windows above the normal level, lowest first (the later shown above at one level).
    static std::vector<Window*> overlayWindows();

    ViewController* rootViewController() const { return m_rootViewController.get(); }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // One finger (or the mouse's left button, as `source` says) at a screen point. A touch begins
    // in the view under it and stays with that view; the recognisers of that view and of every
    // view around it see it first. A touch that begins on an overlay window belongs to that window
    // until it ends. Its source is the one it began with.
    void sendTouch(TouchPhase phase, Point location, TouchSource source = TouchSource::Finger);
    // The view the current touch began in keeps its drag to itself (the mouse selecting in a text):
    // the recognisers that follow a drag (pans, swipes) and have not yet recognised fail, so nothing
    // around it scrolls or swipes with this touch.
    void keepDragInTouchView();
    // The mouse wheel at a screen point (delta as View::scrollWheel takes it): the view under
    // the pointer, or the nearest view around it that acts on the wheel, takes it. True when one did.
    bool sendScrollWheel(Point location, Point delta);
    // Text pasted at a screen point (the middle button): the input under it, or around the view
    // there, takes it where it lies. True when one did.
    bool sendPaste(Point location, const std::string& text);
    // A key that types no text. What stands in front (messageInFront) takes every key: Escape and
    // Return are its leaving and default answers, the others go to what lies in it; else the
    // editing input takes it first; then Escape goes the page's way back (pressWayBack), and any
    // other key goes to the frontmost view that a tap could reach and that acts on it. True when
    // something did.
    bool sendKey(Key key);
    // Escape on a page: taps the way back the page on top declares (Control::markAsWayBack), or, on
    // a page without one, makes its back swipe. False when the page has neither.
    bool pressWayBack();
    // The top of the front stack (FrontStack), in any window: the alert, sheet of choices, pop-up,
    // system sheet, lock, question or notice shown last that is still in sight. It answers every
    // key and lets no typing past it while it is up. Null when nothing stands in front of the pages.
    View* messageInFront();
    // The way back of the page on top: the frontmost enabled control declared as one that a tap
    // could reach; null when there is none.
    Control* backControl();

    // Where the mouse pointer is, in screen points: moved by the host, and by every touch and wheel
    // turn (the mouse is the finger). Keys that act on what lies under the pointer ask it.
    static void pointerMoved(Point location);
    // Whether the pointer is over `view`, the frontmost there (or over one of its subviews).
    static bool isUnderPointer(View& view);

    // Makes a view of this window its lock: it stands in front (FrontStack, as FrontKind::Lock), so
    // while it is in this window and shown a tap or the wheel finds only it and what lies in front
    // of it, and no view outside it becomes the first responder. Held weakly; it lifts when the
    // view leaves the window.
    void setInputBarrier(const std::shared_ptr<View>& barrier);
    // The topmost lock in sight on this window's front stack; null when none is up.
    View* inputBarrier() const;
    // Whether the barrier keeps `input`, a view outside it, from the keyboard; that input then gets
    // the keyboard back when the barrier lifts.
    bool keepsInputFrom(View& input);
    // Posted on the main thread, with the window as object, when a barrier goes up or lifts.
    static constexpr const char* inputBarrierDidChangeNotification = "WindowInputBarrierDidChange";

    View* hitTest(Point point) override;

    // Paints the tree at `scale` (0: the screen's) when anything changed since the last paint,
    // and returns the picture of the screen.
    Image paint(double scale = 0);
    const Image& lastFrame() const { return m_lastFrame; }

    // Any change to any view on screen asks for a paint.
    static void setNeedsPaint();
    static bool needsPaint();
    static double screenScale();

    std::string className() const override { return "Window"; }

protected:
    void didRemoveSubview(View& subview) override;

private:
    void liftInputBarrier();
    // The view under a screen point, then each view around it, until `take` (given the point in
    // that view's coordinates) says it took the input.
    bool sendToViewsAt(Point location, const std::function<bool(View&, Point)>& take);
    // The frontmost view of the page on top that `accepts` and that a tap could reach.
    View* wayBack(bool (*accepts)(View&));
    // This window's views first when they lie over the others: the overlays, frontmost first,
    // then the key window.
    static std::vector<Window*> windowsFrontToBack(Window& key);
    // The frontmost view at a screen point, in the overlays that take touches there or else in
    // this window.
    View* viewAt(Point location);
    std::pair<View*, Point> hitAt(Point location);
    // Whether a tap at the centre of `view` would land on it (or on one of its subviews).
    bool reaches(View& view);
    void deliver(TouchPhase phase);
    void handleTouch(TouchPhase phase, Point location, TouchSource source);

    double m_level = levelNormal;
    std::weak_ptr<View> m_inputBarrier;
    std::weak_ptr<View> m_waitingInput; // asked for the keyboard while the barrier kept it
    std::weak_ptr<View> m_touchOverlay; // the overlay window that owns the current touch
    std::shared_ptr<ViewController> m_rootViewController;
    Image m_lastFrame;
    double m_lastScale = 0;

    Touch m_touch;
    std::weak_ptr<View> m_touchView;
    bool m_touchViewCancelled = false;
    std::shared_ptr<GestureSession> m_session;
    double m_lastTapTime = -1;
    Point m_lastTapLocation;
    int m_tapCount = 0;
};

} // namespace qk
