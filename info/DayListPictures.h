#pragma once

#include "platform/graphics/Geometry.h"

#include <string>

namespace qk {
class ImageView;
}

// The pictures of the day lists' rows, loaded from the network and centred on a canvas.
namespace DayListPictures {

// Clears the view, then shows the picture at the address once it comes; an empty address shows
// nothing.
void show(qk::ImageView& view, const std::string& url, qk::Size canvas);

} // namespace DayListPictures
