#include "platform/host/X11Selection.h"
#include "platform/foundation/Strings.h"

// Before the X library's headers, whose macros (None, Bool) its names would meet.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

using namespace std::string_literals;
using qk::X11Selections;

// A virtual X server of the test's own, on a display number it picks itself.
class VirtualServer {
public:
    VirtualServer()
    {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        std::string fd = std::to_string(pipe[1]);
        std::vector<std::string> words { "Xvfb", "-displayfd", fd, "-screen", "0", "64x64x24", "-nolisten", "tcp",
            "-noreset" };
        std::vector<char*> argv;
        for (auto& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ) != 0)
            m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipe[1]);
        // Xvfb writes the number it took once it accepts clients. Without -noreset it would reset each
        // time its last client leaves, and refuse the next one meanwhile.
        std::string number;
        pollfd waiting { pipe[0], POLLIN, 0 };
        for (char c = 0; m_pid && poll(&waiting, 1, 10000) == 1 && read(pipe[0], &c, 1) == 1 && c != '\n';)
            number += c;
        close(pipe[0]);
        if (!number.empty())
            m_name = ":" + number;
    }
    ~VirtualServer()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = 0;
    std::string m_name;
};

// What an owner hands over for a text: its type and unit size, whole and in parts.
struct Handed {
    const char* type = "UTF8_STRING";
    int format = 8;
    const char* partType = "UTF8_STRING";
};

// Another X client that owns the clipboard and the primary selection and hands their texts over
// as UTF8_STRING (or as `handed` says), a text longer than `partBytes` in parts (INCR) of that
// size, as large selections come: on a thread of its own, or when the reader lets it (as the
// program's own connection answers for what it copied), or never.
class SelectionOwner {
public:
    enum class Answers { Yes, WhenLet, Never };
    SelectionOwner(const std::string& display, std::string clipboard, std::string primary,
        Answers answers = Answers::Yes, std::size_t partBytes = 256 * 1024, Handed handed = {})
        : m_part(partBytes)
    {
        m_display = ::XOpenDisplay(display.c_str());
        if (!m_display)
            return;
        m_window = ::XCreateSimpleWindow(m_display, ::XDefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        m_utf8 = ::XInternAtom(m_display, "UTF8_STRING", False);
        m_incr = ::XInternAtom(m_display, "INCR", False);
        m_type = ::XInternAtom(m_display, handed.type, False);
        m_partType = ::XInternAtom(m_display, handed.partType, False);
        m_format = handed.format;
        Atom clipboardAtom = ::XInternAtom(m_display, "CLIPBOARD", False);
        m_texts = { { clipboardAtom, std::move(clipboard) }, { XA_PRIMARY, std::move(primary) } };
        for (const auto& [selection, text] : m_texts)
            ::XSetSelectionOwner(m_display, selection, m_window, CurrentTime);
        ::XSync(m_display, False);
        if (answers == Answers::Yes && ::pipe(m_stop) == 0)
            m_thread = std::thread([this] { serve(); });
    }
    ~SelectionOwner()
    {
        if (m_thread.joinable()) {
            (void)::write(m_stop[1], "", 1);
            m_thread.join();
            close(m_stop[0]);
            close(m_stop[1]);
        }
        if (m_display)
            ::XCloseDisplay(m_display);
    }
    bool ok() const { return m_display != nullptr; }
    // What has come so far, answered.
    void answerPending()
    {
        while (::XPending(m_display) > 0) {
            XEvent event;
            ::XNextEvent(m_display, &event);
            if (event.type == SelectionRequest)
                answer(event.xselectionrequest);
            else if (event.type == PropertyNotify && event.xproperty.state == PropertyDelete)
                sendPart(event.xproperty.window, event.xproperty.atom);
        }
    }

private:
    struct Transfer {
        const std::string* text;
        std::size_t sent = 0;
    };

    void serve()
    {
        for (;;) {
            answerPending();
            pollfd waiting[] = { { ::XConnectionNumber(m_display), POLLIN, 0 }, { m_stop[0], POLLIN, 0 } };
            if (poll(waiting, 2, -1) < 0 || waiting[1].revents)
                return;
        }
    }

    void answer(const XSelectionRequestEvent& request)
    {
        XEvent notify {};
        notify.xselection = { SelectionNotify, 0, True, request.display, request.requestor, request.selection,
            request.target, None, request.time };
        auto text = m_texts.find(request.selection);
        if (request.target == m_utf8 && text != m_texts.end() && request.property != None) {
            notify.xselection.property = request.property;
            if (text->second.size() > m_part) {
                // Parts follow as the requestor deletes the property.
                ::XSelectInput(m_display, request.requestor, PropertyChangeMask);
                long size = long(text->second.size());
                ::XChangeProperty(m_display, request.requestor, request.property, m_incr, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&size), 1);
                m_transfers[{ request.requestor, request.property }] = { &text->second };
            } else {
                ::XChangeProperty(m_display, request.requestor, request.property, m_type, m_format, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text->second.data()),
                    int(text->second.size() / (m_format == 32 ? sizeof(long) : std::size_t(m_format / 8))));
            }
        }
        ::XSendEvent(m_display, request.requestor, False, NoEventMask, &notify);
        ::XFlush(m_display);
    }

    void sendPart(::Window requestor, Atom property)
    {
        auto transfer = m_transfers.find({ requestor, property });
        if (transfer == m_transfers.end())
            return;
        Transfer& t = transfer->second;
        std::size_t size = std::min(m_part, t.text->size() - t.sent);
        ::XChangeProperty(m_display, requestor, property, m_partType, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(t.text->data() + t.sent), int(size));
        t.sent += size;
        // The empty part that ends the text has gone too.
        if (size == 0)
            m_transfers.erase(transfer);
        ::XFlush(m_display);
    }

    ::Display* m_display = nullptr;
    ::Window m_window = 0;
    Atom m_utf8 = 0, m_incr = 0, m_type = 0, m_partType = 0;
    int m_format = 8;
    std::size_t m_part;
    std::map<Atom, std::string> m_texts;
    std::map<std::pair<::Window, Atom>, Transfer> m_transfers;
    int m_stop[2] = { -1, -1 };
    std::thread m_thread;
};

class X11Selection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (std::system("command -v Xvfb > /dev/null 2>&1") == 0)
            server = std::make_unique<VirtualServer>();
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        if (!server)
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_FALSE(server->name().empty()) << "Xvfb did not start";
    }

    std::unique_ptr<X11Selections> open(
        X11Selections::Limits limits = {}, std::function<void()> whileWaiting = {}, X11Selections::Now now = {})
    {
        auto opened = X11Selections::open(server->name(), limits, std::move(whileWaiting), std::move(now));
        EXPECT_TRUE(opened) << opened.error();
        return opened ? std::move(*opened) : nullptr;
    }

    static inline std::unique_ptr<VirtualServer> server;
};

// Lines of Chinese, two megabytes: more than an owner hands over at once.
std::string longText()
{
    std::string text;
    while (text.size() < (std::size_t(2) << 20))
        text += "腊月初八，喝粥。第" + std::to_string(text.size()) + "行\n";
    return text;
}

TEST_F(X11Selection, ReadsTheBytesWithTheirLengthWholeOrInParts)
{
    const std::string withNuls = "ab\0cd\0ef"s, large = longText();
    auto selections = open();
    ASSERT_TRUE(selections);
    {
        SelectionOwner owner(server->name(), withNuls, large);
        ASSERT_TRUE(owner.ok());
        // Each twice: what one read leaves on the connection is not the next one's.
        for (int visit = 0; visit < 2; ++visit) {
            SCOPED_TRACE(visit);
            auto clipboard = selections->read(X11Selections::Which::Clipboard);
            ASSERT_TRUE(clipboard) << clipboard.error();
            EXPECT_EQ(*clipboard, withNuls);
            EXPECT_EQ(qk::utf8::asText(*clipboard), "abcdef");
            auto primary = selections->read(X11Selections::Which::Primary);
            ASSERT_TRUE(primary) << primary.error();
            EXPECT_EQ(primary->size(), large.size());
            EXPECT_TRUE(*primary == large);
        }
    }
    // The program's own selections, which its own connection answers for while the read waits.
    {
        SelectionOwner owner(server->name(), large, withNuls, SelectionOwner::Answers::WhenLet);
        ASSERT_TRUE(owner.ok());
        auto ours = open({}, [&] { owner.answerPending(); });
        ASSERT_TRUE(ours);
        auto clipboard = ours->read(X11Selections::Which::Clipboard);
        ASSERT_TRUE(clipboard) << clipboard.error();
        EXPECT_TRUE(*clipboard == large);
        auto primary = ours->read(X11Selections::Which::Primary);
        ASSERT_TRUE(primary) << primary.error();
        EXPECT_EQ(*primary, withNuls);
    }
    // The owner has gone: nothing to paste, which is no failure.
    auto none = selections->read(X11Selections::Which::Clipboard);
    ASSERT_TRUE(none) << none.error();
    EXPECT_EQ(*none, "");
}

// A read ends within its limits whatever the owner does, and the next read with an owner that
// answers is whole.
TEST_F(X11Selection, AReadIsBoundedInTimeAndSize)
{
    const std::string large = longText();
    struct Case {
        const char* name;
        SelectionOwner::Answers answers;
        std::size_t partBytes;
        X11Selections::Limits limits;
        const char* error; // a part of it
    } cases[] = {
        { "an owner that never answers", SelectionOwner::Answers::Never, 256 * 1024,
            { std::size_t(64) << 20, std::chrono::milliseconds(100) }, "did not answer within 100 ms" },
        { "a text in parts past the size limit", SelectionOwner::Answers::Yes, 256 * 1024,
            { std::size_t(1) << 20, std::chrono::milliseconds(5000) }, "holds more than 1 MB" },
        { "a whole text past the size limit", SelectionOwner::Answers::Yes, std::size_t(4) << 20,
            { std::size_t(1) << 20, std::chrono::milliseconds(5000) }, "holds more than 1 MB" },
        // Parts come as fast as they are taken: the limit holds for all of them together.
        { "a text in many parts past the time limit", SelectionOwner::Answers::Yes, 1024,
            { std::size_t(64) << 20, std::chrono::milliseconds(20) }, "did not hand over its text within 20 ms" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bounded = open(c.limits);
        ASSERT_TRUE(bounded);
        {
            SelectionOwner owner(server->name(), large, large, c.answers, c.partBytes);
            ASSERT_TRUE(owner.ok());
            auto read = bounded->read(X11Selections::Which::Clipboard);
            ASSERT_FALSE(read);
            EXPECT_NE(read.error().message.find(c.error), std::string::npos) << read.error();
        }
        SelectionOwner owner(server->name(), "八", "八");
        ASSERT_TRUE(owner.ok());
        auto again = bounded->read(X11Selections::Which::Clipboard);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(*again, "八");
    }
}

// Only a text is pasted: an owner that answers with a picture, with numbers or atoms, or with a
// part of another type in the middle of a text, gives nothing and says why; STRING is Latin-1,
// taken as UTF-8.
TEST_F(X11Selection, OnlyATextIsTaken)
{
    std::string latin1, latin1AsUtf8;
    while (latin1.size() < 600 * 1024) {
        latin1 += "caf\xE9 \xA5 5\n";
        latin1AsUtf8 += "café ¥ 5\n";
    }
    const std::string picture = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, large = longText();
    std::string numbers(2 * sizeof(long), '\x01');
    struct Case {
        const char* name;
        std::string text;
        Handed handed;
        std::string pasted; // when it is a text
    } cases[] = {
        { "a picture", picture, { "image/png", 8 } },
        { "numbers", numbers, { "INTEGER", 32 } },
        { "atoms", numbers, { "ATOM", 32 } },
        { "bytes of 16 bits", "abcd", { "UTF8_STRING", 16 } },
        { "a part of a picture within a text", large, { "UTF8_STRING", 8, "image/png" } },
        { "a part of numbers within a text", large, { "UTF8_STRING", 8, "INTEGER" } },
        { "Latin-1", "caf\xE9 \xA5", { "STRING", 8 }, "café ¥" },
        { "Latin-1 in parts", latin1, { "STRING", 8, "STRING" }, latin1AsUtf8 },
    };
    auto selections = open();
    ASSERT_TRUE(selections);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            SelectionOwner owner(server->name(), c.text, c.text, SelectionOwner::Answers::Yes, 256 * 1024, c.handed);
            ASSERT_TRUE(owner.ok());
            auto read = selections->read(X11Selections::Which::Clipboard);
            if (c.pasted.empty()) {
                ASSERT_FALSE(read) << "took " << read->size() << " bytes";
                EXPECT_EQ(read.error().code, X11Selections::notText) << read.error();
                EXPECT_NE(read.error().message.find("no text"), std::string::npos) << read.error();
            } else {
                ASSERT_TRUE(read) << read.error();
                EXPECT_TRUE(*read == c.pasted);
            }
        }
        // What the refused answer left on the connection is not the next read's.
        SelectionOwner owner(server->name(), "八", "八");
        ASSERT_TRUE(owner.ok());
        auto again = selections->read(X11Selections::Which::Primary);
        ASSERT_TRUE(again) << again.error();
        EXPECT_EQ(*again, "八");
    }
}

// Pastes queued behind one whose owner does not answer (a program that hangs with the
// clipboard) wait for it no longer: three reads cost the time limit once (and a glance each), as
// the reader's own clock tells, and each says the owner did not answer. Once that time has passed
// it is waited for again; another owner (which the server may give the same window) is heard.
TEST_F(X11Selection, AnOwnerThatDoesNotAnswerIsWaitedForOnce)
{
    // The reader's clock, which runs 100 ms each time the reader lets the program answer.
    using Clock = X11Selections::Clock;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed {};
    auto selections = open(
        {}, [&] { elapsed += std::chrono::milliseconds(100); }, [&] { return start + elapsed; });
    ASSERT_TRUE(selections);
    const auto limit = X11Selections::Limits {}.time;
    {
        SelectionOwner silent(server->name(), "八", "八", SelectionOwner::Answers::Never);
        ASSERT_TRUE(silent.ok());
        for (int paste = 0; paste < 3; ++paste) {
            SCOPED_TRACE(paste);
            auto read = selections->read(X11Selections::Which::Clipboard);
            ASSERT_FALSE(read);
            EXPECT_EQ(read.error().code, X11Selections::ownerSilent) << read.error();
        }
        EXPECT_GE(elapsed, limit);
        EXPECT_LE(elapsed, limit + std::chrono::milliseconds(500)) << "waited more than once";

        // Later the same owner is asked again, and waited for again.
        elapsed += limit;
        const auto before = elapsed;
        auto later = selections->read(X11Selections::Which::Clipboard);
        ASSERT_FALSE(later);
        EXPECT_EQ(later.error().code, X11Selections::ownerSilent);
        EXPECT_GE(elapsed - before, limit);
    }
    // (This clock runs too fast for a glance to hear anyone: a later paste.)
    elapsed += limit;
    SelectionOwner owner(server->name(), "八", "八");
    ASSERT_TRUE(owner.ok());
    auto answered = selections->read(X11Selections::Which::Clipboard);
    ASSERT_TRUE(answered) << answered.error();
    EXPECT_EQ(*answered, "八");
}

} // namespace
