#include "platform/ui/GestureRecognizer.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/View.h"

#include <cmath>
#include <utility>

namespace qk {

GestureRecognizer::GestureRecognizer(Owner owner, Action action)
{
    addTarget(std::move(owner), std::move(action));
}

void GestureRecognizer::addTarget(Owner owner, Action action)
{
    if (action)
        m_targets.push_back({ std::move(owner), std::move(action) });
}

Point GestureRecognizer::locationInView(const View* view) const
{
    return m_last.locationInView(view);
}

void GestureRecognizer::touchesBegan(const Touches& touches)
{
    remember(touches);
    if (!touches.empty())
        m_first = touches.front();
}

void GestureRecognizer::touchesCancelled(const Touches& touches)
{
    remember(touches);
    if (m_state == State::Began || m_state == State::Changed)
        setState(State::Cancelled);
    else if (m_state == State::Possible)
        setState(State::Failed);
}

void GestureRecognizer::remember(const Touches& touches)
{
    if (!touches.empty())
        m_last = touches.front();
}

void GestureRecognizer::reset()
{
    m_state = State::Possible;
    m_session.reset();
}

void GestureRecognizer::setState(State state)
{
    bool recognising = m_state == State::Possible && (state == State::Began || state == State::Ended);
    if (recognising && m_session) {
        if (m_session->winner && m_session->winner != this) {
            m_state = State::Failed;
            return;
        }
        m_session->winner = this;
        if (m_session->onWin)
            m_session->onWin(*this);
    }
    bool wasRunning = m_state == State::Began || m_state == State::Changed;
    m_state = state;
    bool fires = state == State::Began || state == State::Changed || state == State::Ended
        || (state == State::Cancelled && wasRunning);
    if (!fires)
        return;
    // The action may remove this recogniser from its view; keep it alive until it returns.
    auto self = shared_from_this();
    for (auto& target : std::vector(m_targets))
        target.owner.runIfAlive([&] { target.action(*this); });
}

void GestureRecognizer::performWayBack()
{
    // Whatever the last touch left the state at (a drag that another recogniser won fails this
    // one until the next touch), the key still works.
    if (!m_enabled)
        return;
    auto self = shared_from_this();
    State before = std::exchange(m_state, State::Ended);
    for (auto& target : std::vector(m_targets))
        target.owner.runIfAlive([&] { target.action(*this); });
    m_state = before;
}

void TapGestureRecognizer::touchesMoved(const Touches& touches)
{
    GestureRecognizer::touchesMoved(touches);
    Point d = lastTouch().windowLocation - firstTouch().windowLocation;
    if (state() == State::Possible && std::hypot(d.x, d.y) > allowedMovement)
        setState(State::Failed);
}

void TapGestureRecognizer::touchesEnded(const Touches& touches)
{
    GestureRecognizer::touchesEnded(touches);
    if (state() != State::Possible)
        return;
    Point d = lastTouch().windowLocation - firstTouch().windowLocation;
    if (std::hypot(d.x, d.y) > allowedMovement) {
        setState(State::Failed);
        return;
    }
    if (lastTouch().tapCount >= m_taps)
        setState(State::Ended);
}

void SwipeGestureRecognizer::touchesMoved(const Touches& touches)
{
    GestureRecognizer::touchesMoved(touches);
    if (state() != State::Possible)
        return;
    Point d = lastTouch().windowLocation - firstTouch().windowLocation;
    bool horizontal = std::fabs(d.x) >= std::fabs(d.y);
    int moved = horizontal ? (d.x > 0 ? Right : Left) : (d.y > 0 ? Down : Up);
    double distance = horizontal ? std::fabs(d.x) : std::fabs(d.y);
    if (distance < minimumDistance)
        return;
    // A swipe runs mostly along its axis: at most half as far across it.
    double across = horizontal ? std::fabs(d.y) : std::fabs(d.x);
    if ((m_direction & moved) && across <= distance / 2)
        setState(State::Ended);
    else
        setState(State::Failed);
}

void SwipeGestureRecognizer::touchesEnded(const Touches& touches)
{
    touchesMoved(touches);
    if (state() == State::Possible)
        setState(State::Failed);
}

void LongPressGestureRecognizer::touchesBegan(const Touches& touches)
{
    GestureRecognizer::touchesBegan(touches);
    int generation = ++m_generation;
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    performAfterDelay(Owner(weak), Seconds(m_duration), [this, generation] {
        if (generation == m_generation && state() == State::Possible && view())
            setState(State::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const Touches& touches)
{
    GestureRecognizer::touchesMoved(touches);
    Point d = lastTouch().windowLocation - firstTouch().windowLocation;
    if (state() == State::Possible && std::hypot(d.x, d.y) > allowedMovement)
        setState(State::Failed);
    else if (state() == State::Began || state() == State::Changed)
        setState(State::Changed);
}

void LongPressGestureRecognizer::touchesEnded(const Touches& touches)
{
    GestureRecognizer::touchesEnded(touches);
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

void LongPressGestureRecognizer::reset()
{
    ++m_generation;
    GestureRecognizer::reset();
}

Point PanGestureRecognizer::translationInView(const View* view) const
{
    Point now = lastTouch().locationInView(view);
    Touch origin = lastTouch();
    origin.windowLocation = m_origin;
    return now - origin.locationInView(view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    // The origin moves so that the current point reads as `translation`.
    Touch current = lastTouch();
    Point here = current.locationInView(view);
    Point origin = here - translation;
    m_origin = view ? view->convertPointTo(origin, nullptr) : origin;
}

void PanGestureRecognizer::touchesMoved(const Touches& touches)
{
    GestureRecognizer::touchesMoved(touches);
    if (state() == State::Possible) {
        Point d = lastTouch().windowLocation - firstTouch().windowLocation;
        if (std::hypot(d.x, d.y) > startDistance) {
            bool horizontal = std::fabs(d.x) >= std::fabs(d.y);
            int moved = horizontal ? (d.x > 0 ? Right : Left) : (d.y > 0 ? Down : Up);
            if (!(m_directions & moved)) {
                setState(State::Failed);
                return;
            }
            m_origin = firstTouch().windowLocation;
            setState(State::Began);
        }
    } else if (state() == State::Began || state() == State::Changed) {
        setState(State::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const Touches& touches)
{
    GestureRecognizer::touchesEnded(touches);
    if (state() == State::Began || state() == State::Changed)
        setState(State::Ended);
    else if (state() == State::Possible)
        setState(State::Failed);
}

} // namespace qk
