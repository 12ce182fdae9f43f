#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <variant>

namespace qk {

// Why an operation failed: words for the log and for tests, and the failing library's own code
// where it has one (SQLite's extended result code), else 0.
struct Error {
    std::string message;
    int code = 0;
};

// Its message, as test failures and log lines show it.
inline std::ostream& operator<<(std::ostream& out, const Error& error)
{
    return out << error.message;
}

// A value, or the error that kept it from being made. Tells "nothing" (an empty value, a query
// that finds no rows) from "failed" (an error), which a bare empty result cannot.
template <typename T> class Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    Result(Error error)
        : m_value(std::move(error))
    {
    }

    bool ok() const { return std::holds_alternative<T>(m_value); }
    explicit operator bool() const { return ok(); }

    T& value() { return std::get<T>(m_value); }
    const T& value() const { return std::get<T>(m_value); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T valueOr(T fallback) const& { return ok() ? value() : std::move(fallback); }
    T valueOr(T fallback) && { return ok() ? std::move(value()) : std::move(fallback); }

    // The error; an empty one (no message, code 0) when the value is there.
    const Error& error() const
    {
        static const Error none;
        return ok() ? none : std::get<Error>(m_value);
    }

private:
    std::variant<T, Error> m_value;
};

// What an operation without a value gives back.
struct Done { };
using Status = Result<Done>;

} // namespace qk
