#include "platform/net/TextDecoding.h"

#include "platform/foundation/Strings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <iconv.h>

namespace qk {

namespace {

std::string lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::optional<std::string> convertToUTF8(std::string_view bytes, const std::string& from)
{
    iconv_t converter = iconv_open("UTF-8", from.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    std::string input(bytes);
    char* in = input.data();
    size_t inLeft = input.size();
    char buffer[4096];
    bool failed = false;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t done = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            failed = true;
            break;
        }
    }
    iconv_close(converter);
    if (failed || !utf8::isValid(out))
        return std::nullopt;
    return out;
}

} // namespace

std::optional<std::string> decodeText(std::string_view bytes, std::string_view charset)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    if (utf8::isValid(bytes))
        return std::string(bytes);
    auto declared = lowered(charset);
    if (!declared.empty() && declared != "utf-8" && declared != "utf8") {
        if (auto text = convertToUTF8(bytes, declared))
            return text;
    }
    return convertToUTF8(bytes, "GB18030");
}

std::string charsetOfContentType(std::string_view contentType)
{
    auto type = lowered(contentType);
    auto at = type.find("charset=");
    if (at == std::string::npos)
        return {};
    auto value = std::string_view(type).substr(at + 8);
    value = value.substr(0, value.find(';'));
    auto text = trim(value);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    return text;
}

} // namespace qk
