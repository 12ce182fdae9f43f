#pragma once

#include "platform/ui/View.h"

#include <cmath>

namespace qk {

// A mouse wheel's travel counted in whole steps: a wheel's notch is one step, and a touchpad's
// small movements are kept until they add up to one.
class WheelSteps {
public:
    // Adds `travel` (points, as View::scrollWheel takes them) and returns the whole steps it
    // completes: positive towards the user, negative away.
    int add(double travel)
    {
        m_travel += travel / wheelStep;
        // A notch split into fractions still makes its whole step.
        int steps = int(std::trunc(m_travel + (m_travel < 0 ? -1e-6 : 1e-6)));
        m_travel -= steps;
        return steps;
    }

private:
    double m_travel = 0;
};

} // namespace qk
