#pragma once

#include "platform/foundation/Result.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// Words a list of texts writes in a reviewed traditional form, where OpenCC reads each character
// by its commonest word (in classical Chinese 云 is "said", not 雲 "cloud", and 不准 "not allowed"
// is not 不準). Wherever a word stands in a text, it takes its reviewed form; the longest word
// found at a place wins, so a list can keep 云 and still write 白雲.
class ReviewedWords {
public:
    struct Word {
        std::u32string simplified;
        std::u32string traditional; // as many characters as the simplified word
    };

    ReviewedWords() = default;
    // Refused when a word and its form differ in length, or a word comes twice.
    static Result<ReviewedWords> from(std::vector<Word> words);
    // The words of one list in lines of a list name, the simplified word, its traditional form
    // and "word", split by tabs; other lines and lines starting with # are passed over.
    static Result<ReviewedWords> fromLines(std::string_view lines, std::string_view listName);

    const std::vector<Word>& words() const { return m_words; }
    bool empty() const { return m_words.empty(); }

private:
    std::vector<Word> m_words; // longest first
};

// Simplified-to-traditional conversion through OpenCC, for the program's texts as they are shown
// and for the build step that writes the traditional twins of its lists. One converter a process
// is enough: opening a configuration loads its dictionaries, which is far slower than converting.
class ScriptConverter {
public:
    // The converter over the character-for-character configuration, opened on first use.
    static ScriptConverter& shared();
    // A converter over an OpenCC configuration file (a name OpenCC finds, or a path).
    explicit ScriptConverter(std::string configuration);
    ~ScriptConverter();
    ScriptConverter(const ScriptConverter&) = delete;
    ScriptConverter& operator=(const ScriptConverter&) = delete;

    // The text in traditional script, or why it could not be converted: the configuration did not
    // open, or OpenCC refused the text. A build step stops on the error instead of shipping a twin
    // that is half simplified.
    Result<std::string> toTraditional(std::string_view simplified) const;
    // The same with `words` in their reviewed form. The conversion keeps every character in its
    // place (one for one), which is how a word's place in the converted text is found; a text
    // holding a word whose length the conversion changed is refused. `used` gains the words met.
    Result<std::string> toTraditional(
        std::string_view simplified, const ReviewedWords& words, std::set<std::u32string>* used = nullptr) const;
    // None when the text cannot be converted (a program shows it as it is).
    std::optional<std::string> tryToTraditional(std::string_view simplified) const;
    // Whether the configuration opened, and why not.
    const Status& opened() const { return m_opened; }
    bool isOpen() const { return m_opened.ok(); }

    // File names keep their letters in both scripts: a picture named in simplified script is
    // found under that name whatever the script setting.
    static bool looksLikeFileName(std::string_view text);

private:
    void* m_handle { nullptr };
    Status m_opened { Done {} };
};

} // namespace qk
