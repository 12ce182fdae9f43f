#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qk {

// Files shaped to break readers: nested past any sensible depth, self-referencing, or holding
// bytes a format allows but a reader may not expect. Built in code, as tests need them, so
// the repository keeps no megabytes of fixtures.
namespace HostileFiles {

// An XML property list of `levels` arrays inside each other around one string.
std::string nestedXmlPlist(std::size_t levels);
// A binary property list from encoded objects (marker byte and contents, references of
// `refSize` bytes already inside), with `top` as its root.
std::string binaryPlist(const std::vector<std::string>& objects, std::size_t top, std::size_t refSize);
// `levels` one-item arrays inside each other, binary.
std::string nestedBinaryPlist(std::size_t levels);
// A binary dictionary whose key "a\0b" holds a NUL character.
std::string binaryPlistWithNulKey();
// An iCalendar file whose time zone changes every second from 1970, with one event timed in
// that zone, followed by `otherEvents` (VEVENT blocks).
std::string perSecondZoneCalendar(const std::string& otherEvents);
// A JSON text of `levels` nested arrays inside an object, about `levels` * 2 bytes.
std::string nestedJson(std::size_t levels);

// What can stand where a program keeps a file and is no file: a FIFO (whose read waits for a
// writer that never comes), a link to /dev/zero (whose read never ends), a folder, a socket
// (which cannot be opened at all).
enum class NotAFile { Fifo, LinkToZeroes, Folder, Socket };
inline constexpr NotAFile kNotAFile[] = { NotAFile::Fifo, NotAFile::LinkToZeroes, NotAFile::Folder };
const char* describe(NotAFile kind);
// Puts one at `path`, whose folder exists and which is free; false when it cannot.
bool putInPlaceOfAFile(const std::string& path, NotAFile kind);
// A file of `bytes` zeros that takes no room on the disk (a hole): larger than anything a reader
// holds whole, as a recording or a stray file can be. False when it cannot be made.
bool putSparseFile(const std::string& path, std::uint64_t bytes = std::uint64_t(2) << 30);
// A FIFO and a link to /dev/zero under `folder`, at the relative names given: what a reader of the
// whole folder (a backup) must pass by. False when one cannot be put.
bool putFifoAndZeroes(const std::string& folder, const std::string& fifo, const std::string& zeroes);

} // namespace HostileFiles

} // namespace qk
