#pragma once

#include <string>
#include <utility>
#include <variant>

// Why a database call failed: SQLite's (extended) result code and its message.
struct DatabaseError {
    int code = 0;
    std::string message;
};

// The outcome of a database call: its value, or the error that stopped it. A query that finds
// nothing is a value (no rows), never an error.
template <typename T> class DatabaseResult {
public:
    DatabaseResult(T value)
        : m_state(std::move(value))
    {
    }
    DatabaseResult(DatabaseError error)
        : m_state(std::move(error))
    {
    }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<T>(m_state); }
    const T& value() const { return std::get<T>(m_state); }
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::move(value()) : std::move(fallback); }
    const DatabaseError& error() const { return std::get<DatabaseError>(m_state); }

private:
    std::variant<T, DatabaseError> m_state;
};

// A call that has no value beyond having worked.
struct Done { };
