#include "platform/host/LaunchPicture.h"

#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>

namespace qk {

Image launchPicture(Size points, double scale)
{
    Image picture;
    for (const char* name : { "Default@2x", "Default" }) {
        if (std::string path = Sandbox::pathForResource(name, "png");
            !path.empty() && (picture = Image::fromFile(path)))
            break;
    }
    return Image::render(points, scale, [&](GraphicsContext& context) {
        context.setFillColor(Color::black());
        context.fillRect({ 0, 0, points.width, points.height });
        Size size = picture.size();
        if (size.width <= 0 || size.height <= 0)
            return;
        double fill = std::max(points.width / size.width, points.height / size.height);
        double width = size.width * fill, height = size.height * fill;
        context.drawImage(picture, { (points.width - width) / 2, (points.height - height) / 2, width, height });
    });
}

} // namespace qk
