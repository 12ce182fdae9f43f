#include "platform/ui/ScrollView.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qk {

namespace {

double clockSeconds()
{
    return now().time_since_epoch().count();
}

// A pan that only starts along an axis its scroll view can move on, so a sideways swipe over a
// list still reaches the swipe recognisers of the screen around it.
class ScrollPan : public PanGestureRecognizer {
public:
    // The pan calls only the scroll view it belongs to, and recognisers see touches only while
    // their view lives; so it needs no owner of its own (none exists yet while the view is built).
    ScrollPan(Action action, std::function<bool(bool horizontal)> canScroll)
        : PanGestureRecognizer(Owner {}, std::move(action))
        , m_canScroll(std::move(canScroll))
    {
        setCancelsTouchesInView(true);
    }

    void touchesMoved(const Touches& touches) override
    {
        if (state() == State::Possible && !touches.empty()) {
            Point d = touches.front().windowLocation - firstTouch().windowLocation;
            if (std::hypot(d.x, d.y) > startDistance && !m_canScroll(std::fabs(d.x) > std::fabs(d.y))) {
                remember(touches);
                setState(State::Failed);
                return;
            }
        }
        PanGestureRecognizer::touchesMoved(touches);
    }

private:
    std::function<bool(bool)> m_canScroll;
};

constexpr double pagingDuration = 0.3;
constexpr double decelerationDuration = 0.5;
constexpr double decelerationReach = 0.3; // seconds of release speed that a fling travels
constexpr double flingSpeed = 200; // points a second that turn a page without passing its middle
std::uint64_t s_nextAnimation = 1;

} // namespace

ScrollView::ScrollView()
    : ScrollView(Rect {})
{
}

ScrollView::ScrollView(const Rect& frame)
    : View(frame)
{
    setClipsToBounds(true);
    m_pan = std::make_shared<ScrollPan>(
        [this](GestureRecognizer& pan) { handlePan(static_cast<PanGestureRecognizer&>(pan)); },
        [this](bool horizontal) {
            return panShouldBegin() && (horizontal ? scrollsHorizontally() : scrollsVertically());
        });
    addGestureRecognizer(m_pan);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(Size size)
{
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    m_unzoomedContentSize = { size.width / m_zoomScale, size.height / m_zoomScale };
    setNeedsPaint();
}

void ScrollView::setContentInset(const EdgeInsets& insets)
{
    if (insets == m_contentInset)
        return;
    m_contentInset = insets;
    setNeedsPaint();
}

void ScrollView::setScrollEnabled(bool enabled)
{
    m_scrollEnabled = enabled;
    m_pan->setEnabled(enabled);
}

Point ScrollView::minimumContentOffset() const
{
    return { -m_contentInset.left, -m_contentInset.top };
}

Point ScrollView::maximumContentOffset() const
{
    Point low = minimumContentOffset();
    Size size = bounds().size;
    return { std::max(low.x, m_contentSize.width + m_contentInset.right - size.width),
        std::max(low.y, m_contentSize.height + m_contentInset.bottom - size.height) };
}

Point ScrollView::clamped(Point offset) const
{
    Point low = minimumContentOffset(), high = maximumContentOffset();
    return { std::clamp(offset.x, low.x, high.x), std::clamp(offset.y, low.y, high.y) };
}

bool ScrollView::scrollsHorizontally() const
{
    return m_scrollEnabled && (m_alwaysBounceHorizontal || maximumContentOffset().x > minimumContentOffset().x);
}

bool ScrollView::scrollsVertically() const
{
    return m_scrollEnabled && (m_alwaysBounceVertical || maximumContentOffset().y > minimumContentOffset().y);
}

void ScrollView::setContentOffset(Point offset, Animated animated)
{
    if (animated == Animated::Yes) {
        if (offset != contentOffset())
            animateTo(offset, pagingDuration, Settle::ScrollingAnimation);
        return;
    }
    stopAnimation();
    moveTo(offset);
}

void ScrollView::scrollRectToVisible(const Rect& rect, Animated animated)
{
    // What the insets keep clear (a bar or the keyboard over the view) is out of sight.
    const EdgeInsets& inset = m_contentInset;
    double width = std::max(0.0, bounds().width() - inset.left - inset.right);
    double height = std::max(0.0, bounds().height() - inset.top - inset.bottom);
    Point offset = bounds().origin;
    if (rect.maxX() > offset.x + inset.left + width)
        offset.x = rect.maxX() - width - inset.left;
    if (rect.minX() < offset.x + inset.left)
        offset.x = rect.minX() - inset.left;
    if (rect.maxY() > offset.y + inset.top + height)
        offset.y = rect.maxY() - height - inset.top;
    if (rect.minY() < offset.y + inset.top)
        offset.y = rect.minY() - inset.top;
    setContentOffset(clamped(offset), animated);
}

void ScrollView::moveTo(Point offset)
{
    if (offset == contentOffset())
        return;
    setBounds({ offset, bounds().size });
    // The delegate hears of the step before the content is laid out for it (and before a table
    // shows or hides headers for it), as with the model scroll views.
    if (m_delegate)
        m_delegate->scrollViewDidScroll(*this);
    contentOffsetDidChange();
    tellNestedScrollViews();
}

void ScrollView::tellNestedScrollViews()
{
    // Depth first over the subtree; a nested scroll view hears of it before its own descendants.
    // The subviews are copied: a table answering may add and remove cells.
    std::vector<std::shared_ptr<View>> pending(subviews().rbegin(), subviews().rend());
    while (!pending.empty()) {
        auto view = std::move(pending.back());
        pending.pop_back();
        if (auto* scroll = dynamic_cast<ScrollView*>(view.get()))
            scroll->enclosingScrollViewDidScroll();
        pending.insert(pending.end(), view->subviews().rbegin(), view->subviews().rend());
    }
}

bool ScrollView::scrollWheel(Point delta)
{
    if (!scrollsHorizontally())
        delta.x = 0;
    if (!scrollsVertically())
        delta.y = 0;
    if (delta == Point {} || m_tracking || !panShouldBegin())
        return false;
    if (m_pagingEnabled) {
        auto page = [](double along, double size) { return along > 0 ? size : along < 0 ? -size : 0.0; };
        delta = { page(delta.x, bounds().width()), page(delta.y, bounds().height()) };
    }
    stopAnimation();
    m_dragStartOffset = contentOffset();
    if (m_delegate)
        m_delegate->scrollViewWillBeginDragging(*this);
    moveTo(clamped(contentOffset() + delta));
    endDrag({});
    return true;
}

void ScrollView::boundsSizeDidChange()
{
    contentOffsetDidChange();
    tellNestedScrollViews();
}

void ScrollView::handlePan(PanGestureRecognizer& pan)
{
    Point translation = pan.translationInView(nullptr);
    auto remember = [&] {
        m_samples[0] = m_samples[1];
        m_samples[1] = { clockSeconds(), translation };
        m_sampleCount = std::min(m_sampleCount + 1, 2);
    };
    switch (pan.state()) {
    case GestureRecognizer::State::Began:
        stopAnimation();
        m_tracking = m_dragging = true;
        m_dragStartOffset = contentOffset();
        m_sampleCount = 0;
        remember();
        if (m_delegate)
            m_delegate->scrollViewWillBeginDragging(*this);
        [[fallthrough]];
    case GestureRecognizer::State::Changed: {
        if (pan.state() == GestureRecognizer::State::Changed)
            remember();
        Point wanted = m_dragStartOffset - translation;
        if (!scrollsHorizontally())
            wanted.x = contentOffset().x;
        if (!scrollsVertically())
            wanted.y = contentOffset().y;
        Point limit = clamped(wanted);
        // Past an edge the content follows the finger at half speed, or not at all without bounce.
        Point offset
            = m_bounces ? Point { limit.x + (wanted.x - limit.x) / 2, limit.y + (wanted.y - limit.y) / 2 } : limit;
        moveTo(offset);
        break;
    }
    case GestureRecognizer::State::Ended: {
        // The lift-off usually repeats the last move's place; it must not read as a stop.
        if (translation != m_samples[1].translation)
            remember();
        Point velocity;
        bool held = clockSeconds() - m_samples[1].time > 0.1; // the finger rested before it lifted
        if (m_sampleCount == 2 && !held) {
            // Moves that arrive within one clock instant count as one frame apart.
            double dt = std::max(m_samples[1].time - m_samples[0].time, RunLoop::frameInterval.count());
            Point d = m_samples[1].translation - m_samples[0].translation;
            velocity = { -d.x / dt, -d.y / dt };
        }
        endDrag(velocity);
        break;
    }
    case GestureRecognizer::State::Cancelled:
        endDrag({});
        break;
    default:
        break;
    }
}

Point ScrollView::settledOffset(Point velocity) const
{
    Point offset = contentOffset();
    if (!m_pagingEnabled)
        return clamped({ offset.x + velocity.x * decelerationReach, offset.y + velocity.y * decelerationReach });
    auto page = [](double along, double dragStart, double speed, double start, double size, double low, double high) {
        if (size <= 0)
            return along;
        double index = (along - start) / size;
        double target = speed > flingSpeed ? std::ceil(index - 1e-9)
            : speed < -flingSpeed          ? std::floor(index + 1e-9)
                                           : std::round(index);
        // One drag turns at most one page.
        double from = std::round((dragStart - start) / size);
        target = std::clamp(target, from - 1, from + 1);
        return std::clamp(start + target * size, low, high);
    };
    Point low = minimumContentOffset(), high = maximumContentOffset();
    return { page(offset.x, m_dragStartOffset.x, velocity.x, low.x, bounds().width(), low.x, high.x),
        page(offset.y, m_dragStartOffset.y, velocity.y, low.y, bounds().height(), low.y, high.y) };
}

void ScrollView::endDrag(Point velocity)
{
    m_tracking = m_dragging = false;
    auto self = weak_from_this().lock(); // the delegate may take this view off the screen
    dragWillEnd();
    Point target = m_pagingEnabled ? settledOffset(velocity) : adjustedTargetOffset(settledOffset(velocity));
    // Paging views always settle, so their delegate hears of every drag's end at rest.
    bool decelerate = m_pagingEnabled || target != contentOffset();
    if (m_delegate)
        m_delegate->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate)
        return;
    bool bounceBack = target == clamped(contentOffset());
    animateTo(target, m_pagingEnabled || bounceBack ? pagingDuration : decelerationDuration, Settle::Decelerating);
}

void ScrollView::animateTo(Point target, double duration, Settle settle)
{
    stopAnimation();
    std::uint64_t id = s_nextAnimation++;
    m_animation = id;
    m_decelerating = settle == Settle::Decelerating;
    Point from = contentOffset();
    double start = clockSeconds();
    std::weak_ptr<View> weak = weak_from_this();
    auto step = [this, id, from, target, start, duration, settle](Time time) {
        if (m_animation != id)
            return false;
        double progress = std::clamp((time.time_since_epoch().count() - start) / duration, 0.0, 1.0);
        double eased = 1 - std::pow(1 - progress, 3);
        moveTo({ from.x + (target.x - from.x) * eased, from.y + (target.y - from.y) * eased });
        if (progress < 1 || m_animation != id)
            return m_animation == id;
        m_animation = 0;
        m_decelerating = false;
        if (m_delegate) {
            if (settle == Settle::Decelerating)
                m_delegate->scrollViewDidEndDecelerating(*this);
            else
                m_delegate->scrollViewDidEndScrollingAnimation(*this);
        }
        return false;
    };
    if (weak.expired()) {
        // Not owned by a shared_ptr (a view on the stack): no frames can reach it later.
        moveTo(target);
        m_animation = 0;
        m_decelerating = false;
        return;
    }
    RunLoop::main().addFrameStep(Owner(weak), step);
}

void ScrollView::stopAnimation()
{
    m_animation = 0;
    m_decelerating = false;
}

void ScrollView::setZoomScale(double scale, Animated animated)
{
    scale = std::clamp(scale, m_minimumZoomScale, std::max(m_minimumZoomScale, m_maximumZoomScale));
    View* zooming = m_delegate ? m_delegate->viewForZoomingInScrollView(*this) : nullptr;
    if (scale == m_zoomScale || !zooming)
        return;
    m_zoomScale = scale;
    Size size = zooming->bounds().size;
    auto apply = [&] {
        zooming->setTransform(AffineTransform::scale(scale, scale));
        zooming->setCenter({ size.width * scale / 2, size.height * scale / 2 });
    };
    if (animated == Animated::Yes)
        animate(pagingDuration, apply);
    else
        apply();
    Size unzoomed = m_unzoomedContentSize;
    m_contentSize = { unzoomed.width * scale, unzoomed.height * scale };
    moveTo(clamped(contentOffset()));
    if (m_delegate)
        m_delegate->scrollViewDidZoom(*this);
}

std::string ScrollView::dumpDetails() const
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "content=%s offset=%s", toString(m_contentSize).c_str(),
        toString(contentOffset()).c_str());
    return buffer;
}

} // namespace qk
