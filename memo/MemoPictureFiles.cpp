#include "memo/MemoPictureFiles.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalImages.h"
#include "platform/foundation/Sandbox.h"

namespace MemoPictureFiles {

bool SaveImage(const qk::Image& image, const std::string& name)
{
    return qk::files::writeAtomically(QKGlobal::GetDemainDocFilePath(name),
        image.encodeJPEG(QKGlobal::jpegQualityToStore(image.size(), QKGlobal::isRetina())));
}

} // namespace MemoPictureFiles
