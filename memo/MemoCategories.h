#pragma once

#include <optional>
#include <string>

// The memo categories as the editor needs them: the first category of table `file` (the category
// file itself is userdata's MemoCategories::creatFilePath).
namespace MemoCategories {

// The first name of table `file`; nothing when the table is empty or cannot be read.
std::optional<std::string> firstCategory();

} // namespace MemoCategories
