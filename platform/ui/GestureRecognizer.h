#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {

struct GestureSession;

// Watches the touches of its view and its subviews and calls its actions when it recognises
// its gesture. Among the recognisers that see one touch, only the first to recognise wins; the
// others fail. A winner also cancels the touches of the view, which then sees no more of them.
// Every action belongs to an owner, like the loop's timers and the controls' actions: once the
// owner (the page the action calls into) is gone, the action is dropped unrun, also when its view
// is still on the screen and the user's finger still on it.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer(Owner owner, Action action);
    virtual ~GestureRecognizer() = default;

    void addTarget(Owner owner, Action action);
    State state() const { return m_state; }
    View* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }
    // Where the touch is now, in `view`'s coordinates.
    Point locationInView(const View* view) const;
    // The gesture that leaves the page (a right swipe on a page without a back button): what
    // Escape does there, through performWayBack().
    bool isWayBack() const { return m_wayBack; }
    void markAsWayBack() { m_wayBack = true; }
    // Runs the actions as for a gesture recognised at once, without a touch.
    void performWayBack();

    // The window's touch dispatch.
    virtual void touchesBegan(const Touches& touches);
    virtual void touchesMoved(const Touches& touches) { remember(touches); }
    virtual void touchesEnded(const Touches& touches) { remember(touches); }
    virtual void touchesCancelled(const Touches& touches);
    virtual void reset();
    // Taps on a control belong to the control, not to a tap recogniser further up.
    virtual bool yieldsToControls() const { return false; }
    // Whether it recognises a moving finger (a pan, a swipe): what a view that keeps a drag for
    // itself (Window::keepDragInTouchView) fails.
    virtual bool followsDrag() const { return false; }
    void joinSession(std::shared_ptr<GestureSession> session) { m_session = std::move(session); }

protected:
    // Moves to `state`, asking the session first when leaving Possible; fires the actions on
    // Began, Changed, Ended and (after a beginning) Cancelled.
    void setState(State state);
    void remember(const Touches& touches);
    const Touch& firstTouch() const { return m_first; }
    const Touch& lastTouch() const { return m_last; }

private:
    friend class View;

    struct Target {
        Owner owner;
        Action action;
    };

    View* m_view = nullptr;
    std::vector<Target> m_targets;
    State m_state = State::Possible;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_wayBack = false;
    Touch m_first;
    Touch m_last;
    std::shared_ptr<GestureSession> m_session;
};

// The recognisers taking part in one touch, from the touched view outwards.
struct GestureSession {
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    GestureRecognizer* winner = nullptr;
    std::function<void(GestureRecognizer&)> onWin;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    int numberOfTapsRequired() const { return m_taps; }
    void setNumberOfTapsRequired(int taps) { m_taps = taps; }

    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    bool yieldsToControls() const override { return true; }

    static constexpr double allowedMovement = 10;

private:
    int m_taps = 1;
};

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8 };

    using GestureRecognizer::GestureRecognizer;

    int direction() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }

    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    bool followsDrag() const override { return true; }

    static constexpr double minimumDistance = 50;

private:
    int m_direction = Right;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    double minimumPressDuration() const { return m_duration; }
    void setMinimumPressDuration(double seconds) { m_duration = seconds; }

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void reset() override;

    static constexpr double allowedMovement = 10;

private:
    double m_duration = 0.5;
    int m_generation = 0; // a press timer of an earlier touch finds a different generation
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;

    // The directions a drag may start in (`Right | Left` for a horizontal drag, say); a drag that
    // starts mostly along another direction fails, so a scroll view under it keeps it.
    enum Direction { Right = 1, Left = 2, Up = 4, Down = 8, Any = 15 };
    int directions() const { return m_directions; }
    void setDirections(int directions) { m_directions = directions; }

    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);

    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    bool followsDrag() const override { return true; }

    static constexpr double startDistance = 10;

private:
    Point m_origin; // window point that counts as no translation
    int m_directions = Any;
};

} // namespace qk
