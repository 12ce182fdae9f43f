#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The two pages the Wi-Fi backup serves to a computer's browser, and the pieces of an upload
// they read: fixed HTML, the file name of a form part, the cut of the closing boundary.
namespace BackupPages {

// The upload form of the restore, byte for byte; `notice` (HTML) says why an upload was not taken.
std::string uploadPage(const std::string& notice = {});
// The download page for the folder `folder`: a line with the archive's link, size and date when
// folder/quillfen_data.zip exists, else `missingText` (the caption QKSETTINGS_BACKUPERRORTEXT);
// an empty folder has no archive.
std::string downloadPage(const std::string& folder, const std::string& missingText);

// The file name of a part header's line: after the last "; filename=", between the first two
// double quotes, after the last backslash. None without two quotes; "" when no file was chosen.
std::optional<std::string> fileNameFromHeaderLine(const std::string& line);
// The name reduced to one component that stays inside a folder: after the last "/", without
// control characters; none for "", "." and "..", and for a name longer than a file name may be.
std::optional<std::string> safeComponent(const std::string& name);
// The longest file name in bytes.
constexpr std::size_t kMaxNameBytes = 255;

// Cuts the stored file at CR LF + `boundaryLine`, scanning backwards from its end, at most twice.
// The number of cuts; none when the file could not be read or cut.
std::optional<int> cutAtBoundary(const std::string& path, const std::string& boundaryLine);

} // namespace BackupPages
