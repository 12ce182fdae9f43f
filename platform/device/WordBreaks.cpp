#include "platform/device/WordBreaks.h"

#include "platform/device/DeviceLibraries.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <string>

namespace qk {

std::pair<std::size_t, std::size_t> wordAround(std::string_view text, std::size_t index)
{
    std::size_t length = utf8::length(text);
    if (length == 0)
        return { 0, 0 };
    index = std::min(index, length - 1);
    if (!icuCommonLibrary.load()) {
        static bool told = false;
        if (!std::exchange(told, true))
            NSLog("text: no word breaks without ICU (" + icuCommonLibrary.error() + ")");
        return { index, index + 1 };
    }
    UErrorCode status = U_ZERO_ERROR;
    // Over the UTF-8 text itself, so the breaks come back as byte offsets into it.
    UText* utext = utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status);
    UBreakIterator* breaks = ubrk_open(UBRK_WORD, "zh", nullptr, 0, &status);
    if (breaks)
        ubrk_setUText(breaks, utext, &status);
    std::pair<std::size_t, std::size_t> word { index, index + 1 };
    if (U_SUCCESS(status)) {
        auto byte = int32_t(utf8::substring(text, 0, index).size());
        int32_t start = ubrk_isBoundary(breaks, byte) ? byte : ubrk_preceding(breaks, byte);
        int32_t end = ubrk_following(breaks, byte);
        if (start != UBRK_DONE && end != UBRK_DONE && start < end)
            word = { utf8::length(text.substr(0, std::size_t(start))), utf8::length(text.substr(0, std::size_t(end))) };
    }
    if (breaks)
        ubrk_close(breaks);
    utext_close(utext);
    return word;
}

} // namespace qk
