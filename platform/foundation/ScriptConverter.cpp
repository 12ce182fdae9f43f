#include "platform/foundation/ScriptConverter.h"

#include <opencc/opencc.h>

#include <array>

namespace qk {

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
    static ScriptConverter converter(kConfiguration);
    return converter;
}

ScriptConverter::ScriptConverter(std::string configuration)
{
    opencc_t handle = opencc_open(configuration.c_str());
    if (handle == reinterpret_cast<opencc_t>(-1)) {
        m_opened = Error { "cannot open the OpenCC configuration " + configuration + ": " + opencc_error() };
        return;
    }
    m_handle = handle;
}

ScriptConverter::~ScriptConverter()
{
    if (m_handle)
        opencc_close(handleOf(m_handle));
}

Result<std::string> ScriptConverter::toTraditional(std::string_view simplified) const
{
    if (!m_handle)
        return m_opened.error();
    if (simplified.empty())
        return std::string();
    char* converted = opencc_convert_utf8(handleOf(m_handle), simplified.data(), simplified.size());
    if (!converted)
        return Error { std::string("OpenCC cannot convert the text: ") + opencc_error() };
    std::string result(converted);
    opencc_convert_utf8_free(converted);
    return result;
}

std::optional<std::string> ScriptConverter::tryToTraditional(std::string_view simplified) const
{
    auto converted = toTraditional(simplified);
    if (!converted)
        return std::nullopt;
    return std::move(*converted);
}

bool ScriptConverter::looksLikeFileName(std::string_view text)
{
    static constexpr std::array kExtensions { ".png", ".jpg", ".jpeg", ".gif", ".plist", ".txt", ".html", ".mp3",
        ".caf" };
    for (std::string_view extension : kExtensions) {
        if (text.size() > extension.size() && text.ends_with(extension))
            return true;
    }
    return false;
}

} // namespace qk
