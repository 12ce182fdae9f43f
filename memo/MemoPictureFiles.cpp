#include "memo/MemoPictureFiles.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Sandbox.h"

namespace MemoPictureFiles {

double jpegQuality(const qk::Image& image)
{
    auto size = image.size();
    bool small = (size.width <= 320 && size.height <= 480) || (size.width <= 480 && size.height <= 320);
    if (small)
        return 1;
    return QKGlobal::isRetina() ? 0.1 : 0.2;
}

bool SaveImage(const qk::Image& image, const std::string& name)
{
    return qk::files::writeAtomically(QKGlobal::GetDemainDocFilePath(name), image.encodeJPEG(jpegQuality(image)));
}

} // namespace MemoPictureFiles
