/*
 * Builds input that is hard on parsers and file readers: deep nesting, a key with a NUL inside, a
 * zone rule without end, and paths that hold something other than a regular file with data. One
 * group of functions returns text or bytes and touches no disk, with both binary property lists
 * assembled by binaryPlist(). The other creates entries on disk and reports success as a bool.
 */
#include "testing/HostileFiles.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qk::HostileFiles {

namespace {

// 0x0102 in 4 bytes gives 00 00 01 02; higher bytes that do not fit are dropped. The size must not
// exceed 8, or the shift passes the width of the value.
std::string bigEndian(std::uint64_t value, std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[size - 1 - i] = char((value >> (8 * i)) & 0xFF);
    return bytes;
}

} // namespace

std::string nestedXmlPlist(std::size_t levels)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">";
    // 15 is one opening and one closing array tag, 7 + 8 characters; 64 covers the text between
    // and after them.
    text.reserve(text.size() + levels * 15 + 64);
    for (std::size_t i = 0; i < levels; ++i)
        text += "<array>";
    text += "<string>x</string>";
    for (std::size_t i = 0; i < levels; ++i)
        text += "</array>";
    return text + "</plist>\n";
}

std::string binaryPlist(const std::vector<std::string>& objects, std::size_t top, std::size_t refSize)
{
    std::string bytes = "bplist00";
    std::vector<std::uint64_t> offsets;
    for (const std::string& object : objects) {
        // Taken before the object is appended, so it is the object's start: 8 for the first, right
        // after the header.
        offsets.push_back(bytes.size());
        bytes += object;
    }
    std::uint64_t table = bytes.size();
    const std::size_t offsetSize = 8;
    for (std::uint64_t offset : offsets)
        bytes += bigEndian(offset, offsetSize);
    // The trailer is 32 bytes: 6 zeros, two one-byte sizes, then object count, top object and
    // table offset in 8 bytes each.
    bytes += std::string(6, '\0');
    bytes += char(offsetSize);
    bytes += char(refSize);
    bytes += bigEndian(objects.size(), 8);
    bytes += bigEndian(top, 8);
    bytes += bigEndian(table, 8);
    return bytes;
}

std::string nestedBinaryPlist(std::size_t levels)
{
    std::vector<std::string> objects;
    objects.reserve(levels + 1);
    // 0xA1 marks an array of one element, whose reference follows. With 2 levels, object 0 refers
    // to 1 and 1 to 2, the string, so the nesting lies in the references alone.
    for (std::size_t i = 0; i < levels; ++i)
        objects.push_back("\xA1" + bigEndian(i + 1, 4));
    objects.push_back(std::string("\x51x", 2));
    return binaryPlist(objects, 0, 4);
}

std::string binaryPlistWithNulKey()
{
    // Object 0 is a dictionary with key 1 and value 2. The explicit lengths keep the NUL, and the
    // split literal keeps the letter a from being read as part of the hex escape before it.
    return binaryPlist({ std::string("\xD1\x01\x02", 3),
                           std::string("\x53"
                                       "a\0b",
                               4),
                           std::string("\x09", 1) },
        0, 1);
}

// The zone's rule repeats every second from 1970 and the event is in 2016, so a reader that walks
// the changes one by one takes about 1.46 billion steps. The other events go in as they are and
// must be whole components with their line ends.
std::string perSecondZoneCalendar(const std::string& otherEvents)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//h//EN\r\nBEGIN:VTIMEZONE\r\nTZID:X\r\n"
           "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\nTZOFFSETFROM:+0000\r\n"
           "TZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:h\r\n"
           "DTSTART;TZID=X:20160305T093000\r\nSUMMARY:hostile\r\nEND:VEVENT\r\n"
        + otherEvents + "END:VCALENDAR\r\n";
}

std::string nestedJson(std::size_t levels)
{
    return "{\"kaiping\":" + std::string(levels, '[') + std::string(levels, ']') + "}";
}

const char* describe(NotAFile kind)
{
    switch (kind) {
    case NotAFile::Fifo:
        return "a FIFO";
    case NotAFile::LinkToZeroes:
        return "a link to /dev/zero";
    case NotAFile::Folder:
        return "a folder";
    case NotAFile::Socket:
        return "a socket";
    }
    return "";
}

namespace {

// A socket's name holds at most 107 bytes, less than a sandbox's deep paths: it is bound through a
// descriptor of its folder. The socket file stays once the socket is closed.
bool bindSocketAt(const std::string& path)
{
    auto slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    int held = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (held < 0)
        return false;
    std::string shortPath = "/proc/self/fd/" + std::to_string(held) + "/" + name;
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    bool bound = false;
    // Strictly less leaves at least one zero byte after the name as its end.
    if (shortPath.size() < sizeof address.sun_path) {
        shortPath.copy(address.sun_path, shortPath.size());
        int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bound = socket >= 0 && ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (socket >= 0)
            ::close(socket);
    }
    ::close(held);
    return bound;
}

} // namespace

// None of these calls replaces an existing entry: the path must be free, or the result is false.
bool putInPlaceOfAFile(const std::string& path, NotAFile kind)
{
    switch (kind) {
    case NotAFile::Fifo:
        return ::mkfifo(path.c_str(), 0644) == 0;
    case NotAFile::LinkToZeroes:
        return ::symlink("/dev/zero", path.c_str()) == 0;
    case NotAFile::Folder:
        return ::mkdir(path.c_str(), 0755) == 0;
    case NotAFile::Socket:
        return bindSocketAt(path);
    }
    return false;
}

bool putSparseFile(const std::string& path, std::uint64_t bytes)
{
    int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // Growing a file this way writes no data; the new range reads as zeros.
    bool grown = ::ftruncate(fd, off_t(bytes)) == 0;
    // The close stands first in the condition so that it also happens when growing failed.
    return ::close(fd) == 0 && grown;
}

bool putFifoAndZeroes(const std::string& folder, const std::string& fifo, const std::string& zeroes)
{
    return putInPlaceOfAFile(folder + "/" + fifo, NotAFile::Fifo)
        && putInPlaceOfAFile(folder + "/" + zeroes, NotAFile::LinkToZeroes);
}

} // namespace qk::HostileFiles
