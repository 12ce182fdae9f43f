#pragma once

#include "platform/ui/View.h"

namespace qk {

// Frosted glass over what lies beneath it in its superview: the views behind it, blurred and
// tinted. What is beneath is captured when the view draws; call setNeedsDisplay() after it
// changes.
class BlurView : public View {
public:
    enum class Style { ExtraLight, Light, Dark };

    explicit BlurView(const Rect& frame, Style style = Style::Light);

    Style style() const { return m_style; }
    void setStyle(Style style);
    double radius() const { return m_radius; }
    void setRadius(double points);

    // The tint laid over the blur for a style.
    static Color tint(Style style);
    // A box blur of `image` (three passes, so close to a Gaussian) with a radius in pixels.
    static Image blurred(const Image& image, int radius);

    std::string className() const override { return "BlurView"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;

private:
    Style m_style;
    double m_radius = 20;
};

} // namespace qk
