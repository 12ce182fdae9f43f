#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <utility>

namespace qk {

// A library the program opens the first time it calls into it, instead of the loader at every
// start: a launch pays for the window library, speech, sound files, the calendar import and the
// embedded web server only when a user reaches them. A header per library declares the functions
// the platform calls (QK_LAZY_FUNCTION) in namespace qk, where they hide the library's own
// declarations from the platform's code, so a call reads as a call into the library.
class SharedLibrary {
public:
    // `soname`: the name the loader knows the library by (libSDL2-2.0.so.0), which the build
    // reads from the library it compiles against.
    explicit constexpr SharedLibrary(const char* soname)
        : m_soname(soname)
    {
    }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // Opens the library once; false when it cannot be opened, and why in error(). A feature asks
    // this first where it can go without the library.
    bool load();
    const std::string& error() const { return m_error; }
    const char* soname() const { return m_soname; }
    // The address of one of its functions. The library and its functions are the program's
    // dependencies, so one that is missing ends the program with a line that names it.
    void* symbol(const char* name);

private:
    const char* m_soname;
    std::once_flag m_once;
    void* m_handle { nullptr };
    std::string m_error;
};

// The address of a function of a SharedLibrary, looked up on its first use.
class LazyAddress {
public:
    constexpr LazyAddress(SharedLibrary& library, const char* name)
        : m_library(library)
        , m_name(name)
    {
    }
    void* address() const
    {
        void* found = m_address.load(std::memory_order_acquire);
        if (!found) {
            found = m_library.symbol(m_name);
            m_address.store(found, std::memory_order_release);
        }
        return found;
    }

private:
    SharedLibrary& m_library;
    const char* m_name;
    mutable std::atomic<void*> m_address { nullptr };
};

template <class Pointer> class LazyFunction;

// A function of a SharedLibrary, called like the function itself.
template <class Result, class... Arguments, bool NoExcept>
class LazyFunction<Result (*)(Arguments...) noexcept(NoExcept)> : public LazyAddress {
public:
    using Pointer = Result (*)(Arguments...) noexcept(NoExcept);
    using LazyAddress::LazyAddress;
    Result operator()(Arguments... arguments) const { return pointer()(std::forward<Arguments>(arguments)...); }
    Pointer pointer() const { return reinterpret_cast<Pointer>(address()); }
};

// The same for a function with a variable argument list (a server's options): the arguments
// past the fixed ones go on as they were given.
template <class Result, class... Arguments, bool NoExcept>
class LazyFunction<Result (*)(Arguments..., ...) noexcept(NoExcept)> : public LazyAddress {
public:
    using Pointer = Result (*)(Arguments..., ...) noexcept(NoExcept);
    using LazyAddress::LazyAddress;
    template <class... More> Result operator()(Arguments... arguments, More... more) const
    {
        return pointer()(std::forward<Arguments>(arguments)..., more...);
    }
    Pointer pointer() const { return reinterpret_cast<Pointer>(address()); }
};

} // namespace qk

// Names that the library's header renames with a macro (ICU's version suffix) are looked up by
// the name the macro gives.
#define QK_LAZY_NAME(function) #function
// Declares `function` of `library` (a qk::SharedLibrary declared `inline constinit`) in the
// namespace where it stands; made before any code runs, so a static initialiser may call it.
#define QK_LAZY_FUNCTION(library, function)                                                                            \
    inline constinit const ::qk::LazyFunction<decltype(&::function)> function                                          \
    {                                                                                                                  \
        library, QK_LAZY_NAME(function)                                                                                \
    }
