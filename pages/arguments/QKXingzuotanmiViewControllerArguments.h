#pragma once

#include "platform/foundation/PropertyList.h"

// The star-sign hub: the information page hands over its card dictionary (shared, not copied);
// the tools page hands over nothing.
struct QKXingzuotanmiViewControllerArguments {
    qk::Plist informationDictionary;
};
