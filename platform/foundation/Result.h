#pragma once

#include <string>
#include <utility>
#include <variant>

namespace qk {

// Why an operation failed, in words for the log and for tests.
struct Error {
    std::string message;
};

// A value, or the error that kept it from being made. Tells "nothing" (an empty value) from
// "failed" (an error), which a bare empty result cannot.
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

    // The error's message; empty when the value is there.
    const std::string& error() const
    {
        static const std::string none;
        return ok() ? none : std::get<Error>(m_value).message;
    }

private:
    std::variant<T, Error> m_value;
};

// What an operation without a value gives back.
struct Done { };
using Status = Result<Done>;

} // namespace qk
