#pragma once

#include "platform/ui/View.h"

namespace qk {

enum class ActivityIndicatorStyle { WhiteLarge, White, Gray };

// A spinner: twelve spokes that turn while it animates.
class ActivityIndicatorView : public View {
public:
    explicit ActivityIndicatorView(ActivityIndicatorStyle style = ActivityIndicatorStyle::White);

    ActivityIndicatorStyle style() const { return m_style; }
    void setStyle(ActivityIndicatorStyle style);
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }
    bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    std::string className() const override { return "ActivityIndicator"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override { return m_animating ? "animating" : "stopped"; }

private:
    ActivityIndicatorStyle m_style;
    bool m_animating = false;
    bool m_hidesWhenStopped = true;
};

} // namespace qk
