#include "settings/BackupPages.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace BackupPages {

namespace {

constexpr const char* kStyle
    = "<style>html {background-color:#eeeeee} body { background-color:#FFFFFF; "
      "font-family:Tahoma,Arial,Helvetica,sans-serif; font-size:18x; margin-left:15%; margin-right:15%; border:3px "
      "groove #006600; padding:15px; } </style>";

std::string head(const char* title)
{
    return std::string("<html><head>") + R"(<meta http-equiv="Content-Type" content="text/html;charset=utf-8"/>)"
        + "<title>" + title + "</title>" + kStyle + "</head><body>";
}

} // namespace

std::string uploadPage(const std::string& notice)
{
    std::string page = head("Zudoviz Ideduvevi");
    page += "<h1>--------栎汀万年历--------</h1><h1></h1><bq>将电脑的备份资料还原到手机</bq><p>" + notice + "</p>";
    page += R"(<form action="" method="post" enctype="multipart/form-data" name="form1" id="form1">)";
    page += "<label>上传您的备份文件";
    page += R"(<input type="file" name="file" id="file" />)";
    page += "</label><label>";
    page += R"(<input type="submit" name="button" id="button" value="Submit" />)";
    page += "</label></form></body></html>";
    return page;
}

std::string downloadPage(const std::string& folder, const std::string& missingText)
{
    std::string page = head("Zuzeruv Uzozizer");
    page += "<h1>--------栎汀万年历--------</h1><h1></h1><bq>您可以在电脑上保存备份文件</bq><p>";
    std::string archive = qk::files::join(folder, "quillfen_data.zip");
    if (!folder.empty() && qk::files::exists(archive)) {
        std::string name = "quillfen_data.zip";
        if (qk::files::isDirectory(archive))
            name += "/";
        double kilobytes = double(qk::files::size(archive).value_or(0)) / 1024.0;
        std::string date;
        if (auto modified = qk::files::modificationTime(archive))
            date = qk::DateFormatter("yyyy-MM-dd HH:mm:ss ZZZ").stringFromDate(qk::Date(*modified));
        char size[64];
        std::snprintf(size, sizeof size, "(%8.1f Kb, ", kilobytes);
        page += "<a href=\"" + name + "\">" + name + "</a>\t             \t" + size + date + ")<br />\n";
    } else {
        page += "<bq>" + missingText + "</bq>";
    }
    page += "</p></body></html>";
    return page;
}

std::optional<std::string> fileNameFromHeaderLine(const std::string& line)
{
    std::string text = line;
    if (auto at = text.rfind("; filename="); at != std::string::npos)
        text = text.substr(at + 11);
    auto first = text.find('"');
    if (first == std::string::npos)
        return std::nullopt;
    auto second = text.find('"', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    text = text.substr(first + 1, second - first - 1);
    if (auto slash = text.rfind('\\'); slash != std::string::npos)
        text = text.substr(slash + 1);
    return text;
}

std::optional<std::string> safeComponent(const std::string& name)
{
    std::string text = name;
    if (auto slash = text.rfind('/'); slash != std::string::npos)
        text = text.substr(slash + 1);
    std::string safe;
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f)
            safe += char(c);
    }
    if (safe.empty() || safe == "." || safe == ".." || safe.size() > kMaxNameBytes)
        return std::nullopt;
    return safe;
}

namespace {

// The last offset at most `highest` where `separator` starts in the file, read backwards a piece
// at a time so that an upload of any size costs one piece of memory; none when there is none.
std::optional<std::optional<std::uint64_t>> findLast(
    std::FILE* file, long long highest, const std::string& separator, std::string& buffer)
{
    constexpr long long kPiece = 1 << 20;
    long long length = (long long)separator.size();
    while (highest >= 0) {
        long long low = std::max(0LL, highest - (kPiece - length));
        buffer.resize(std::size_t(highest + length - low));
        if (::fseeko(file, off_t(low), SEEK_SET) != 0
            || std::fread(buffer.data(), 1, buffer.size(), file) != buffer.size())
            return std::nullopt;
        if (auto at = buffer.rfind(separator, std::size_t(highest - low)); at != std::string::npos)
            return std::optional<std::uint64_t>(std::uint64_t(low) + at);
        highest = low - 1;
    }
    return std::optional<std::uint64_t> {};
}

} // namespace

std::optional<int> cutAtBoundary(const std::string& path, const std::string& boundaryLine)
{
    auto size = qk::files::size(path);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!size || !file)
        return std::nullopt;
    std::string separator = "\r\n" + boundaryLine;
    long long length = (long long)separator.size();
    std::uint64_t end = *size;
    int cuts = 0;
    std::string buffer;
    for (long long offset = (long long)*size - length; offset >= 0 && cuts < 2;) {
        auto found = findLast(file.get(), offset, separator, buffer);
        if (!found)
            return std::nullopt;
        if (!*found)
            break;
        end = **found;
        ++cuts;
        offset = (long long)end - length;
    }
    file.reset();
    if (end != *size) {
        std::error_code error;
        std::filesystem::resize_file(path, end, error);
        if (error)
            return std::nullopt;
    }
    return cuts;
}

} // namespace BackupPages
