#pragma once

#include "platform/foundation/Clock.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>

namespace qk {

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;

    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// What a scroll view tells its delegate. Every call has a default that does nothing.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView&) { }
    virtual void scrollViewWillBeginDragging(ScrollView&) { }
    // The finger left the screen; the offset may still lie beyond the content (an overscroll).
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { }
    virtual void scrollViewDidEndDecelerating(ScrollView&) { }
    // A scroll started by code with animation has come to rest.
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) { }
    virtual View* viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewDidZoom(ScrollView&) { }
};

// A view whose bounds origin is the content offset: its subviews lie in content coordinates and
// the finger drags them. A drag that ends with speed, beyond the content's edge or in paging mode
// settles by itself on the clock.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const Rect& frame);
    ~ScrollView() override;

    // Non-owning; the delegate clears itself before it goes.
    ScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    Size contentSize() const { return m_contentSize; }
    void setContentSize(Size size);
    Point contentOffset() const { return bounds().origin; }
    void setContentOffset(Point offset, Animated animated = Animated::No);
    const EdgeInsets& contentInset() const { return m_contentInset; }
    void setContentInset(const EdgeInsets& insets);
    // Shows `rect` (content coordinates) with as little movement as possible.
    void scrollRectToVisible(const Rect& rect, Animated animated);

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // A content no larger than the view scrolls (and bounces) along this axis only when asked.
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceVertical = bounce; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceHorizontal = bounce; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsHorizontalIndicator = shows; }
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsVerticalIndicator = shows; }

    // Zoom scales the delegate's zooming view; the content size follows it.
    double minimumZoomScale() const { return m_minimumZoomScale; }
    void setMinimumZoomScale(double scale) { m_minimumZoomScale = scale; }
    double maximumZoomScale() const { return m_maximumZoomScale; }
    void setMaximumZoomScale(double scale) { m_maximumZoomScale = scale; }
    double zoomScale() const { return m_zoomScale; }
    void setZoomScale(double scale, Animated animated = Animated::No);

    bool isTracking() const { return m_tracking; }
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const { return m_decelerating; }

    // The smallest and largest offsets the content allows.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    // The wheel moves the content like a short drag released at rest, so wheels and pages snap
    // and delegates hear the same calls; a paging view turns one page. Taken only along an axis
    // this view scrolls on.
    bool scrollWheel(Point delta) override;

    std::string className() const override { return "ScrollView"; }

protected:
    // Called after every change of the offset, before the delegate hears of it.
    virtual void contentOffsetDidChange() { }
    // A scroll view around this one moved or resized what of this view is seen.
    virtual void enclosingScrollViewDidScroll() { }
    // Whether the finger may start scrolling now; a table holding a row by its grip says no.
    virtual bool panShouldBegin() const { return true; }
    // The finger has left; before the delegate hears of it.
    virtual void dragWillEnd() { }
    // Where a released drag comes to rest; a wheel snaps it to a row.
    virtual Point adjustedTargetOffset(Point target) const { return target; }
    void boundsSizeDidChange() override;
    std::string dumpDetails() const override;

private:
    enum class Settle { Decelerating, ScrollingAnimation };

    void handlePan(PanGestureRecognizer& pan);
    void endDrag(Point velocity);
    Point settledOffset(Point velocity) const;
    Point clamped(Point offset) const;
    bool scrollsHorizontally() const;
    bool scrollsVertically() const;
    void moveTo(Point offset);
    // Tells the scroll views nested inside this one that what they show has changed.
    void tellNestedScrollViews();
    void animateTo(Point target, double duration, Settle settle);
    void stopAnimation();

    ScrollViewDelegate* m_delegate = nullptr;
    Size m_contentSize;
    EdgeInsets m_contentInset;
    bool m_scrollEnabled = true;
    bool m_pagingEnabled = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_alwaysBounceHorizontal = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    double m_minimumZoomScale = 1;
    double m_maximumZoomScale = 1;
    double m_zoomScale = 1;
    Size m_unzoomedContentSize;

    std::shared_ptr<PanGestureRecognizer> m_pan;
    bool m_tracking = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    Point m_dragStartOffset;
    // The last two pan samples (seconds of the clock, translation) give the release speed.
    struct Sample {
        double time = 0;
        Point translation;
    };
    Sample m_samples[2];
    int m_sampleCount = 0;
    std::uint64_t m_animation = 0; // the running settle animation; 0: none
};

} // namespace qk
