#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// The application's sandbox: a home folder with Documents, Library/Caches, Library/Preferences
// and tmp; the read-only bundle of built resources; app-group containers; the device folder
// that stands in for the phone's contacts, photos, calendar and sensors.
namespace Sandbox {

// Sets the home (creating its folders, and sending the log to logFile()) and the bundle folder. Programs and tests call
// this first, before any other thread starts: the paths are read without locking.
void setHome(const std::string& home);
void setBundle(const std::string& bundle);
const std::string& home();
const std::string& bundle();

// The application's identifier: set explicitly, else "CFBundleIdentifier" of the bundle's
// Info.plist, else "qkcalendarEx". Names the standard user-defaults file.
void setBundleIdentifier(std::string identifier);
std::string bundleIdentifier();
// A text of the bundle's Info.plist ("CFBundleDisplayName"); empty when the bundle has none.
std::string infoString(const std::string& key);

std::string documents(); // home/Documents
std::string caches(); // home/Library/Caches
std::string preferences(); // home/Library/Preferences
std::string tmp(); // home/tmp
std::string device(); // home/Device: the device stand-ins' files
std::string logFile(); // home/Library/Logs/app.log
// home/Shared/AppGroup/<identifier>: an app-group container with its Library/Caches and
// Library/Preferences, created on first use.
std::string appGroupContainer(const std::string& identifier);
// home/PlugIns/<name>: the own container of a plug-in the host runs (a widget), apart from the
// application's folders, with its Library/Caches, created on first use.
std::string plugInContainer(const std::string& name);

// Bundle resource by name and type ("JTCaption", "plist"); an empty type takes the name as the
// whole file name. The bundle's top folder is searched first, then its subfolders in name order.
// Chinese names work. Empty when absent.
std::string pathForResource(const std::string& name, const std::string& type);

// Whether `home` can serve as a home: it is made when missing; an error says why not (it is a
// file, it cannot be created, it cannot be written).
Result<Done> prepareHome(const std::string& home);

} // namespace Sandbox

namespace files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
bool createDirectories(const std::string& path);
bool copy(const std::string& from, const std::string& to); // file or folder; fails when `to` exists
bool move(const std::string& from, const std::string& to); // fails when `to` exists
bool remove(const std::string& path); // file or folder with its contents; false when nothing was there
std::vector<std::string> listDeep(const std::string& folder); // relative paths of files and folders, sorted
std::vector<std::string> list(const std::string& folder); // names, sorted
std::optional<std::uint64_t> size(const std::string& path);
std::optional<double> modificationTime(const std::string& path); // seconds since 1970
// Dates a file by the program's clock rather than the machine's; false when it cannot.
bool setModificationTime(const std::string& path, double secondsSince1970);
// The most a read takes in by default: the largest file the program holds whole, a backup archive
// (which the Wi-Fi upload takes up to 1 GiB).
inline constexpr std::uint64_t kReadLimit = std::uint64_t(1) << 30;
// The whole of a regular file of at most `limit` bytes. Anything else in its place is refused
// without reading a byte: a FIFO (whose read would wait for a writer that never comes), a device
// (/dev/zero never ends), a socket or a folder. A link is followed, for a user may keep a folder
// on another disk: what decides is the file opened, never the name. The error's code is errno's:
// ENOENT when nothing is there, ENODEV when it is not a regular file, EFBIG past the limit.
Result<std::string> readFile(const std::string& path, std::uint64_t limit = kReadLimit);
// The same; none when it cannot be read.
std::optional<std::string> read(const std::string& path, std::uint64_t limit = kReadLimit);
// The same into `bytes`, whose memory serves again: a reader of many files keeps one buffer. False
// (and `bytes` empty) when there is no file to read.
bool read(const std::string& path, std::string& bytes, std::uint64_t limit = kReadLimit);
// The same in pieces as it is read, for a file too large to hold whole (a backup's recordings):
// each piece goes to `piece`, which answers false to stop the read (the error's code is then
// ECANCELED). A file that grows past `limit` while it is read fails with EFBIG after the pieces
// before it.
Status readPieces(const std::string& path, std::uint64_t limit, const std::function<bool(std::string_view)>& piece);
// How long a write waits. A user's data waits until the disk holds the new contents before they
// replace the old (a crash then leaves one or the other). A cache (what a server said, fetched
// again when missing) does not wait: after a crash of the machine it may read empty or short, which
// its readers take for a miss.
enum class Keep { Durably, AsCache };
// Writes through a temporary file in the same folder and a rename: readers see the old or the new
// contents, never a part. Durably, the folder is synced after the rename too: the rename lives in
// the folder, and until the folder is on the disk a power cut can bring back the old file. The
// folder must exist.
bool writeAtomically(const std::string& path, std::string_view bytes, Keep keep = Keep::Durably);
// Removes, under `folder` and its subfolders, the temporary files of atomic writes that a process
// ended before their rename; the number removed. For the launch, before anything writes.
int removeUnfinishedWrites(const std::string& folder);
// The first of the paths that exists and cannot be written (a read-only file, folder or file
// system); none when every one that exists can be.
std::optional<std::string> firstUnwritable(const std::vector<std::string>& paths);
bool write(const std::string& path, std::string_view bytes);
std::string join(const std::string& folder, const std::string& name);
// Whether a name from a stored row, the user or the network can name one file inside a folder:
// not empty, not "." or "..", no "/" and no NUL. Every such name is checked here where it
// becomes a path, so that none leads out of its folder.
bool isPlainName(std::string_view name);
// folder/name for a plain name; none for any other.
std::optional<std::string> inFolder(const std::string& folder, std::string_view name);
// Moves a file that cannot be read (or a folder where a file belongs) out of the way before
// anything replaces it, to "<path>.<UTC time stamp>.unreadable" (with "-2", "-3"… when that name
// is taken, so an earlier copy is never overwritten), and logs where it went. The new path; none
// when nothing could be moved (then it is left where it is).
std::optional<std::string> keepAside(const std::string& path);
// For a copy that cannot be read and that the program fetches again when it is missing (a cache):
// removes it, whatever it is (a link goes, not what it names), and logs so. A folder in its place
// is moved aside instead (keepAside), for someone may have put something in it. False when
// nothing could be removed or moved.
bool dropCopy(const std::string& path);

} // namespace files

} // namespace qk
