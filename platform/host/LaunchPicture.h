#pragma once

#include "platform/graphics/Image.h"

namespace qk {

// What a phone shows from the tap on the icon until the application's first frame: the bundle's
// launch picture ("Default.png", its "@2x" drawing first), filling the screen and cut to the
// screen's proportions about its centre; black where the bundle has none. It is read from its
// file each time and kept by no cache, so its pixels leave once the application's frame replaces it.
Image launchPicture(Size points, double scale);

// The application's icon, the picture its Info.plist names as "CFBundleIconFile" (its "@2x"
// drawing first), which a desktop shows for its window; empty when the bundle names none.
Image applicationIcon();

} // namespace qk
