#include "platform/host/X11Selection.h"

#include "platform/host/SdlLibrary.h"
#include "platform/host/X11Library.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cerrno>
#include <poll.h>
#include <string>

namespace qk {

// Beside SdlLibrary.h's: its header brings the X library's, whose macros (Status, Bool) only this
// file can bear.
QK_LAZY_FUNCTION(sdlLibrary, SDL_GetWindowWMInfo);

struct X11Selections::Connection {
    ::Display* display = nullptr;
    ::Window window = 0;
    Atom clipboard = 0, utf8 = 0, incr = 0, property = 0;

    ~Connection()
    {
        if (!display)
            return;
        if (window)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
};

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait lets the program's own connection answer.
constexpr auto kAnswerEvery = std::chrono::milliseconds(5);

// The next event that `wanted` takes before `deadline`; the others (of a read given up earlier)
// are dropped. False when the deadline came first or the connection broke.
template <class Wanted>
bool waitFor(::Display* display, Clock::time_point deadline, const std::function<void()>& whileWaiting, XEvent& event,
    Wanted wanted)
{
    for (;;) {
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (wanted(event))
                return true;
        }
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        if (whileWaiting)
            left = std::min(left, kAnswerEvery);
        pollfd connection { XConnectionNumber(display), POLLIN, 0 };
        if (poll(&connection, 1, int(left.count())) < 0 && errno != EINTR)
            return false;
        if (connection.revents & (POLLERR | POLLHUP))
            return false;
        if (whileWaiting)
            whileWaiting();
    }
}

} // namespace

std::unique_ptr<X11Selections> X11Selections::forWindow(SDL_Window* window, Limits limits)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !x11Library.load())
        return nullptr;
    // The window library answers for the program's own selections as it takes its events.
    auto opened = open(XDisplayString(info.info.x11.display), limits, [] { SDL_PumpEvents(); });
    return opened ? std::move(*opened) : nullptr;
}

Result<std::unique_ptr<X11Selections>> X11Selections::open(
    const std::string& display, Limits limits, std::function<void()> whileWaiting)
{
    if (!x11Library.load())
        return Error { x11Library.error() };
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(display.c_str());
    if (!connection->display)
        return Error { "cannot open the X display " + display };
    ::Display* x = connection->display;
    // Never mapped: it only receives the selections' bytes, and their parts' arrival.
    connection->window = XCreateSimpleWindow(x, XDefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(x, connection->window, PropertyChangeMask);
    connection->clipboard = XInternAtom(x, "CLIPBOARD", False);
    connection->utf8 = XInternAtom(x, "UTF8_STRING", False);
    connection->incr = XInternAtom(x, "INCR", False);
    connection->property = XInternAtom(x, "QK_SELECTION", False);
    return std::unique_ptr<X11Selections>(new X11Selections(std::move(connection), limits, std::move(whileWaiting)));
}

X11Selections::X11Selections(std::unique_ptr<Connection> connection, Limits limits, std::function<void()> whileWaiting)
    : m_connection(std::move(connection))
    , m_limits(limits)
    , m_whileWaiting(std::move(whileWaiting))
{
}

X11Selections::~X11Selections() = default;

Result<std::string> X11Selections::read(Which which)
{
    Connection& c = *m_connection;
    ::Display* x = c.display;
    const Clock::time_point deadline = Clock::now() + m_limits.time;
    const Atom selection = which == Which::Clipboard ? c.clipboard : XA_PRIMARY;
    const char* name = which == Which::Clipboard ? "the clipboard" : "the primary selection";
    // What a read given up earlier left behind (its owner's late answer, its last part) is not
    // this read's.
    XDeleteProperty(x, c.window, c.property);
    XSync(x, False);
    XEvent event;
    while (XPending(x) > 0)
        XNextEvent(x, &event);

    // The property's bytes, deleted as read (which, for a text in parts, asks for the next part),
    // appended to `bytes`; false when they would pass the size limit or the property is gone.
    std::string bytes;
    Atom type = None;
    auto take = [&]() -> Result<Done> {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long room = long((m_limits.bytes - bytes.size()) / 4 + 1);
        if (XGetWindowProperty(
                x, c.window, c.property, 0, room, True, AnyPropertyType, &type, &format, &count, &after, &data)
            != Success)
            return Error { "cannot read " + std::string(name) };
        std::size_t size = format == 8 ? count : format == 16 ? count * sizeof(short) : count * sizeof(long);
        if (after > 0 || bytes.size() + size > m_limits.bytes) {
            if (data)
                XFree(data);
            return Error { std::string(name) + " holds more than " + std::to_string(m_limits.bytes >> 20) + " MB" };
        }
        if (type != c.incr && data)
            bytes.append(reinterpret_cast<const char*>(data), size);
        if (data)
            XFree(data);
        return Done {};
    };

    XConvertSelection(x, selection, c.utf8, c.property, c.window, CurrentTime);
    bool answered = waitFor(x, deadline, m_whileWaiting, event, [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == c.window && e.xselection.selection == selection;
    });
    if (!answered)
        return Error { std::string(name) + "'s owner did not answer within " + std::to_string(m_limits.time.count())
            + " ms" };
    // No owner, or one without a text.
    if (event.xselection.property == None)
        return std::string();
    if (auto taken = take(); !taken)
        return taken.error();
    if (type != c.incr)
        return bytes;
    // In parts: each comes as a new value of the property, which the read deletes; an empty part
    // ends the text.
    for (;;) {
        bool part = waitFor(x, deadline, m_whileWaiting, event, [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == c.window && e.xproperty.atom == c.property
                && e.xproperty.state == PropertyNewValue;
        });
        if (!part)
            return Error { std::string(name) + "'s owner stopped within its text after " + std::to_string(bytes.size())
                + " bytes" };
        std::size_t before = bytes.size();
        if (auto taken = take(); !taken)
            return taken.error();
        if (bytes.size() == before)
            return bytes;
    }
}

} // namespace qk
