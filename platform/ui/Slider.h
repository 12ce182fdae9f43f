#pragma once

#include "platform/ui/Control.h"

namespace qk {

// A value between a minimum and a maximum, chosen by dragging a round thumb along a track. The
// finger sets the value under it; ValueChanged goes out while dragging when continuous, else once
// when the finger lifts.
class Slider : public Control {
public:
    using Control::Control;

    double value() const { return m_value; }
    // Set by code; Notify::Yes also sends ValueChanged.
    void setValue(double value, Notify notify = Notify::No);
    double minimumValue() const { return m_minimum; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return m_maximum; }
    void setMaximumValue(double maximum);
    bool isContinuous() const { return m_continuous; }
    void setContinuous(bool continuous) { m_continuous = continuous; }
    const Color& minimumTrackTintColor() const { return m_minimumTint; }
    void setMinimumTrackTintColor(const Color& color);
    const Color& maximumTrackTintColor() const { return m_maximumTint; }
    void setMaximumTrackTintColor(const Color& color);

    // Where the thumb sits for the current value, in bounds coordinates.
    Rect thumbRect() const;
    // The value a finger at `x` (bounds coordinates) chooses.
    double valueForX(double x) const;

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    std::string className() const override { return "Slider"; }

    static constexpr double thumbSize = 28;

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    std::string dumpDetails() const override;

private:
    void follow(const Touches& touches, bool last);

    double m_value = 0;
    double m_minimum = 0;
    double m_maximum = 1;
    bool m_continuous = true;
    double m_valueAtTouch = 0;
    Color m_minimumTint = Color::rgb255(0, 122, 255);
    Color m_maximumTint = Color::rgb255(183, 183, 183);
};

} // namespace qk
