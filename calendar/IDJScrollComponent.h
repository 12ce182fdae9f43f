#pragma once

#include "platform/ui/ScrollView.h"

#include <array>
#include <memory>

class IDJScrollComponent;

class IDJScrollComponentDelegate {
public:
    virtual ~IDJScrollComponentDelegate() = default;
    // The column came to rest after a drag.
    virtual void stopScroll(IDJScrollComponent& component) = 0;
};

// An endless column: three identical views one above the other, the middle one in sight. When
// the column comes to rest on the first or the last copy, the copies are laid out again around
// it and the offset comes back into the middle, so the column turns without end.
class IDJScrollComponent : public qk::ScrollView, private qk::ScrollViewDelegate {
public:
    IDJScrollComponent(const qk::Rect& frame, std::array<std::shared_ptr<qk::View>, 3> views);
    static std::shared_ptr<IDJScrollComponent> initWithFrame(
        const qk::Rect& frame, std::array<std::shared_ptr<qk::View>, 3> views);
    ~IDJScrollComponent() override;

    const std::array<std::shared_ptr<qk::View>, 3>& views() const { return m_views; }
    int curentIdx() const { return m_curentIdx; }
    // Not owned.
    IDJScrollComponentDelegate* idjsDelegate() const { return m_idjsDelegate; }
    void setIdjsDelegate(IDJScrollComponentDelegate* delegate) { m_idjsDelegate = delegate; }

    std::string className() const override { return "IDJScrollComponent"; }

    // Brings an offset that rests on an outer copy to the same rows of the middle one.
    void recentre();

private:
    void layoutViews();
    void scrollViewDidEndDragging(qk::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(qk::ScrollView&) override;
    void scrollViewDidEndScrollingAnimation(qk::ScrollView&) override;

    std::array<std::shared_ptr<qk::View>, 3> m_views;
    int m_curentIdx = 0;
    IDJScrollComponentDelegate* m_idjsDelegate = nullptr;
};
