#pragma once

#include <optional>
#include <string>
#include <vector>

namespace resgen {

// Tab-separated text: one record a line, cells split at tabs. Inside a cell "\t", "\n" and "\\"
// stand for a tab, a line break and a backslash; a cell of exactly "\N" is SQL NULL where that
// matters (see isNullCell). Blank lines are skipped; with Comments::Allowed so are lines that
// begin with "#".
struct TsvLine {
    int number { 0 };
    std::vector<std::string> cells;
};

enum class Comments { Allowed, NotAllowed };

// Reads the file; nullopt (after a message on stderr) when it cannot be read or is not UTF-8.
std::optional<std::vector<TsvLine>> readTsv(const std::string& path, Comments comments);

std::string unescapeCell(const std::string& cell);
bool isNullCell(const std::string& cell);

std::optional<std::string> readWholeFile(const std::string& path);
bool writeWholeFile(const std::string& path, const std::string& bytes);

} // namespace resgen
