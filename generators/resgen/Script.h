#pragma once

#include <string>
#include <string_view>

namespace resgen {

// Simplified-to-traditional conversion through OpenCC. One converter per process: opening a
// configuration loads its dictionaries, which is far slower than converting.
class ScriptConverter {
public:
    static ScriptConverter& shared();

    std::string toTraditional(std::string_view simplified) const;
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
