#pragma once

#include <unzip.h>

#include <map>
#include <optional>
#include <string>

namespace ziptest {

// Every entry of a zip file with its bytes, read with minizip's own reader; none when the file is
// no zip or an entry fails its check.
inline std::optional<std::map<std::string, std::string>> contents(const std::string& path)
{
    unzFile archive = unzOpen64(path.c_str());
    if (!archive)
        return std::nullopt;
    std::map<std::string, std::string> entries;
    bool ok = true;
    for (int at = unzGoToFirstFile(archive); at == UNZ_OK && ok; at = unzGoToNextFile(archive)) {
        char name[1024];
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK
            || unzOpenCurrentFile(archive) != UNZ_OK) {
            ok = false;
            break;
        }
        std::string bytes;
        char buffer[65536];
        int got = 0;
        while ((got = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, std::size_t(got));
        ok = got == 0 && unzCloseCurrentFile(archive) == UNZ_OK;
        entries[name] = std::move(bytes);
    }
    unzClose(archive);
    if (!ok)
        return std::nullopt;
    return entries;
}

} // namespace ziptest
