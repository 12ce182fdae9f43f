#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace qk {

// The lines of a file or of standard input ("-"), read so that a blocking read (a pipe, a FIFO, a
// terminal) gives way to EndSignals: the text ends there.
class ScriptInput {
public:
    // Empty when the file cannot be opened.
    static std::unique_ptr<ScriptInput> open(const std::string& path);
    ~ScriptInput();
    ScriptInput(const ScriptInput&) = delete;
    ScriptInput& operator=(const ScriptInput&) = delete;

    std::istream& stream() { return m_stream; }

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(int descriptor)
            : m_descriptor(descriptor)
        {
        }
        int descriptor() const { return m_descriptor; }

    protected:
        int_type underflow() override;

    private:
        int m_descriptor;
        char m_bytes[4096];
    };

    explicit ScriptInput(int descriptor);

    Buffer m_buffer;
    std::istream m_stream;
};

} // namespace qk
