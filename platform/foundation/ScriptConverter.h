#pragma once

#include "platform/foundation/Result.h"

#include <optional>
#include <string>
#include <string_view>

namespace qk {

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
