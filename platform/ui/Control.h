#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/View.h"

#include <functional>
#include <vector>

namespace qk {

enum class ControlEvent { TouchDown, TouchUpInside, TouchUpOutside, TouchCancel, ValueChanged };

// Whether a value set by code tells the control's targets, as a user's change does.
enum class Notify { No, Yes };

// The states a control draws from; Highlighted, Disabled and Selected combine with Normal.
enum ControlState : unsigned { Normal = 0, Highlighted = 1, Disabled = 2, Selected = 4 };

// A view that turns touches into actions: touch down, touch up inside or outside, and value
// changes of the controls that carry a value.
class Control : public View {
public:
    using Action = std::function<void(Control&)>;

    using View::View;

    // `action` runs on `event` while `owner` lives (normally the screen the control is on): a
    // binding dies with its screen, like that screen's timers.
    void addTarget(ControlEvent event, Owner owner, Action action);
    void removeAllTargets() { m_targets.clear(); }
    void sendActions(ControlEvent event);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The page's own way back (its bar's back or cancel, a pop-up's close), declared where the page
    // builds it: what Escape presses when nothing stands in front of the page.
    bool isWayBack() const { return m_wayBack; }
    void markAsWayBack() { m_wayBack = true; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    unsigned state() const;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

    std::string className() const override { return "Control"; }

    // How far outside its bounds a finger may wander and still count as inside.
    static constexpr double touchSlop = 70;

protected:
    virtual void stateDidChange() { setNeedsDisplay(); }
    std::string dumpDetails() const override;

private:
    bool isTouchInside(const Touch& touch) const;

    struct Target {
        ControlEvent event;
        Owner owner;
        Action action;
    };
    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_wayBack = false;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
};

} // namespace qk
