#pragma once

#include "platform/foundation/Dates.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <string>

// The photo of a birthday: a JPEG in the Documents folder named by the second it was picked.
namespace RecordPhoto {

// "Icon%ld.jpg" of the instant's whole seconds.
std::string fileNameAt(qk::Date picked);
// Writes the picture, scaled to its stored size, to Documents/<filename> in one step; false when
// the picture is empty or the file could not be written.
bool SaveImage(const qk::Image& image, const std::string& filename);

} // namespace RecordPhoto
