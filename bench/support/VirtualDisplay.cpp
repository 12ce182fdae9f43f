#include "VirtualDisplay.h"
#include "Spawn.h"

#include <cairo.h>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

namespace {

constexpr int kStartMilliseconds = 10000;

std::uint32_t bigEndian(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen)
{
    if (const char* display = std::getenv("DISPLAY"); display && *display) {
        m_name = display;
        return;
    }
    char pattern[] = "/tmp/qk-xvfb-XXXXXX";
    if (!mkdtemp(pattern)) {
        m_error = "cannot make a folder in /tmp";
        return;
    }
    m_folder = pattern;
    int pipe[2];
    if (::pipe(pipe) != 0) {
        m_error = "cannot make a pipe";
        return;
    }
    // Xvfb writes the display number it took to this descriptor once it accepts clients.
    std::string fd = std::to_string(pipe[1]);
    std::vector<std::string> words { "Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-fbdir",
        m_folder };
    m_pid = spawnQuietly(std::move(words), environ, { pipe[0] }, true);
    close(pipe[1]);
    if (!m_pid) {
        close(pipe[0]);
        m_error = "cannot start Xvfb (is it installed?)";
        return;
    }
    std::string number;
    pollfd waiting { pipe[0], POLLIN, 0 };
    char c = 0;
    while (poll(&waiting, 1, kStartMilliseconds) == 1 && read(pipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipe[0]);
    if (number.empty() || c != '\n') {
        m_error = "Xvfb did not start within " + std::to_string(kStartMilliseconds / 1000) + " s";
        return;
    }
    m_name = ":" + number;
    setenv("DISPLAY", m_name.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay()
{
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
        unsetenv("DISPLAY");
    }
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder);
}

qk::Image VirtualDisplay::centred(int width, int height) const
{
    if (m_pid <= 0)
        return {};
    // The screen file is an X window dump: a header of big-endian words, the colour map, the pixels.
    std::ifstream in(m_folder + "/Xvfb_screen0", std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 100)
        return {};
    std::uint32_t headerSize = bigEndian(&file[0]), screenWidth = bigEndian(&file[16]),
                  screenHeight = bigEndian(&file[20]), byteOrder = bigEndian(&file[28]),
                  bitsPerPixel = bigEndian(&file[44]), bytesPerLine = bigEndian(&file[48]),
                  colours = bigEndian(&file[76]);
    std::size_t pixels = headerSize + std::size_t(colours) * 12;
    if (bitsPerPixel != 32 || byteOrder != 0 || int(screenWidth) < width || int(screenHeight) < height
        || file.size() < pixels + std::size_t(bytesPerLine) * screenHeight)
        return {};
    int left = (int(screenWidth) - width) / 2, top = (int(screenHeight) - height) / 2;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    // Little-endian words of 0x00RRGGBB, which Cairo keeps the same way on this host, made opaque.
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + std::size_t(y) * stride);
        std::memcpy(
            row, &file[pixels + std::size_t(top + y) * bytesPerLine + std::size_t(left) * 4], std::size_t(width) * 4);
        for (int x = 0; x < width; ++x)
            row[x] |= 0xff000000u;
    }
    cairo_surface_mark_dirty(surface);
    qk::Image image = qk::Image::fromSurface(surface, 1);
    cairo_surface_destroy(surface);
    return image;
}

} // namespace bench
