#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace qk {

// A view over the whole key window that holds a page nobody may reach past (a lock): it stays
// above every page, pushed or presented, and under the alerts. It is its window's input barrier:
// while it is up, nothing under it takes a touch, the wheel or the keyboard, and the keyboard of an
// input on it lies on it and goes with it. It leaves the window when its page leaves it; the window
// then hands the keyboard to the last input that asked for it meanwhile, so a page opened behind it
// can be typed into once it has gone.
class CoverView : public View {
public:
    // A cover of `frame` holding the page `content`.
    CoverView(const Rect& frame, std::shared_ptr<View> content);

    // The cover up in the key window now, if any.
    static CoverView* shown();

    bool keepsInFront() const override { return true; }
    FrontLayer frontLayer() const override { return FrontLayer::Cover; }
    std::string className() const override { return "CoverView"; }

protected:
    void didRemoveSubview(View& subview) override;
    void didMoveToWindow() override;

private:
    View* m_content;
};

} // namespace qk
