#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// The shapes of database rows and statement values, as the calendar and every database of the
// application share them.
namespace QKGlobal {

// A row holds exactly the requested number of fields; NULL and missing columns read as "".
using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// A value bound to a statement's parameters ?1, ?2, … in order. Texts from the user, a file or
// the network travel this way, never spliced into the SQL text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;
using SqlParameters = std::vector<SqlValue>;

// One statement with the values of its parameters, for changes that must land together.
struct SqlStatement {
    std::string sql;
    SqlParameters parameters;
};

} // namespace QKGlobal
