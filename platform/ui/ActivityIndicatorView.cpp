#include "platform/ui/ActivityIndicatorView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Animation.h"

#include <cmath>
#include <numbers>

namespace qk {

namespace {
const std::string kSpin = "spin";
}

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style)
    : View(style == ActivityIndicatorStyle::WhiteLarge ? Rect { 0, 0, 37, 37 } : Rect { 0, 0, 20, 20 })
    , m_style(style)
{
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setStyle(ActivityIndicatorStyle style)
{
    if (style == m_style)
        return;
    m_style = style;
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    m_hidesWhenStopped = hides;
    if (!m_animating)
        setHidden(hides);
}

void ActivityIndicatorView::startAnimating()
{
    if (m_animating)
        return;
    m_animating = true;
    setHidden(false);
    KeyedAnimation spin;
    spin.property = KeyedAnimation::Property::RotationZ;
    spin.fromValue = 0;
    spin.toValue = 2 * std::numbers::pi;
    spin.duration = 1;
    spin.repeatCount = KeyedAnimation::forever;
    addAnimation(*this, spin, kSpin);
}

void ActivityIndicatorView::stopAnimating()
{
    if (!m_animating)
        return;
    m_animating = false;
    removeAnimation(*this, kSpin);
    if (m_hidesWhenStopped)
        setHidden(true);
}

void ActivityIndicatorView::drawRect(GraphicsContext& context, const Rect& rect)
{
    Color colour = m_style == ActivityIndicatorStyle::Gray ? Color::gray() : Color::white();
    double radius = std::min(rect.width(), rect.height()) / 2;
    context.setLineWidth(radius / 5);
    context.setLineCap(LineCap::Round);
    for (int i = 0; i < 12; ++i) {
        double angle = i * std::numbers::pi / 6;
        context.setStrokeColor(colour.withAlpha(0.25 + 0.75 * i / 11.0));
        Point c = rect.center();
        context.strokeLine({ c.x + std::cos(angle) * radius * 0.45, c.y + std::sin(angle) * radius * 0.45 },
            { c.x + std::cos(angle) * radius * 0.9, c.y + std::sin(angle) * radius * 0.9 });
    }
}

} // namespace qk
