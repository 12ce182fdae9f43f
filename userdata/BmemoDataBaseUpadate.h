#pragma once

#include <string>
#include <vector>

// The festival-row upgrade of the user database: fixes of three built-in festival rows, the
// rows 686 to 769, and the column modifytime.
namespace BmemoDataBaseUpadate {

std::vector<std::string> returnBmemoArray();

} // namespace BmemoDataBaseUpadate
