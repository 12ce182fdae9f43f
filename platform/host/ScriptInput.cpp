#include "platform/host/ScriptInput.h"

#include "platform/host/EndSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qk {

std::unique_ptr<ScriptInput> ScriptInput::open(const std::string& path)
{
    if (path == "-")
        return std::unique_ptr<ScriptInput>(new ScriptInput(STDIN_FILENO));
    // Without O_NONBLOCK the opening of a FIFO would wait for its writer, deaf to EndSignals; the
    // reads wait in poll() instead, which hears them.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return nullptr;
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return std::unique_ptr<ScriptInput>(new ScriptInput(descriptor));
}

ScriptInput::ScriptInput(int descriptor)
    : m_buffer(descriptor)
    , m_stream(&m_buffer)
{
}

ScriptInput::~ScriptInput()
{
    if (m_buffer.descriptor() != STDIN_FILENO)
        ::close(m_buffer.descriptor());
}

ScriptInput::Buffer::int_type ScriptInput::Buffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    for (;;) {
        if (EndSignals::received())
            return traits_type::eof();
        pollfd waits[] { { m_descriptor, POLLIN, 0 }, { EndSignals::descriptor(), POLLIN, 0 } };
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return traits_type::eof();
        }
        if (waits[1].revents != 0)
            return traits_type::eof();
        if (waits[0].revents == 0)
            continue;
        ssize_t got = ::read(m_descriptor, m_bytes, sizeof m_bytes);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got <= 0)
            return traits_type::eof();
        setg(m_bytes, m_bytes, m_bytes + got);
        return traits_type::to_int_type(*gptr());
    }
}

} // namespace qk
