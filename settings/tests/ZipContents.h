#pragma once

#include "platform/foundation/Sandbox.h"

#include <unzip.h>
#include <zip.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// A zip in the sandbox's tmp folder with the entries as given, names and all; `stored` keeps the
// bytes uncompressed. Its path.
inline std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries, bool stored = false,
    const std::string& fileName = "made.zip")
{
    std::string path = qk::files::join(qk::Sandbox::tmp(), fileName);
    qk::files::remove(path);
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return path;
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info {};
        zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
            Z_DEFAULT_COMPRESSION, 1);
        zipWriteInFileInZip(zip, bytes.data(), unsigned(bytes.size()));
        zipCloseFileInZip(zip);
    }
    zipClose(zip, nullptr);
    return path;
}

} // namespace ziptest
