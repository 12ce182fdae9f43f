#include "platform/foundation/ScriptConverter.h"

#include "platform/foundation/Strings.h"

#include <opencc/opencc.h>

#include <algorithm>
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

Result<ReviewedWords> ReviewedWords::from(std::vector<Word> words)
{
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& word = words[i];
        if (word.simplified.empty() || word.simplified.size() != word.traditional.size())
            return Error { "the word " + utf8::encode(word.simplified) + " and its form "
                + utf8::encode(word.traditional) + " differ in length" };
        for (std::size_t j = 0; j < i; ++j)
            if (words[j].simplified == word.simplified)
                return Error { "a second line for the word " + utf8::encode(word.simplified) };
    }
    std::ranges::stable_sort(
        words, [](const Word& a, const Word& b) { return a.simplified.size() > b.simplified.size(); });
    ReviewedWords made;
    made.m_words = std::move(words);
    return made;
}

Result<ReviewedWords> ReviewedWords::fromLines(std::string_view lines, std::string_view listName)
{
    std::vector<Word> words;
    while (!lines.empty()) {
        auto end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.empty() || line.starts_with('#'))
            continue;
        std::vector<std::string_view> cells;
        for (std::size_t start = 0;;) {
            auto tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos)
                break;
            start = tab + 1;
        }
        if (cells.size() == 4 && cells[0] == listName && cells[3] == "word")
            words.push_back({ utf8::decode(cells[1]), utf8::decode(cells[2]) });
    }
    return from(std::move(words));
}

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

Result<std::string> ScriptConverter::toTraditional(
    std::string_view simplified, const ReviewedWords& words, std::set<std::u32string>* used) const
{
    auto converted = toTraditional(simplified);
    if (!converted || words.empty())
        return converted;
    std::u32string source = utf8::decode(simplified);
    std::u32string target = utf8::decode(*converted);
    bool aligned = source.size() == target.size();
    for (std::size_t at = 0; at < source.size();) {
        auto found = std::ranges::find_if(words.words(), [&](const ReviewedWords::Word& word) {
            return source.compare(at, word.simplified.size(), word.simplified) == 0;
        });
        if (found == words.words().end()) {
            ++at;
            continue;
        }
        if (!aligned)
            return Error { "OpenCC changed the length of a text that holds the word " + utf8::encode(found->simplified)
                + ": " + std::string(simplified) };
        if (used)
            used->insert(found->simplified);
        target.replace(at, found->traditional.size(), found->traditional);
        at += found->simplified.size();
    }
    return utf8::encode(target);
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
