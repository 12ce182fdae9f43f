#pragma once

#include "platform/foundation/Result.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// The backup of the whole Documents folder as one zip file, Documents/quillfen_data.zip, which
// the mail backup attaches and the Wi-Fi page offers for download.
namespace BackupArchive {

inline constexpr const char* kArchiveName = "quillfen_data.zip";

// What the program's own restore takes of an archive (extract() and the Wi-Fi page's upload), and
// so what its backups hold to: every archive it offers is one it would take back.
struct Limits {
    // The archive itself: the mail backup reads it whole to attach it, and its upload, with the
    // form around it (kFormRoom), is the most the Wi-Fi restore takes in.
    std::uint64_t maxArchive = std::uint64_t(1) << 30;
    std::size_t maxEntries = 20000;
    std::uint64_t maxBytes = std::uint64_t(2) << 30; // unpacked: as declared, and counted as unpacked
    // An entry that declares more than `ratioFrom` unpacked bytes may unpack to at most `maxRatio`
    // times its packed size. What users keep (texts, databases, pictures, recordings) stays far
    // below; long runs of one byte, which are what a zip bomb is made of, go up to a thousand.
    std::uint64_t ratioFrom = std::uint64_t(16) << 20;
    std::uint64_t maxRatio = 100;
};

// Room for the form around an uploaded archive: its boundaries and its part's header.
inline constexpr std::uint64_t kFormRoom = 64 * 1024;

enum class Outcome {
    Written, // every file is in the archive
    Incomplete, // the archive is written, but the files in `unreadable` went in empty or cut short
    TooFewFiles, // the mail backup's rule: fewer than two subpaths, no archive
    CannotCreate, // no archive could be created or finished
    DatabaseTooBig, // the user database alone passes what an archive may hold (`limit`): no archive
};

struct Result {
    Outcome outcome = Outcome::CannotCreate;
    std::vector<std::string> unreadable; // relative names of the files that could not be read
    // Relative names of what is neither a file nor a folder (a FIFO, a device, a socket), which
    // the archive does not hold. A backup without them is still complete.
    std::vector<std::string> leftOut;
    // Relative names of the files larger than an entry may be (qk::files::kReadLimit), left out
    // whole so that the rest is backed up. Only the user database's size fails the backup.
    std::vector<std::string> tooBig;
    // Relative names of what would have taken the archive past what the restore takes (`limits`),
    // left out whole: the user database goes in first, the book's other files beside it next,
    // then the rest, smaller files first.
    std::vector<std::string> overLimits;
    Limits limits;
    std::uint64_t limit = 0; // the size the user database passed, for DatabaseTooBig
    std::string archive; // the archive's path

    bool complete() const { return outcome == Outcome::Written; }
};

// The writers run on any thread; the pages run them on the worker pool. Each writes the archive
// under a temporary name beside it and renames it when it is complete, so that a backup cut off
// half-way never stands under the archive's name. Pictures and recordings, compressed already or
// barely compressible, are stored as they are; the rest is deflated.

// The backup page's writer: keeps `process` at the share of the entries added (1 once the
// archive is closed, and at once when there is nothing to archive) and writes nothing when
// Documents holds fewer than two subpaths. `process` may be read from another thread meanwhile.
Result zipforMail(const std::string& documents, std::atomic<float>& process, const Limits& limits = {});
// The Wi-Fi page's writer: no progress and no lower limit.
Result ZipFiles(const std::string& documents, const Limits& limits = {});

// Bytes as a user reads them: "2 GB", "100 MB", "98 KB".
std::string sizeText(std::uint64_t bytes);

// Removes what a writer cut off half-way left in `documents` (its temporary archive).
void removeLeftovers(const std::string& documents);

// What the user sees when a backup is not complete: which file went in empty, or that there was
// nothing to back up, or that no archive could be written. Empty for a complete backup.
std::string failureMessage(const Result& result);
// What the user is told of a backup that left things out (Result::leftOut, tooBig, overLimits), or
// empty.
std::string leftOutNote(const Result& result);

// The code of an error of extract() that refuses the archive; its message says why, for the user.
inline constexpr int kRefused = 1;

// Unpacks `archive` into `folder`, replacing files of the same names, or refuses it whole and
// writes nothing: a name that is absolute, has a drive letter, a ".." or an empty component; an
// archive larger than the limits, more entries or more unpacked bytes than they allow, or an
// entry packed tighter than they allow, all read from the archive's directory before anything is
// unpacked (and the bytes counted again as they are unpacked, for a directory that lies); a
// damaged entry (CRC). Names are read with "\" as "/". The relative names written, in archive
// order; otherwise an error saying why, for the user (code kRefused; the details go to the log).
qk::Result<std::vector<std::string>> extract(
    const std::string& archive, const std::string& folder, const Limits& limits = {});

} // namespace BackupArchive
