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

double jpegQuality(qk::Size stored, bool retina)
{
    bool fitsUpright = stored.width <= 320 && stored.height <= 480;
    bool fitsLying = stored.height <= 320 && stored.width <= 480;
    if (fitsUpright || fitsLying)
        return 1.0;
    return retina ? 0.1 : 0.2;
}

bool SaveImage(const qk::Image& image, const std::string& filename)
{
    auto stored = QKGlobal::imageDrawToSize(image, QKGlobal::GetToImageSize(image.size()));
    if (!stored) {
        qk::NSLog("photo: nothing to save as " + filename);
        return false;
    }
    auto bytes = stored.encodeJPEG(jpegQuality(stored.size(), QKGlobal::isRetina()));
    if (bytes.empty() || !qk::files::writeAtomically(QKGlobal::GetDemainDocFilePath(filename), bytes)) {
        qk::NSLog("photo: could not write " + filename);
        return false;
    }
    return true;
}

} // namespace RecordPhoto
