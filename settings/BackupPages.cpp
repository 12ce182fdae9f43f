#include "settings/BackupPages.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"

#include <cstdio>
#include <filesystem>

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

std::string uploadPage()
{
    std::string page = head("Zudoviz Ideduvevi");
    page += "<h1>--------栎汀万年历--------</h1><h1></h1><bq>将电脑的备份资料还原到手机</bq><p></p>";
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
    if (qk::files::exists(archive)) {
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
    if (safe.empty() || safe == "." || safe == "..")
        return std::nullopt;
    return safe;
}

std::optional<int> cutAtBoundary(const std::string& path, const std::string& boundaryLine)
{
    auto bytes = qk::files::read(path);
    if (!bytes)
        return std::nullopt;
    std::string separator = "\r\n" + boundaryLine;
    std::size_t length = separator.size();
    std::size_t end = bytes->size();
    int cuts = 0;
    if (bytes->size() >= length) {
        for (long long offset = (long long)(bytes->size() - length); offset >= 0 && cuts < 2;) {
            if (bytes->compare(std::size_t(offset), length, separator) == 0) {
                end = std::size_t(offset);
                ++cuts;
                offset -= (long long)length;
            } else {
                --offset;
            }
        }
    }
    if (end != bytes->size()) {
        std::error_code error;
        std::filesystem::resize_file(path, end, error);
        if (error)
            return std::nullopt;
    }
    return cuts;
}

} // namespace BackupPages
