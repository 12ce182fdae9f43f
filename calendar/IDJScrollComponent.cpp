/*
 * Makes three equal views act as one column without ends by moving the views and the offset
 * together when scrolling stops. A drag's stop recentres first and then calls stopScroll, so the
 * delegate reads the corrected offset. An animated move recentres too but calls nobody; otherwise
 * a delegate that answers a stop with an animated move would be called over and over.
 */
#include "calendar/IDJScrollComponent.h"

#include <cmath>

IDJScrollComponent::IDJScrollComponent(const qk::Rect& frame, std::array<std::shared_ptr<qk::View>, 3> views)
    : qk::ScrollView(frame)
    , m_views(std::move(views))
{
    for (auto& view : m_views)
        addSubview(view);
    setContentSize({ frame.width(), frame.height() * 3 });
    setPagingEnabled(false);
    setBounces(false);
    setShowsVerticalScrollIndicator(false);
    setShowsHorizontalScrollIndicator(false);
    setDelegate(this);
    layoutViews();
}

std::shared_ptr<IDJScrollComponent> IDJScrollComponent::initWithFrame(
    const qk::Rect& frame, std::array<std::shared_ptr<qk::View>, 3> views)
{
    return std::make_shared<IDJScrollComponent>(frame, std::move(views));
}

IDJScrollComponent::~IDJScrollComponent()
{
    setDelegate(nullptr);
}

void IDJScrollComponent::layoutViews()
{
    double h = bounds().height();
    double w = bounds().width();
    auto place = [&](int index, double centreY) {
        // Adding 3 keeps index -1 valid: with m_curentIdx 0 the views from top to bottom are 2, 0,
        // 1.
        auto& view = m_views[std::size_t((index + 3) % 3)];
        view->setFrame({ 0, centreY - h / 2, w, h });
    };
    place(m_curentIdx - 1, h / 2);
    place(m_curentIdx, h * 1.5);
    place(m_curentIdx + 1, h * 2.5);
    setContentOffset({ contentOffset().x, h });
}

void IDJScrollComponent::recentre()
{
    double h = bounds().height();
    // With no height the loops below would not end.
    if (h <= 0)
        return;
    double y = contentOffset().y;
    // The copies are identical: the same rows show one copy further in, which leaves the next
    // drag at least half a copy of room either way.
    int step = 0;
    while (y < h / 2) {
        y += h;
        --step;
    }
    while (y >= h * 1.5) {
        y -= h;
        ++step;
    }
    if (step == 0)
        return;
    m_curentIdx = ((m_curentIdx + step) % 3 + 3) % 3;
    layoutViews();
    // layoutViews has put the offset at h, so the place reached is restored here: with h 600, 1300
    // becomes 700 after one step.
    setContentOffset({ contentOffset().x, y });
}

void IDJScrollComponent::scrollViewDidEndDragging(qk::ScrollView&, bool willDecelerate)
{
    // Still coasting; the stop is handled once decelerating ends.
    if (willDecelerate)
        return;
    recentre();
    if (m_idjsDelegate)
        m_idjsDelegate->stopScroll(*this);
}

void IDJScrollComponent::scrollViewDidEndDecelerating(qk::ScrollView&)
{
    recentre();
    if (m_idjsDelegate)
        m_idjsDelegate->stopScroll(*this);
}

void IDJScrollComponent::scrollViewDidEndScrollingAnimation(qk::ScrollView&)
{
    recentre();
}
