#pragma once

#include "platform/ui/Control.h"

namespace qk {

// An on/off switch, 51 × 31 points. A tap flips it and sends ValueChanged; setOn() sends nothing.
class Switch : public Control {
public:
    Switch();
    explicit Switch(const Rect& frame);

    bool isOn() const { return m_on; }
    void setOn(bool on, Animated animated = Animated::No);
    const Color& onTintColor() const { return m_onTint; }
    void setOnTintColor(const Color& color);

    void touchesEnded(const Touches& touches) override;
    std::string className() const override { return "Switch"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override { return m_on ? "on" : "off"; }

private:
    bool m_on = false;
    Color m_onTint = Color::rgb255(76, 217, 100);
};

} // namespace qk
