#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace qk {

Point Touch::locationInView(const View* in) const
{
    return in ? in->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* in) const
{
    return in ? in->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

} // namespace qk
