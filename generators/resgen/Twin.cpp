#include "generators/resgen/Twin.h"

#include "platform/foundation/ScriptConverter.h"

#include <cstdio>

namespace resgen {

bool converterReady()
{
    const qk::Status& opened = qk::ScriptConverter::shared().opened();
    if (!opened)
        std::fprintf(stderr, "resgen: %s\n", opened.error().message.c_str());
    return opened.ok();
}

std::optional<std::string> traditionalTwin(const std::string& text)
{
    if (qk::ScriptConverter::looksLikeFileName(text))
        return text;
    auto converted = qk::ScriptConverter::shared().toTraditional(text);
    if (!converted) {
        std::fprintf(stderr, "resgen: %s (%s)\n", converted.error().message.c_str(), text.c_str());
        return std::nullopt;
    }
    return std::move(*converted);
}

} // namespace resgen
