// Bundle look-up lives apart from the decoders so that programs without a sandbox can still
// load pictures from files.
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Image.h"

namespace qk {

Image Image::named(std::string_view name)
{
    std::string text(name);
    auto dot = text.find_last_of('.');
    if (dot != std::string::npos && dot > 0) {
        std::string stem = text.substr(0, dot), type = text.substr(dot + 1);
        for (const std::string& candidate : { stem + "@2x", stem }) {
            std::string path = Sandbox::pathForResource(candidate, type);
            if (!path.empty())
                return fromFile(path);
        }
    }
    for (const std::string& candidate : { text + "@2x", text }) {
        for (const char* type : { "png", "jpg" }) {
            std::string path = Sandbox::pathForResource(candidate, type);
            if (!path.empty())
                return fromFile(path);
        }
    }
    return {};
}

} // namespace qk
