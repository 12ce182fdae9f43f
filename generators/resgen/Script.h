#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace resgen {

// Simplified-to-traditional conversion through OpenCC. One converter per process: opening a
// configuration loads its dictionaries, which is far slower than converting.
class ScriptConverter {
public:
    static ScriptConverter& shared();

    // Stops the process when OpenCC cannot convert (a build step must not ship a half twin).
    std::string toTraditional(std::string_view simplified) const;
    // None when OpenCC cannot convert the text (a program shows it as it is).
    std::optional<std::string> tryToTraditional(std::string_view simplified) const;
    bool isOpen() const;

    ScriptConverter(const ScriptConverter&) = delete;
    ScriptConverter& operator=(const ScriptConverter&) = delete;

private:
    ScriptConverter();
    ~ScriptConverter();
    void* m_handle { nullptr };
};

// File names keep their letters in both scripts: a picture named in simplified script is
// found under that name whatever the script setting.
bool looksLikeFileName(std::string_view text);

} // namespace resgen
