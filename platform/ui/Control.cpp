#include "platform/ui/Control.h"

namespace qk {

void Control::addTarget(ControlEvent event, Owner owner, Action action)
{
    m_targets.push_back({ event, std::move(owner), std::move(action) });
}

void Control::sendActions(ControlEvent event)
{
    // An action may close the screen that holds this control.
    auto self = shared_from_this();
    std::erase_if(m_targets, [](const Target& each) { return each.owner.isGone(); });
    for (auto& each : std::vector(m_targets))
        if (each.event == event && each.action)
            each.owner.runIfAlive([&] { each.action(*this); });
}

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (!enabled)
        m_highlighted = false;
    stateDidChange();
}

void Control::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned Control::state() const
{
    unsigned state = Normal;
    if (m_highlighted)
        state |= Highlighted;
    if (!m_enabled)
        state |= Disabled;
    if (m_selected)
        state |= Selected;
    return state;
}

bool Control::isTouchInside(const Touch& touch) const
{
    return bounds().insetBy(-touchSlop, -touchSlop).contains(touch.locationInView(this));
}

// A disabled control keeps its touches to itself: the views behind it see nothing either.
void Control::touchesBegan(const Touches& touches)
{
    if (!m_enabled || touches.empty())
        return;
    m_tracking = true;
    setHighlighted(true);
    sendActions(ControlEvent::TouchDown);
}

void Control::touchesMoved(const Touches& touches)
{
    if (!m_tracking || touches.empty())
        return;
    setHighlighted(isTouchInside(touches.front()));
}

void Control::touchesEnded(const Touches& touches)
{
    if (!m_tracking || touches.empty())
        return;
    m_tracking = false;
    setHighlighted(false);
    sendActions(isTouchInside(touches.front()) ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const Touches&)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    setHighlighted(false);
    sendActions(ControlEvent::TouchCancel);
}

std::string Control::dumpDetails() const
{
    std::string out;
    if (m_selected)
        out += "selected";
    if (!m_enabled)
        out += out.empty() ? "disabled" : " disabled";
    return out;
}

} // namespace qk
