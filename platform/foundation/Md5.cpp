#include "platform/foundation/Md5.h"

#include <memory>
#include <openssl/evp.h>

namespace qk {

std::string md5Hex(std::string_view bytes)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || !EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr)
        || !EVP_DigestUpdate(context.get(), bytes.data(), bytes.size())
        || !EVP_DigestFinal_ex(context.get(), digest, &length))
        return {};
    return hexDigits(digest, length);
}

std::string hexDigits(const unsigned char* bytes, std::size_t count)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string result;
    result.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        result += hex[bytes[i] >> 4];
        result += hex[bytes[i] & 0xF];
    }
    return result;
}

} // namespace qk
