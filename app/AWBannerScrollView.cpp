#include "app/AWBannerScrollView.h"

#include "app/AWBannerCell.h"
#include "platform/foundation/Timer.h"

#include <cmath>

std::shared_ptr<AWBannerScrollView> AWBannerScrollView::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<AWBannerScrollView>(frame);
}

AWBannerScrollView::AWBannerScrollView(const qk::Rect& frame)
    : qk::View(frame)
{
    setName("bannerScrollView");
}

AWBannerScrollView::~AWBannerScrollView()
{
    stopTimer();
    if (_scrollView)
        _scrollView->setDelegate(nullptr);
}

void AWBannerScrollView::didMoveToSuperview()
{
    if (!superview()) {
        stopTimer();
        return;
    }
    if (!_timer && !_pendingTimerStart) {
        std::weak_ptr<qk::View> weak = weak_from_this();
        _pendingTimerStart = qk::performAfterDelay(qk::Owner(weak), qk::Seconds(0), [this] {
            _pendingTimerStart.reset();
            initTimer();
        });
    }
    initUI();
}

void AWBannerScrollView::stopTimer()
{
    for (auto* timer : { &_timer, &_pendingTimerStart }) {
        if (*timer) {
            (*timer)->invalidate();
            timer->reset();
        }
    }
}

void AWBannerScrollView::initUI()
{
    while (!subviews().empty())
        subviews().back()->removeFromSuperview();
    if (_scrollView)
        _scrollView->setDelegate(nullptr);
    _cellArray.clear();
    _numberOfOptions = 0;
    qk::Rect bounds = this->bounds();
    _scrollView = std::make_shared<qk::ScrollView>(bounds);
    _scrollView->setName("bannerPages");
    _scrollView->setPagingEnabled(true);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    addSubview(_scrollView);
    if (!_delegate)
        return;
    auto count = _delegate->numberOfOptionsInScrollView(*this);
    if (!count)
        return;
    _numberOfOptions = std::max(0, *count);
    if (_numberOfOptions > 0) {
        double width = _scrollView->frame().width(), height = _scrollView->frame().height();
        _scrollView->setContentSize({ width * _numberOfOptions, height });
        _scrollView->setDelegate(this);
        for (int i = 0; i < _numberOfOptions; ++i) {
            auto page = std::make_shared<AWBannerCell>(qk::Rect {});
            if (!_delegate->scrollViewCustomizeCell(*this, *page, i))
                break;
            page->setFrame({ width * i, 0, width, height });
            page->setName("bannerPage" + std::to_string(i));
            AWBannerCell* raw = page.get();
            page->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
                [this, raw](qk::Control&) { onItemClick(*raw); });
            _cellArray.push_back(page);
            _scrollView->addSubview(page);
            if (i == _currentIndex && _delegate)
                _delegate->scrollViewDidScrollToIndex(*this, i);
        }
    }
    _currentIndex = 0;
}

void AWBannerScrollView::initTimer()
{
    std::weak_ptr<qk::View> weak = weak_from_this();
    _timer = qk::Timer::scheduledTimer(
        qk::Seconds(_interval), qk::Owner(weak), [this](qk::Timer&) { autoScroll(); }, qk::Repeats::Yes);
}

bool AWBannerScrollView::isHeldByFinger() const
{
    for (const qk::View* view = _scrollView.get(); view; view = view->superview()) {
        if (auto* scroll = dynamic_cast<const qk::ScrollView*>(view);
            scroll && (scroll->isTracking() || scroll->isDragging()))
            return true;
    }
    return false;
}

void AWBannerScrollView::autoScroll()
{
    // The timer keeps to the loop's ordinary mode: no turns while a finger drags, nor for a
    // carousel that no screen shows.
    if (!window() || isHeldByFinger() || _numberOfOptions <= 0 || !_scrollView)
        return;
    _currentIndex = _currentIndex + 1 < _numberOfOptions ? _currentIndex + 1 : 0;
    double width = _scrollView->frame().width(), height = _scrollView->frame().height();
    _scrollView->scrollRectToVisible({ width * _currentIndex, 0, width, height }, qk::Animated::Yes);
    if (_delegate)
        _delegate->scrollViewDidScrollToIndex(*this, _currentIndex);
}

void AWBannerScrollView::scrollViewDidEndDecelerating(qk::ScrollView& scrollView)
{
    double width = scrollView.frame().width();
    if (width <= 0)
        return;
    int index = static_cast<int>(std::floor(scrollView.contentOffset().x / width));
    if (index == _currentIndex)
        return;
    _currentIndex = index;
    if (_delegate)
        _delegate->scrollViewDidScrollToIndex(*this, index);
}

void AWBannerScrollView::onItemClick(AWBannerCell& page)
{
    for (std::size_t i = 0; i < _cellArray.size(); ++i) {
        if (_cellArray[i].get() != &page)
            continue;
        page.setSelected(true);
        if (_delegate)
            _delegate->scrollViewDidSelectAtIndex(*this, static_cast<int>(i));
        return;
    }
}
