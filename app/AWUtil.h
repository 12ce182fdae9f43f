#pragma once

#include "platform/graphics/Image.h"

#include <string>

// The wall's system-version test and its two picture bundles (folders "<name>.bundle" inside the
// application bundle).
namespace AWUtil {

bool supportiOSVerson(float version);
// The picture "<name>.png" of AWAppWallBundle; null when the bundle has none.
qk::Image getUIImageFromAWBundleWithImageName(const std::string& name);
// The same from AWAppWallGameCenter.
qk::Image imageNamedFromGameCenterBundle(const std::string& name);

} // namespace AWUtil
