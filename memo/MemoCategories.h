#pragma once

#include <optional>
#include <string>

// The memo categories as the editor needs them: the category file that the category pages keep,
// and the first category of table `file`.
namespace MemoCategories {

// Writes Documents/classification.plist with the default categories when there is none.
void ensureCategoryFile();
// The first name of table `file`; nothing when the table is empty or cannot be read.
std::optional<std::string> firstCategory();

} // namespace MemoCategories
