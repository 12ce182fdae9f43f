#pragma once

#include "platform/foundation/Result.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace qk {

// How much one read of a selection may take, all of it (the answer and every part).
struct SelectionLimits {
    std::size_t bytes = std::size_t(64) << 20;
    std::chrono::milliseconds time { 2000 };
};

// The X display's selections (the clipboard and the primary selection) read as the bytes their
// owner hands over, with their length: the window library hands them over as a C string, which
// ends at the first NUL, and fetches nothing that its owner sends in parts (INCR), as large texts
// are. A connection of its own with a window of its own, so the window library's events stay its
// own. Only a text is taken: UTF8_STRING, or STRING (Latin-1) made UTF-8, of bytes; whatever else
// an owner answers (a picture, atoms, numbers), whole or in a part, is refused. Every read is
// bounded in size and in time: an owner that stops answering costs at most the time limit, once:
// the reads that come within that time after it (pastes that were queued behind the one that
// waited) wait for it no more than a glance. While it waits, it lets the
// program's own connection answer (its copy is the selection the program owns itself). Main
// thread only.
class X11Selections {
public:
    using Limits = SelectionLimits;
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    enum class Which { Clipboard, Primary };
    // The codes of the errors a read tells apart (Error::code).
    static constexpr int ownerSilent = 1; // the owner did not answer, or stopped within its text, in time
    static constexpr int notText = 2; // the owner answered with something else than a text

    // Over the display of `window` when it runs on X11, the window library answering for the
    // program while a read waits; null elsewhere (and without libX11).
    static std::unique_ptr<X11Selections> forWindow(SDL_Window* window, Limits limits = {});
    // Over the display named `display` (":1"), `whileWaiting` called every few milliseconds while
    // a read waits, its time read from `now` (the steady clock when empty); an error when it
    // cannot be opened.
    static Result<std::unique_ptr<X11Selections>> open(
        const std::string& display, Limits limits = {}, std::function<void()> whileWaiting = {}, Now now = {});
    ~X11Selections();
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    // The selection's text as UTF-8 bytes; empty when nobody owns it.
    Result<std::string> read(Which which);

private:
    struct Connection;
    // An owner that did not answer in time, given only a glance until `until`.
    struct Silence {
        unsigned long owner = 0, selection = 0;
        Clock::time_point until;
    };
    X11Selections(std::unique_ptr<Connection> connection, Limits limits, std::function<void()> whileWaiting, Now now);
    Clock::time_point now() const { return m_now ? m_now() : Clock::now(); }

    std::unique_ptr<Connection> m_connection;
    Limits m_limits;
    std::function<void()> m_whileWaiting;
    Now m_now;
    std::optional<Silence> m_silent;
};

} // namespace qk
