/*
 * Maps between a value and the position of a round thumb, and follows the finger. Touches go
 * through follow, which converts x with valueForX, stores the result with setValue and decides
 * whether ValueChanged is due. thumbRect does the reverse mapping for drawing.
 */
#include "platform/ui/Slider.h"

#include "platform/graphics/GraphicsContext.h"

#include <algorithm>
#include <cstdio>

namespace qk {

void Slider::setValue(double value, Notify notify)
{
    // std::clamp needs its upper bound no lower than its lower one, which the inner max ensures.
    value = std::clamp(value, m_minimum, std::max(m_minimum, m_maximum));
    if (value != m_value) {
        m_value = value;
        setNeedsDisplay();
    }
    // Sent on request even if the value stayed the same.
    if (notify == Notify::Yes)
        sendActions(ControlEvent::ValueChanged);
}

void Slider::setMinimumValue(double minimum)
{
    m_minimum = minimum;
    // Pushes the maximum up if needed: from 0 to 1, a minimum of 5 gives 5 to 5, and the value
    // becomes 5.
    m_maximum = std::max(m_maximum, minimum);
    setValue(m_value);
    // The thumb depends on the range too, so a redraw is needed even when setValue changed
    // nothing.
    setNeedsDisplay();
}

void Slider::setMaximumValue(double maximum)
{
    m_maximum = maximum;
    m_minimum = std::min(m_minimum, maximum);
    setValue(m_value);
    setNeedsDisplay();
}

void Slider::setMinimumTrackTintColor(const Color& color)
{
    m_minimumTint = color;
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(const Color& color)
{
    m_maximumTint = color;
    setNeedsDisplay();
}

Rect Slider::thumbRect() const
{
    Rect b = bounds();
    double travel = std::max(0.0, b.width() - thumbSize);
    // An empty range puts the thumb at the left end instead of dividing by zero.
    double fraction = m_maximum > m_minimum ? (m_value - m_minimum) / (m_maximum - m_minimum) : 0;
    return { b.x() + travel * fraction, b.y() + (b.height() - thumbSize) / 2, thumbSize, thumbSize };
}

double Slider::valueForX(double x) const
{
    double travel = std::max(1.0, bounds().width() - thumbSize);
    // The finger stands for the thumb's centre. With a width of 228 the travel is 200, so x = 64
    // gives (64 - 14) / 200 = 0.25.
    double fraction = std::clamp((x - bounds().x() - thumbSize / 2) / travel, 0.0, 1.0);
    return m_minimum + fraction * (m_maximum - m_minimum);
}

void Slider::touchesBegan(const Touches& touches)
{
    Control::touchesBegan(touches);
    // Recorded before follow moves the value, for the comparison when the finger lifts.
    m_valueAtTouch = m_value;
    follow(touches, false);
}

void Slider::touchesMoved(const Touches& touches)
{
    Control::touchesMoved(touches);
    follow(touches, false);
}

void Slider::touchesEnded(const Touches& touches)
{
    Control::touchesEnded(touches);
    follow(touches, true);
}

void Slider::follow(const Touches& touches, bool last)
{
    if (touches.empty() || !isEnabled())
        return;
    double before = m_value;
    setValue(valueForX(touches.front().locationInView(this).x));
    // Continuous sliders report each step that changed the value. Others report only at the end
    // and only against the starting value, so a drag from 0.2 to 0.7 and back sends nothing.
    if (m_continuous ? m_value != before : (last && m_value != m_valueAtTouch))
        sendActions(ControlEvent::ValueChanged);
}

void Slider::drawRect(GraphicsContext& context, const Rect&)
{
    Rect b = bounds();
    Rect thumb = thumbRect();
    double y = b.midY() - 1;
    context.setFillColor(m_minimumTint);
    // The two track parts meet under the thumb's centre, where the thumb drawn later covers the
    // joint.
    context.fillRect({ b.x() + 2, y, std::max(0.0, thumb.midX() - b.x() - 2), 2 });
    context.setFillColor(m_maximumTint);
    context.fillRect({ thumb.midX(), y, std::max(0.0, b.maxX() - 2 - thumb.midX()), 2 });
    context.setFillColor(Color::rgb255(0, 0, 0, 0.15));
    context.fillEllipseInRect(thumb.offsetBy(0, 1));
    context.setFillColor(Color::white());
    context.fillEllipseInRect(thumb.insetBy(0.5, 0.5));
}

std::string Slider::dumpDetails() const
{
    char text[48];
    std::snprintf(text, sizeof text, "value=%g", m_value);
    return text;
}

} // namespace qk
