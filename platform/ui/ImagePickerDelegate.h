#pragma once

#include "platform/device/PhotoLibrary.h"
#include "platform/graphics/Image.h"

#include <optional>
#include <string>

namespace qk {

class ViewController;

// A picture the user chose or took: decoded, with the file's bytes, and the library asset it
// came from (none for the camera's).
struct PickedImage {
    Image image;
    std::string bytes;
    std::optional<PhotoAsset> asset;
};

// What the photo picker and the camera tell; neither dismisses itself.
class ImagePickerDelegate {
public:
    virtual ~ImagePickerDelegate() = default;
    virtual void didFinishPickingImage(ViewController& picker, const PickedImage& picked) = 0;
    virtual void imagePickerDidCancel(ViewController& picker) = 0;
};

} // namespace qk
