#pragma once

#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"

namespace qk {

// A JSON value as a property list, for the caches written from servers' answers. `null` has no
// property-list form: a key holding it is dropped, and so is such an element of an array, so the
// result can always be written. A top-level `null` gives Null.
Plist plistFromJson(const Json& value);

} // namespace qk
