#pragma once

#include "platform/ui/ScrollView.h"

#include <memory>
#include <optional>
#include <vector>

namespace qk {
class Timer;
}

class AWBannerCell;
class AWBannerScrollView;

// Every call is optional: the defaults answer "not answered", and the carousel then does what a
// delegate without the call would get.
class AWBannerScrollVewDelegate {
public:
    virtual ~AWBannerScrollVewDelegate() = default;
    virtual std::optional<int> numberOfOptionsInScrollView(AWBannerScrollView&) { return std::nullopt; }
    // False: not answered.
    virtual bool scrollViewCustomizeCell(AWBannerScrollView&, AWBannerCell&, int index) { return false; }
    virtual void scrollViewDidScrollToIndex(AWBannerScrollView&, int index) { }
    virtual void scrollViewDidSelectAtIndex(AWBannerScrollView&, int index) { }
};

// The wall's banner carousel: full-width pages side by side that the user swipes and that advance
// by themselves every `interval` seconds. The timer starts on the loop's turn after the carousel
// is first placed, stops when it leaves its superview, and dies with it; it skips its turns
// while the carousel is out of the window or a finger drags it or a scroll view around it.
class AWBannerScrollView : public qk::View, public qk::ScrollViewDelegate {
public:
    static std::shared_ptr<AWBannerScrollView> initWithFrame(const qk::Rect& frame);
    explicit AWBannerScrollView(const qk::Rect& frame);
    ~AWBannerScrollView() override;

    double interval() const { return _interval; }
    void setInterval(double seconds) { _interval = seconds; }
    // Not owned.
    AWBannerScrollVewDelegate* delegate() const { return _delegate; }
    void setDelegate(AWBannerScrollVewDelegate* delegate) { _delegate = delegate; }

    void reloadData() { initUI(); }

    int currentIndex() const { return _currentIndex; }
    const std::vector<std::shared_ptr<AWBannerCell>>& cells() const { return _cellArray; }
    qk::ScrollView* scrollView() const { return _scrollView.get(); }
    bool hasTimer() const { return _timer != nullptr; }

    void initUI();
    void initTimer();
    void autoScroll();
    void onItemClick(AWBannerCell& page);

    // Scroll callbacks of the pages' scroll view.
    void scrollViewDidEndDecelerating(qk::ScrollView& scrollView) override;
    void scrollViewDidScroll(qk::ScrollView&) override { }
    void scrollViewDidEndScrollingAnimation(qk::ScrollView&) override { }

    std::string className() const override { return "AWBannerScrollView"; }

protected:
    void didMoveToSuperview() override;

private:
    void stopTimer();
    bool isHeldByFinger() const;

    std::shared_ptr<qk::ScrollView> _scrollView;
    std::vector<std::shared_ptr<AWBannerCell>> _cellArray;
    int _currentIndex = 0;
    int _numberOfOptions = 0;
    std::shared_ptr<qk::Timer> _timer;
    std::shared_ptr<qk::Timer> _pendingTimerStart;
    AWBannerScrollVewDelegate* _delegate = nullptr;
    double _interval = 2.5;
};
