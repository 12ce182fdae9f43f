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

using Clock = X11Selections::Clock;

// How often a wait lets the program's own connection answer.
constexpr auto kAnswerEvery = std::chrono::milliseconds(5);
// How long an owner that did not answer a read just before is waited for.
constexpr auto kGlance = std::chrono::milliseconds(100);

// The next event that `wanted` takes before `deadline`, as `now` tells the time; the others (of a
// read given up earlier) are dropped. False when the deadline came first, also while events keep
// coming, or the connection broke.
template <class Wanted>
bool waitFor(::Display* display, Clock::time_point deadline, const X11Selections::Now& now,
    const std::function<void()>& whileWaiting, XEvent& event, Wanted wanted)
{
    for (;;) {
        if (now() >= deadline)
            return false;
        while (XPending(display) > 0) {
            XNextEvent(display, &event);
            if (wanted(event))
                return true;
        }
        auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now());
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

// Latin-1's bytes are its first 256 code points.
void appendLatin1(std::string& out, const unsigned char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char c = bytes[i];
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

std::string atomName(::Display* display, Atom atom)
{
    if (atom == None)
        return "None";
    char* name = XGetAtomName(display, atom);
    std::string copy = name ? name : "?";
    if (name)
        XFree(name);
    return copy;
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
    const std::string& display, Limits limits, std::function<void()> whileWaiting, Now now)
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
    return std::unique_ptr<X11Selections>(
        new X11Selections(std::move(connection), limits, std::move(whileWaiting), std::move(now)));
}

X11Selections::X11Selections(
    std::unique_ptr<Connection> connection, Limits limits, std::function<void()> whileWaiting, Now now)
    : m_connection(std::move(connection))
    , m_limits(limits)
    , m_whileWaiting(std::move(whileWaiting))
    , m_now(std::move(now))
{
}

X11Selections::~X11Selections() = default;

Result<std::string> X11Selections::read(Which which)
{
    Connection& c = *m_connection;
    ::Display* x = c.display;
    const Clock::time_point started = now(), deadline = started + m_limits.time;
    const Atom selection = which == Which::Clipboard ? c.clipboard : XA_PRIMARY;
    const std::string name = which == Which::Clipboard ? "the clipboard" : "the primary selection";
    const Now clock = [this] { return now(); };
    // What a read given up earlier left behind (its owner's late answer, its last part) is not
    // this read's; a late answer says its owner answers again.
    XDeleteProperty(x, c.window, c.property);
    XSync(x, False);
    XEvent event;
    while (XPending(x) > 0) {
        XNextEvent(x, &event);
        if (event.type == SelectionNotify && event.xselection.requestor == c.window)
            m_silent.reset();
    }

    const ::Window owner = XGetSelectionOwner(x, selection);
    if (owner == None)
        return std::string();
    // An owner that let a read just before wait in vain (the paste this one was queued behind) is
    // given a glance, no more: one that answers again does so at once. Another owner, which may
    // have the same window (the server gives a gone client's numbers to the next), answers too.
    const bool glance
        = m_silent && m_silent->owner == owner && m_silent->selection == selection && started < m_silent->until;
    const Clock::time_point answerBy = glance ? std::min(deadline, started + kGlance) : deadline;
    auto silent = [&](std::string message) -> Error {
        m_silent = Silence { owner, selection, now() + m_limits.time };
        return { std::move(message), ownerSilent };
    };

    // The property's text, deleted as read (which, for a text in parts, asks for the next part),
    // appended to `bytes`; an error when it is no text or would pass the size limit.
    std::string bytes;
    Atom type = None;
    auto take = [&](bool first) -> Result<Done> {
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long room = long((m_limits.bytes - bytes.size()) / 4 + 1);
        if (XGetWindowProperty(
                x, c.window, c.property, 0, room, True, AnyPropertyType, &type, &format, &count, &after, &data)
            != Success)
            return Error { "cannot read " + name };
        std::unique_ptr<unsigned char, int (*)(void*)> held(data, [](void* p) { return p ? XFree(p) : 0; });
        std::size_t size = format == 8 ? count : format == 16 ? count * sizeof(short) : count * sizeof(long);
        if (after > 0 || bytes.size() + size > m_limits.bytes)
            return Error { name + " holds more than " + std::to_string(m_limits.bytes >> 20) + " MB" };
        if (first && type == c.incr)
            return Done {};
        // The empty part that ends a text in parts may come of any type.
        bool text = format == 8 && (type == c.utf8 || type == XA_STRING);
        if (!text && (first || count > 0))
            return Error { name + "'s owner answered " + atomName(x, type) + " of " + std::to_string(format)
                    + "-bit units, no text",
                notText };
        if (type == XA_STRING)
            appendLatin1(bytes, data, count);
        else if (data)
            bytes.append(reinterpret_cast<const char*>(data), count);
        return Done {};
    };

    XConvertSelection(x, selection, c.utf8, c.property, c.window, CurrentTime);
    bool answered = waitFor(x, answerBy, clock, m_whileWaiting, event, [&](const XEvent& e) {
        return e.type == SelectionNotify && e.xselection.requestor == c.window && e.xselection.selection == selection;
    });
    if (!answered && glance)
        return silent(name + "'s owner did not answer the read before this one, nor this one at once");
    if (!answered)
        return silent(name + "'s owner did not answer within " + std::to_string(m_limits.time.count()) + " ms");
    // An owner that has no text to give: nothing to paste, as from no owner.
    if (event.xselection.property == None)
        return std::string();
    if (auto taken = take(true); !taken)
        return taken.error();
    if (type != c.incr)
        return bytes;
    // In parts: each comes as a new value of the property, which the read deletes; an empty part
    // ends the text. The time limit holds for all of them.
    for (;;) {
        bool part = waitFor(x, deadline, clock, m_whileWaiting, event, [&](const XEvent& e) {
            return e.type == PropertyNotify && e.xproperty.window == c.window && e.xproperty.atom == c.property
                && e.xproperty.state == PropertyNewValue;
        });
        if (!part)
            return silent(name + "'s owner did not hand over its text within " + std::to_string(m_limits.time.count())
                + " ms: " + std::to_string(bytes.size()) + " bytes came");
        std::size_t before = bytes.size();
        if (auto taken = take(false); !taken)
            return taken.error();
        if (bytes.size() == before)
            return bytes;
    }
}

} // namespace qk
