#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace qk {

Point Touch::locationInView(const View* view) const
{
    return view ? view->convertPointFrom(windowLocation, nullptr) : windowLocation;
}

Point Touch::previousLocationInView(const View* view) const
{
    return view ? view->convertPointFrom(previousWindowLocation, nullptr) : previousWindowLocation;
}

} // namespace qk
