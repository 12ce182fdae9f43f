#include "generators/resgen/Script.h"

#include <opencc/opencc.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace resgen {

namespace {
// Character-for-character conversion: every text keeps its length and its words, so texts that
// the application cuts apart by position stay aligned, and festival names stay one-to-one.
// The phrase-replacing configurations change words and lengths.
constexpr const char* kConfiguration = "s2t.json";

opencc_t handleOf(void* handle)
{
    return static_cast<opencc_t>(handle);
}
} // namespace

ScriptConverter& ScriptConverter::shared()
{
    static ScriptConverter converter;
    return converter;
}

ScriptConverter::ScriptConverter()
{
    opencc_t handle = opencc_open(kConfiguration);
    if (handle == reinterpret_cast<opencc_t>(-1)) {
        std::fprintf(stderr, "resgen: cannot open OpenCC configuration %s: %s\n", kConfiguration, opencc_error());
        return;
    }
    m_handle = handle;
}

ScriptConverter::~ScriptConverter()
{
    if (m_handle)
        opencc_close(handleOf(m_handle));
}

bool ScriptConverter::isOpen() const
{
    return m_handle != nullptr;
}

std::string ScriptConverter::toTraditional(std::string_view simplified) const
{
    auto converted = tryToTraditional(simplified);
    if (!converted) {
        std::fprintf(stderr, "resgen: OpenCC failed: %s\n", opencc_error());
        std::exit(1);
    }
    return *converted;
}

std::optional<std::string> ScriptConverter::tryToTraditional(std::string_view simplified) const
{
    if (!m_handle || simplified.empty())
        return std::string(simplified);
    char* converted = opencc_convert_utf8(handleOf(m_handle), simplified.data(), simplified.size());
    if (!converted)
        return std::nullopt;
    std::string result(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

bool looksLikeFileName(std::string_view text)
{
    static constexpr std::array kExtensions { ".png", ".jpg", ".jpeg", ".gif", ".plist", ".txt", ".html", ".mp3",
        ".caf" };
    for (std::string_view extension : kExtensions) {
        if (text.size() > extension.size() && text.ends_with(extension))
            return true;
    }
    return false;
}

} // namespace resgen
