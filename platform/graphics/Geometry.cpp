#include "platform/graphics/Geometry.h"

#include <cstdio>

namespace qk {

namespace {

// Whole numbers print without a fraction, and -0 prints as 0.
double tidy(double v)
{
    return std::fabs(v) < 5e-7 ? 0.0 : v;
}

} // namespace

std::string toString(Point p)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%g %g)", tidy(p.x), tidy(p.y));
    return buffer;
}

std::string toString(Size s)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%gx%g", tidy(s.width), tidy(s.height));
    return buffer;
}

std::string toString(const Rect& r)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%g %g; %g %g)", tidy(r.x()), tidy(r.y()), tidy(r.width()), tidy(r.height()));
    return buffer;
}

} // namespace qk
