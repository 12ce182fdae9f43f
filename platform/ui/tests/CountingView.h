#pragma once

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/View.h"

namespace qk {

// A view that counts its drawings: a blue ellipse filling its bounds, and a square past them.
class CountingView : public View {
public:
    using View::View;
    int draws = 0;

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        ++draws;
        context.setFillColor(Color::blue());
        context.fillEllipseInRect(rect);
        // Drawing past the bounds is cut off, as a view's backing store would be.
        context.fillRect({ rect.maxX(), 0, 50, 50 });
    }
};

} // namespace qk
