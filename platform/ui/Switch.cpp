#include "platform/ui/Switch.h"

#include "platform/graphics/GraphicsContext.h"

namespace qk {

Switch::Switch()
    : Switch(Rect { 0, 0, 51, 31 })
{
}

Switch::Switch(const Rect& frame)
    // The platform's switch keeps its own size wherever it is placed.
    : Control(Rect { frame.x(), frame.y(), 51, 31 })
{
}

void Switch::setOn(bool on, Animated)
{
    if (on == m_on)
        return;
    m_on = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(const Color& color)
{
    m_onTint = color;
    setNeedsDisplay();
}

void Switch::touchesEnded(const Touches& touches)
{
    bool enabled = isEnabled();
    bool inside
        = !touches.empty() && bounds().insetBy(-touchSlop, -touchSlop).contains(touches.front().locationInView(this));
    Control::touchesEnded(touches);
    if (!enabled || !inside)
        return;
    m_on = !m_on;
    setNeedsDisplay();
    sendActions(ControlEvent::ValueChanged);
}

void Switch::drawRect(GraphicsContext& context, const Rect& rect)
{
    double radius = rect.height() / 2;
    context.setFillColor(m_on ? m_onTint : Color::rgb255(229, 229, 234));
    context.beginPath();
    context.addRoundedRect(rect, radius);
    context.fillPath();
    Rect knob { m_on ? rect.maxX() - rect.height() + 1.5 : rect.x() + 1.5, rect.y() + 1.5, rect.height() - 3,
        rect.height() - 3 };
    context.setFillColor(Color::white());
    context.fillEllipseInRect(knob);
}

} // namespace qk
