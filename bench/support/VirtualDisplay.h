#pragma once

// An X display for a bench that opens windows: the one in DISPLAY, else a virtual X server (Xvfb)
// of its own, which picks a free display number itself, started with a bounded wait and stopped
// with this object. The bench's own server keeps its screen in a file, so the bench can look at
// what a window shows.
#include "platform/graphics/Image.h"

#include <string>
#include <sys/types.h>

namespace bench {

class VirtualDisplay {
public:
    // `screen`: the virtual screen, "WIDTHxHEIGHTxDEPTH".
    explicit VirtualDisplay(const std::string& screen);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // A display to use; else why not in error().
    bool ok() const { return !m_name.empty(); }
    const std::string& error() const { return m_error; }
    // ":93"; DISPLAY is set to it for this process and what it starts.
    const std::string& name() const { return m_name; }
    bool own() const { return m_pid > 0; }
    // The part of the screen a window centred on it shows, as it is now (the bench's own server
    // only; empty otherwise).
    qk::Image centred(int width, int height) const;

private:
    pid_t m_pid = 0;
    std::string m_name, m_error, m_folder;
};

} // namespace bench
