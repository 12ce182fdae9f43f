/*
 * Finds the bundle's PNG pictures by name and makes two images of them: a launch picture scaled to
 * cover the screen, and the application's icon.
 */
#include "platform/host/LaunchPicture.h"

#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"

#include <algorithm>

namespace qk {

namespace {

// The bundle's picture of that name, its "@2x" drawing first; empty when there is none.
Image bundlePicture(const std::string& name)
{
    for (const std::string& file : { name + "@2x", name }) {
        // A file that is found but cannot be loaded counts as missing, so the plain name still
        // gets its turn.
        if (std::string path = Sandbox::pathForResource(file, "png"); !path.empty())
            if (Image picture = Image::fromFile(path))
                return picture;
    }
    return {};
}

} // namespace

Image launchPicture(Size points, double scale)
{
    Image picture = bundlePicture("Default");
    return Image::render(points, scale, [&](GraphicsContext& context) {
        context.setFillColor(Color::black());
        context.fillRect({ 0, 0, points.width, points.height });
        Size size = picture.size();
        if (size.width <= 0 || size.height <= 0)
            return;
        // The larger ratio covers both sides: 320x480 on a 320x568 screen gives 568/480, about
        // 1.183, so it is drawn about 379 wide from x = -29 and loses its edges equally.
        double fill = std::max(points.width / size.width, points.height / size.height);
        double width = size.width * fill, height = size.height * fill;
        context.drawImage(picture, { (points.width - width) / 2, (points.height - height) / 2, width, height });
    });
}

Image applicationIcon()
{
    std::string name = Sandbox::infoString("CFBundleIconFile");
    // bundlePicture adds "@2x" and the extension itself, so "Icon.png" has to become "Icon" first.
    if (name.size() > 4 && name.ends_with(".png"))
        name.resize(name.size() - 4);
    return name.empty() ? Image {} : bundlePicture(name);
}

} // namespace qk
