#include "generators/resgen/Tsv.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace resgen {

namespace {

bool isValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        size_t extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : 9;
        if (extra == 9 || i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2)
                return false;
        }
        i += extra + 1;
    }
    return true;
}

std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        size_t tab = line.find('\t', start);
        cells.push_back(unescapeCell(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start)));
        if (tab == std::string::npos)
            return cells;
        start = tab + 1;
    }
}

} // namespace

std::string unescapeCell(const std::string& cell)
{
    if (cell == "\\N")
        return cell;
    std::string result;
    result.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            char next = cell[i + 1];
            if (next == 't' || next == 'n' || next == '\\') {
                result += next == 't' ? '\t' : next == 'n' ? '\n' : '\\';
                ++i;
                continue;
            }
        }
        result += cell[i];
    }
    return result;
}

bool isNullCell(const std::string& cell)
{
    return cell == "\\N";
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "resgen: cannot read %s\n", path.c_str());
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool writeWholeFile(const std::string& path, const std::string& bytes)
{
    // Written beside the target and renamed, so a failed run never leaves half a file behind
    // for the next build step to pick up.
    std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            std::fprintf(stderr, "resgen: cannot write %s\n", temporary.c_str());
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::fprintf(stderr, "resgen: cannot rename to %s: %s\n", path.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

std::optional<std::vector<TsvLine>> readTsv(const std::string& path, Comments comments)
{
    auto bytes = readWholeFile(path);
    if (!bytes)
        return std::nullopt;
    if (!isValidUtf8(*bytes)) {
        std::fprintf(stderr, "resgen: %s is not UTF-8\n", path.c_str());
        return std::nullopt;
    }
    std::vector<TsvLine> lines;
    std::istringstream in(*bytes);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (comments == Comments::Allowed && line.front() == '#')
            continue;
        lines.push_back({ number, splitTabs(line) });
    }
    return lines;
}

} // namespace resgen
