#pragma once

#include "platform/foundation/Result.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace qk {

// How much one read of a selection may take.
struct SelectionLimits {
    std::size_t bytes = std::size_t(64) << 20;
    std::chrono::milliseconds time { 2000 };
};

// The X display's selections (the clipboard and the primary selection) read as the bytes their
// owner hands over, with their length: the window library hands them over as a C string, which
// ends at the first NUL, and fetches nothing that its owner sends in parts (INCR), as large texts
// are. A connection of its own with a window of its own, so the window library's events stay its
// own. Every read is bounded in size and in time: an owner that stops answering costs at most
// the time limit. While it waits, it lets the program's own connection answer (its copy is the
// selection the program owns itself). Main thread only.
class X11Selections {
public:
    using Limits = SelectionLimits;
    enum class Which { Clipboard, Primary };

    // Over the display of `window` when it runs on X11, the window library answering for the
    // program while a read waits; null elsewhere (and without libX11).
    static std::unique_ptr<X11Selections> forWindow(SDL_Window* window, Limits limits = {});
    // Over the display named `display` (":1"), `whileWaiting` called every few milliseconds while
    // a read waits; an error when it cannot be opened.
    static Result<std::unique_ptr<X11Selections>> open(
        const std::string& display, Limits limits = {}, std::function<void()> whileWaiting = {});
    ~X11Selections();
    X11Selections(const X11Selections&) = delete;
    X11Selections& operator=(const X11Selections&) = delete;

    // The selection's text as UTF-8 bytes; empty when nobody owns it or its owner has no text.
    Result<std::string> read(Which which);

private:
    struct Connection;
    X11Selections(std::unique_ptr<Connection> connection, Limits limits, std::function<void()> whileWaiting);

    std::unique_ptr<Connection> m_connection;
    Limits m_limits;
    std::function<void()> m_whileWaiting;
};

} // namespace qk
