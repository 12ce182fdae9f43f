#include "platform/graphics/CharacterBreaks.h"

#include "platform/foundation/Strings.h"

#include <pango/pango.h>

#include <algorithm>
#include <vector>

namespace qk {

namespace {

// A code point that joins no neighbour into one character: printable ASCII, the common CJK
// ideographs and the full-width forms. Between two of them, and after a line feed, there is
// always a character break, whatever stands around them.
bool joinsNothing(char32_t c)
{
    return (c >= 0x20 && c < 0x7F) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF01 && c <= 0xFF5E);
}

bool alwaysBreaks(char32_t before, char32_t after)
{
    return before == '\n' || (joinsNothing(before) && joinsNothing(after));
}

// Pango's view of the stretch of a text around a caret place, from the nearest place before it
// to the nearest place after it where a character always breaks: a key on a line of thousands
// of characters asks Pango about a few of them, not the whole line.
struct Stretch {
    std::size_t first = 0; // the code point index of its start in the whole text
    std::size_t caret = 0; // the caret place, counted from its start
    char32_t beforeCaret = 0; // the code point before the caret
    std::vector<PangoLogAttr> places; // one for each place from its start to its end

    Stretch(std::string_view text, std::size_t index)
    {
        const char* at = text.data();
        const char* end = at + text.size();
        const char* start = at;
        const char* stop = end;
        char32_t previous = 0;
        for (std::size_t i = 0; at < end; ++i) {
            char32_t c = g_utf8_get_char(at);
            if (i > 0 && alwaysBreaks(previous, c)) {
                if (i < index) {
                    start = at;
                    first = i;
                } else if (i > index) {
                    stop = at;
                    break;
                }
            }
            if (i + 1 == index)
                beforeCaret = c;
            previous = c;
            at = g_utf8_next_char(at);
        }
        auto count = std::size_t(g_utf8_strlen(start, stop - start));
        places.resize(count + 1);
        pango_get_log_attrs(
            start, int(stop - start), -1, pango_language_from_string("zh"), places.data(), int(places.size()));
        caret = std::min(index - first, count);
    }

    std::size_t placeBefore() const
    {
        std::size_t place = caret;
        while (place > 0 && !places[--place].is_cursor_position) { }
        return first + place;
    }
    std::size_t placeAfter() const
    {
        std::size_t place = caret;
        while (place + 1 < places.size() && !places[++place].is_cursor_position) { }
        return first + place;
    }
};

} // namespace

// A text that is not UTF-8 throughout (no input makes one) steps by code point, as it is counted.

std::size_t characterStart(std::string_view text, std::size_t index)
{
    if (index == 0)
        return 0;
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr))
        return std::min(index, utf8::length(text)) - 1;
    return Stretch(text, index).placeBefore();
}

std::size_t characterEnd(std::string_view text, std::size_t index)
{
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr))
        return std::min(index + 1, utf8::length(text));
    return Stretch(text, index).placeAfter();
}

std::size_t backspaceStart(std::string_view text, std::size_t index)
{
    if (index == 0)
        return 0;
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr))
        return std::min(index, utf8::length(text)) - 1;
    Stretch stretch(text, index);
    const PangoLogAttr& place = stretch.places[stretch.caret];
    // A line break goes whole, the two code points of a CR LF too.
    if (place.is_cursor_position && place.backspace_deletes_character && stretch.beforeCaret != '\n')
        return stretch.first + stretch.caret - 1;
    return stretch.placeBefore();
}

} // namespace qk
