#include "notes/RecordPhoto.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalImages.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <cmath>

namespace RecordPhoto {

std::string fileNameAt(qk::Date picked)
{
    return "Icon" + std::to_string(static_cast<long long>(std::floor(picked.timeIntervalSince1970()))) + ".jpg";
}

bool SaveImage(const qk::Image& image, const std::string& filename)
{
    auto stored = QKGlobal::imageDrawToSize(image, QKGlobal::GetToImageSize(image.size()));
    if (!stored) {
        qk::NSLog("photo: nothing to save as " + filename);
        return false;
    }
    auto bytes = stored.encodeJPEG(QKGlobal::jpegQualityToStore(stored.size(), QKGlobal::isRetina()));
    if (bytes.empty() || !qk::files::writeAtomically(QKGlobal::GetDemainDocFilePath(filename), bytes)) {
        qk::NSLog("photo: could not write " + filename);
        return false;
    }
    return true;
}

} // namespace RecordPhoto
