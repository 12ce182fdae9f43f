#include "settings/BackupArchive.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/FileWrites.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/QKGlobalDatabase.h"

#include <unzip.h>
#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdlib.h>

namespace BackupArchive {

std::string sizeText(std::uint64_t bytes)
{
    auto shown = [](double value, const char* unit) {
        char text[32];
        std::snprintf(text, sizeof text, value < 10 && value != std::floor(value) ? "%.1f %s" : "%.0f %s", value, unit);
        return std::string(text);
    };
    if (bytes >= (std::uint64_t(1) << 30))
        return shown(double(bytes) / double(1 << 30), "GB");
    if (bytes >= (std::uint64_t(1) << 20))
        return shown(double(bytes) / double(1 << 20), "MB");
    return shown(std::max(1.0, std::round(double(bytes) / 1024)), "KB");
}

namespace {

// Names are UTF-8: bit 11 of the general-purpose flags says so to every reader.
constexpr unsigned long kUtf8Names = 1ul << 11;
constexpr std::size_t kChunk = 64 * 1024;

zip_fileinfo entryInfo(const std::string& path)
{
    zip_fileinfo info {};
    auto modified = qk::files::modificationTime(path);
    if (!modified)
        return info;
    // The file system stamps files by the wall clock, the program lives by its own (a virtual one
    // under --date and in tests): a file keeps its age, counted back from the program's now, and
    // none is newer than the backup itself.
    double wallNow = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    double programNow = qk::now().time_since_epoch().count();
    double age = std::max(0.0, wallNow - *modified);
    std::time_t seconds = std::time_t(std::floor(programNow - age));
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return info;
    info.tmz_date.tm_sec = unsigned(local.tm_sec);
    info.tmz_date.tm_min = unsigned(local.tm_min);
    info.tmz_date.tm_hour = unsigned(local.tm_hour);
    info.tmz_date.tm_mday = unsigned(local.tm_mday);
    info.tmz_date.tm_mon = unsigned(local.tm_mon);
    info.tmz_date.tm_year = unsigned(local.tm_year + 1900);
    return info;
}

// The writer's temporary archive, renamed to the archive's name once it is complete.
std::string partialPath(const std::string& documents)
{
    return qk::files::join(documents, std::string(kArchiveName) + ".partial");
}

// Pictures and recordings: compressed formats gain nothing from deflate, and raw recordings
// little, while deflating them costs most of a backup's time.
bool storedAsIs(const std::string& name)
{
    static constexpr const char* kExtensions[]
        = { ".jpg", ".jpeg", ".png", ".gif", ".caf", ".m4a", ".aac", ".mp3", ".amr", ".wav", ".aif", ".aiff", ".zip" };
    auto dot = name.rfind('.');
    if (dot == std::string::npos || name.find('/', dot) != std::string::npos)
        return false;
    std::string extension = name.substr(dot);
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return std::ranges::any_of(kExtensions, [&](const char* known) { return extension == known; });
}

enum class Method { Deflate, Store };

bool openEntry(zipFile archive, const std::string& name, const zip_fileinfo& info, Method method)
{
    bool store = method == Method::Store;
    return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
               store ? 0 : Z_DEFLATED, store ? 0 : Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
               Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names, 1)
        == ZIP_OK;
}

enum class Added { Whole, Empty, LeftOut, TooBig, Failed };

// One subpath as one entry: a folder under its name with a trailing "/", a file with its bytes.
// A file that cannot be read still gets its entry (empty, or cut where the read failed), so the
// archive lists it. Anything else in Documents (a FIFO, a device, a socket) is no data of the
// user's and gets no entry: reading it could wait for ever or never end. Nor does a file larger
// than an entry may be, which would cost the rest of the backup.
Added addEntry(zipFile archive, const std::string& documents, const std::string& subpath, Method method)
{
    std::string path = qk::files::join(documents, subpath);
    zip_fileinfo info = entryInfo(path);
    if (qk::files::isDirectory(path))
        return openEntry(archive, subpath + "/", info, Method::Store) && zipCloseFileInZip(archive) == ZIP_OK
            ? Added::Whole
            : Added::Failed;
    // The entry is opened with the first piece, once the file has shown that it is one.
    bool opened = false, written = true;
    auto open = [&] {
        opened = openEntry(archive, subpath, info, method);
        return opened;
    };
    auto read = qk::files::readPieces(path, qk::files::kReadLimit, [&](std::string_view piece) {
        written = (opened || open()) && zipWriteInFileInZip(archive, piece.data(), unsigned(piece.size())) == ZIP_OK;
        return written;
    });
    if (!read && read.error().code == ENODEV && !opened)
        return Added::LeftOut;
    if (!read && read.error().code == EFBIG && !opened)
        return Added::TooBig;
    if (!written || (!opened && !open())) {
        if (opened)
            zipCloseFileInZip(archive);
        return Added::Failed;
    }
    if (zipCloseFileInZip(archive) != ZIP_OK)
        return Added::Failed;
    return read ? Added::Whole : Added::Empty;
}

// The user database's name in Documents: a backup without it is no backup.
std::string userDatabaseName()
{
    return std::filesystem::path(QKGlobal::UserDatabasePath()).filename().string();
}

// The user database is too large for the archive: said before a byte is written.
bool databaseTooBig(const std::string& documents)
{
    struct stat status { };
    std::string path = qk::files::join(documents, userDatabaseName());
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)
        && std::uint64_t(status.st_size) > qk::files::kReadLimit;
}

// The archive's file functions, counting how long the file has grown: what an entry packs to is
// known only once it is written.
struct CountedFile {
    zlib_filefunc64_def inner {};
    std::uint64_t end = 0;

    static CountedFile& of(voidpf opaque) { return *static_cast<CountedFile*>(opaque); }
    static voidpf ZCALLBACK open(voidpf self, const void* name, int mode)
    {
        auto& file = of(self);
        return file.inner.zopen64_file(file.inner.opaque, name, mode);
    }
    static uLong ZCALLBACK read(voidpf self, voidpf stream, void* bytes, uLong size)
    {
        auto& file = of(self);
        return file.inner.zread_file(file.inner.opaque, stream, bytes, size);
    }
    static uLong ZCALLBACK write(voidpf self, voidpf stream, const void* bytes, uLong size)
    {
        auto& file = of(self);
        uLong written = file.inner.zwrite_file(file.inner.opaque, stream, bytes, size);
        file.end = std::max<std::uint64_t>(file.end, file.inner.ztell64_file(file.inner.opaque, stream));
        return written;
    }
    static ZPOS64_T ZCALLBACK tell(voidpf self, voidpf stream)
    {
        auto& file = of(self);
        return file.inner.ztell64_file(file.inner.opaque, stream);
    }
    static long ZCALLBACK seek(voidpf self, voidpf stream, ZPOS64_T offset, int origin)
    {
        auto& file = of(self);
        return file.inner.zseek64_file(file.inner.opaque, stream, offset, origin);
    }
    static int ZCALLBACK close(voidpf self, voidpf stream)
    {
        auto& file = of(self);
        return file.inner.zclose_file(file.inner.opaque, stream);
    }
    static int ZCALLBACK error(voidpf self, voidpf stream)
    {
        auto& file = of(self);
        return file.inner.zerror_file(file.inner.opaque, stream);
    }

    zlib_filefunc64_def functions()
    {
        fill_fopen64_filefunc(&inner);
        return { &open, &read, &write, &tell, &seek, &close, &error, this };
    }
};

// What an entry takes beyond its bytes, at most: its local header and its record in the
// directory, each with its name and a zip64 field; and the records that end the archive.
constexpr std::uint64_t kEntryRoom = 200;
constexpr std::uint64_t kEndRoom = 128;
// Slack on what a count of deflated bytes says, against the ratio rule and the archive's size.
constexpr std::uint64_t kPackingMargin = 4096;

// What of the restore's limits the archive has used so far.
struct Budget {
    const Limits& limits;
    const CountedFile& file;
    std::size_t entries = 0;
    std::uint64_t unpacked = 0;
    std::uint64_t directory = 0; // the records the directory will hold for the entries written

    // The bytes an entry named `name` may pack to; none when not even its headers fit, or it would
    // pass the count of entries or of unpacked bytes.
    std::optional<std::uint64_t> room(const std::string& name, std::uint64_t size) const
    {
        if (entries + 1 > limits.maxEntries || size > limits.maxBytes - std::min(unpacked, limits.maxBytes))
            return std::nullopt;
        std::uint64_t taken = file.end + directory + kEndRoom + kEntryRoom + 2 * name.size();
        if (taken > limits.maxArchive)
            return std::nullopt;
        return limits.maxArchive - taken;
    }
    void add(const std::string& name, std::uint64_t size)
    {
        ++entries;
        unpacked += size;
        directory += kEntryRoom / 2 + name.size();
    }
};

// The bytes deflate packs the file at `path` into, as the writer deflates it, counted until they
// pass `stop`; none when the file cannot be read (its entry says so).
std::optional<std::uint64_t> packedSize(const std::string& path, std::uint64_t stop)
{
    z_stream stream {};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::uint64_t packed = 0;
    std::unique_ptr<Bytef[]> out(new Bytef[kChunk]);
    auto pack = [&](std::string_view piece, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
        stream.avail_in = uInt(piece.size());
        int step = Z_OK;
        do {
            stream.next_out = out.get();
            stream.avail_out = uInt(kChunk);
            step = deflate(&stream, flush);
            packed += kChunk - stream.avail_out;
        } while (stream.avail_out == 0 && step == Z_OK && packed <= stop);
        return packed <= stop;
    };
    auto read = qk::files::readPieces(
        path, qk::files::kReadLimit, [&](std::string_view piece) { return pack(piece, Z_NO_FLUSH); });
    if (read)
        pack({}, Z_FINISH);
    deflateEnd(&stream);
    if (!read && read.error().code != ECANCELED)
        return std::nullopt;
    return packed;
}

enum class Fit { Deflate, Store, OverLimits };

// How the file `subpath` of `size` bytes goes into the archive so that the restore takes it, if
// it can: deflated, or stored when deflate would pack it tighter than the ratio rule allows.
Fit fit(const std::string& path, const std::string& subpath, std::uint64_t size, const Budget& budget)
{
    auto room = budget.room(subpath, size);
    if (!room)
        return Fit::OverLimits;
    if (storedAsIs(subpath))
        return size <= *room ? Fit::Store : Fit::OverLimits;
    std::uint64_t bound = compressBound(uLong(size));
    bool ruled = size > budget.limits.ratioFrom;
    if (!ruled && bound <= *room)
        return Fit::Deflate;
    // Only what deflate makes of it tells: counted as far as the rule or the room needs.
    std::uint64_t floor = size / budget.limits.maxRatio + kPackingMargin;
    auto packed = packedSize(path, bound <= *room ? floor : *room);
    if (!packed)
        return Fit::Deflate;
    if (ruled && *packed <= floor)
        return size <= *room ? Fit::Store : Fit::OverLimits;
    return bound <= *room || *packed + kPackingMargin <= *room ? Fit::Deflate : Fit::OverLimits;
}

// The order the subpaths go in: the user database first, then folders and the book's other files
// beside it (settings, categories), then the rest, smaller files first, so that what does not fit
// is what holds the least of the user's data.
std::vector<std::string> byPriority(const std::string& documents, std::vector<std::string> subpaths)
{
    std::string database = userDatabaseName();
    auto rank = [&](const std::string& subpath) -> std::pair<int, std::uint64_t> {
        std::string path = qk::files::join(documents, subpath);
        if (subpath == database)
            return { 0, 0 };
        if (qk::files::isDirectory(path) || (subpath.find('/') == std::string::npos && !storedAsIs(subpath)))
            return { 1, 0 };
        return { 2, qk::files::size(path).value_or(0) };
    };
    std::vector<std::pair<std::pair<int, std::uint64_t>, std::string>> ranked;
    for (auto& subpath : subpaths)
        ranked.emplace_back(rank(subpath), std::move(subpath));
    std::ranges::stable_sort(ranked, {}, [](const auto& entry) { return entry.first; });
    std::vector<std::string> ordered;
    for (auto& entry : ranked)
        ordered.push_back(std::move(entry.second));
    return ordered;
}

qk::Status checkDeclared(unzFile zip, const std::string& archive, const Limits& limits);

// Whether the restore takes the archive written at `path`, by what its directory declares.
qk::Status restoreTakes(const std::string& path, const Limits& limits)
{
    auto size = qk::files::size(path);
    if (!size || *size > limits.maxArchive)
        return qk::Error { "the archive is larger than the restore takes" };
    unzFile zip = unzOpen64(path.c_str());
    if (!zip)
        return qk::Error { "the archive cannot be read back" };
    auto checked = checkDeclared(zip, path, limits);
    unzClose(zip);
    return checked;
}

Result write(const std::string& documents, std::atomic<float>* process, const Limits& limits)
{
    Result result;
    result.limits = limits;
    result.archive = qk::files::join(documents, kArchiveName);
    qk::files::remove(result.archive);
    removeLeftovers(documents);
    auto tooBig = [&](std::uint64_t limit) {
        qk::NSLog("backup: " + userDatabaseName() + " passes what an archive may hold");
        result.outcome = Outcome::DatabaseTooBig;
        result.limit = limit;
        if (process)
            *process = 1;
        return result;
    };
    if (databaseTooBig(documents))
        return tooBig(qk::files::kReadLimit);
    // Files the worker pool still has to write (the settings) go in as the program last saved them.
    qk::FileWrites::settleAll();
    std::vector<std::string> subpaths = qk::files::listDeep(documents);
    if (process && subpaths.size() < 2) {
        *process = 1;
        result.outcome = Outcome::TooFewFiles;
        return result;
    }
    std::erase(subpaths, ".DS_Store");
    subpaths = byPriority(documents, std::move(subpaths));
    std::string partial = partialPath(documents);
    CountedFile counted;
    zlib_filefunc64_def functions = counted.functions();
    zipFile archive = zipOpen2_64(partial.c_str(), APPEND_STATUS_CREATE, nullptr, &functions);
    if (!archive) {
        qk::NSLog("CreateZipFile Failed");
        return result;
    }
    Budget budget { limits, counted };
    bool failed = false;
    for (std::size_t index = 0; index < subpaths.size() && !failed; ++index) {
        const std::string& subpath = subpaths[index];
        std::string path = qk::files::join(documents, subpath);
        bool folder = qk::files::isDirectory(path);
        std::uint64_t size = folder ? 0 : qk::files::size(path).value_or(0);
        // A file larger than an entry may be is left out by addEntry, and named for that.
        Fit fits = Fit::Deflate;
        if (folder)
            fits = budget.room(subpath + "/", 0) ? Fit::Store : Fit::OverLimits;
        else if (size <= qk::files::kReadLimit)
            fits = fit(path, subpath, size, budget);
        if (fits == Fit::OverLimits) {
            if (subpath == userDatabaseName()) {
                zipClose(archive, nullptr);
                qk::files::remove(partial);
                return tooBig(size > limits.maxBytes ? limits.maxBytes : limits.maxArchive);
            }
            qk::NSLog("backup: left out " + subpath + ", which would take the archive past what a restore takes");
            result.overLimits.push_back(subpath);
        } else {
            Added added = addEntry(archive, documents, subpath, fits == Fit::Store ? Method::Store : Method::Deflate);
            if (added == Added::Whole || added == Added::Empty)
                budget.add(folder ? subpath + "/" : subpath, size);
            switch (added) {
            case Added::Whole:
                break;
            case Added::Empty:
                qk::NSLog("backup: cannot read " + subpath);
                result.unreadable.push_back(subpath);
                break;
            case Added::LeftOut:
                qk::NSLog("backup: left out " + subpath + ", which is not a file");
                result.leftOut.push_back(subpath);
                break;
            case Added::TooBig:
                qk::NSLog("backup: left out " + subpath + ", which is larger than an entry may be");
                if (subpath == userDatabaseName()) {
                    // It grew past the limit since it was looked at.
                    result.outcome = Outcome::DatabaseTooBig;
                    result.limit = qk::files::kReadLimit;
                    failed = true;
                } else {
                    result.tooBig.push_back(subpath);
                }
                break;
            case Added::Failed:
                failed = true;
                break;
            }
        }
        if (process)
            *process = float(index + 1) / float(subpaths.size() + 1);
    }
    bool closed = zipClose(archive, nullptr) == ZIP_OK;
    // A file that grew while it was read could still take the archive past what the restore takes.
    qk::Status taken = closed && !failed ? restoreTakes(partial, limits) : qk::Status(qk::Error { "not written" });
    if (!taken || !qk::files::move(partial, result.archive)) {
        qk::NSLog("backup: cannot write " + result.archive + ": " + (taken ? "cannot rename" : taken.error().message));
        qk::files::remove(partial);
        if (result.outcome == Outcome::DatabaseTooBig && process)
            *process = 1;
        return result;
    }
    // Named by name, whatever order they went in.
    for (auto* names : { &result.unreadable, &result.leftOut, &result.tooBig, &result.overLimits })
        std::ranges::sort(*names);
    // The download page dates the archive by its file: the program's clock made it.
    qk::files::setModificationTime(result.archive, qk::now().time_since_epoch().count());
    if (process)
        *process = 1;
    result.outcome = result.unreadable.empty() ? Outcome::Written : Outcome::Incomplete;
    return result;
}

} // namespace

Result zipforMail(const std::string& documents, std::atomic<float>& process, const Limits& limits)
{
    return write(documents, &process, limits);
}

Result ZipFiles(const std::string& documents, const Limits& limits)
{
    return write(documents, nullptr, limits);
}

void removeLeftovers(const std::string& documents)
{
    qk::files::remove(partialPath(documents));
}

namespace {

// The names, the first few of a long list and how many there are.
std::string listed(const std::vector<std::string>& names)
{
    constexpr std::size_t kShown = 10;
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kShown; ++i)
        list += (list.empty() ? "" : "、") + names[i];
    if (names.size() > kShown)
        list += " 等 " + std::to_string(names.size()) + " 项";
    return list;
}

} // namespace

std::string failureMessage(const Result& result)
{
    switch (result.outcome) {
    case Outcome::Written:
        return {};
    case Outcome::Incomplete: {
        std::string note = leftOutNote(result);
        return "备份不完整，以下文件无法读取：" + listed(result.unreadable) + (note.empty() ? "" : "\n" + note);
    }
    case Outcome::TooFewFiles:
        return "没有可以备份的数据。";
    case Outcome::DatabaseTooBig:
        return "记事数据库 " + userDatabaseName() + " 太大（超过 " + sizeText(result.limit) + "），无法备份。";
    case Outcome::CannotCreate:
        break;
    }
    return "无法创建备份文件。";
}

std::string leftOutNote(const Result& result)
{
    std::string note;
    if (!result.leftOut.empty())
        note = "以下不是文件或文件夹，没有备份：" + listed(result.leftOut);
    if (!result.tooBig.empty())
        note += (note.empty() ? "" : "\n")
            + ("以下文件太大（超过 " + sizeText(qk::files::kReadLimit) + "），没有备份：") + listed(result.tooBig);
    if (!result.overLimits.empty()) {
        const Limits& limits = result.limits;
        note += (note.empty() ? "" : "\n")
            + ("备份文件最大 " + sizeText(limits.maxArchive) + "、解压后最大 " + sizeText(limits.maxBytes) + "、最多 "
                + std::to_string(limits.maxEntries) + " 项，超过了就无法还原，以下没有备份：")
            + listed(result.overLimits);
    }
    return note;
}

namespace {

// The entry's name as a relative path inside the folder, with "/" at the end for a folder; none
// for a name that would land anywhere else.
std::optional<std::string> safeEntryName(std::string name)
{
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos)
        return std::nullopt;
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        return std::nullopt;
    std::string_view rest = name;
    if (rest.back() == '/')
        rest.remove_suffix(1);
    std::size_t start = 0;
    while (start <= rest.size()) {
        std::size_t end = rest.find('/', start);
        if (end == std::string_view::npos)
            end = rest.size();
        std::string_view part = rest.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return std::nullopt;
        start = end + 1;
    }
    return name;
}

struct UnzipCloser {
    void operator()(void* archive) const { unzClose(archive); }
};

// The archive is refused: `why` goes to the log, `told` to the user.
qk::Error refused(const std::string& archive, const std::string& why, std::string told)
{
    qk::NSLog("restore: refused " + archive + ": " + why);
    return qk::Error { std::move(told), kRefused };
}

qk::Error damaged(const std::string& archive, const std::string& why)
{
    return refused(archive, why, "上传的压缩包不完整或已损坏，请重新上传。");
}

qk::Error brokenEntry(const std::string& archive, const std::string& why, const std::string& name)
{
    return refused(archive, why, "压缩包中的 " + name + " 已损坏，请重新上传。");
}

qk::Error tooMany(const std::string& archive, const Limits& limits)
{
    return refused(archive, "more than " + std::to_string(limits.maxEntries) + " entries",
        "压缩包中的文件太多（超过 " + std::to_string(limits.maxEntries) + " 个），不是本程序的备份。");
}

qk::Error tooLarge(const std::string& archive, const Limits& limits)
{
    return refused(archive, "more than " + std::to_string(limits.maxBytes) + " unpacked bytes",
        "压缩包解压后太大（超过 " + sizeText(limits.maxBytes) + "），手机上放不下，不能还原。");
}

qk::Error cannotWrite(const std::string& archive, const std::string& why)
{
    return refused(archive, why, "手机上无法写入解压的文件（存储空间可能不足），不能还原。");
}

// What the archive's directory declares, before a byte is inflated: unpacking 2.5 GiB of zeros
// only to find them too many took eleven seconds of the restore page.
qk::Status checkDeclared(unzFile zip, const std::string& archive, const Limits& limits)
{
    unz_global_info64 global {};
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK)
        return damaged(archive, "a damaged directory");
    if (global.number_entry > limits.maxEntries)
        return tooMany(archive, limits);
    std::uint64_t declared = 0;
    std::size_t entries = 0;
    int step = unzGoToFirstFile(zip);
    for (; step == UNZ_OK; step = unzGoToNextFile(zip)) {
        if (++entries > limits.maxEntries)
            return tooMany(archive, limits);
        char raw[4096];
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(zip, &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename >= sizeof raw)
            return damaged(archive, "an unreadable entry");
        if (info.uncompressed_size > limits.maxBytes - std::min(declared, limits.maxBytes))
            return tooLarge(archive, limits);
        declared += info.uncompressed_size;
        if (info.uncompressed_size > limits.ratioFrom
            && info.uncompressed_size / std::max<std::uint64_t>(info.compressed_size, 1) >= limits.maxRatio) {
            std::string name(raw, info.size_filename);
            return refused(archive,
                "an entry declares " + std::to_string(info.uncompressed_size) + " bytes packed into "
                    + std::to_string(info.compressed_size),
                "压缩包中的 " + name + " 解压后太大：有 " + sizeText(info.uncompressed_size) + "，压缩后却只有 "
                    + sizeText(info.compressed_size)
                    + "。压得这样紧的文件可能是恶意构造的，为保护手机上的数据，不能还原。");
        }
    }
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return damaged(archive, "a damaged directory");
    return qk::Done {};
}

// Unpacks every entry under `into`, checking names, counts and sizes as it goes.
qk::Result<std::vector<std::string>> unpack(const std::string& archive, const std::string& into, const Limits& limits)
{
    std::unique_ptr<void, UnzipCloser> zip(unzOpen64(archive.c_str()));
    if (!zip) {
        // A zip cut off on its way (its directory is at the end) still begins as one.
        std::string head(4, '\0');
        if (std::FILE* in = std::fopen(archive.c_str(), "rb")) {
            head.resize(std::fread(head.data(), 1, head.size(), in));
            std::fclose(in);
        }
        if (head == std::string("PK\x03\x04", 4))
            return damaged(archive, "a zip archive without its directory");
        return refused(archive, "not a zip archive", "上传的文件不是 zip 压缩包，不是本程序的备份。");
    }
    if (auto size = qk::files::size(archive); size && *size > limits.maxArchive)
        return refused(archive, std::to_string(*size) + " bytes",
            "备份文件太大（超过 " + sizeText(limits.maxArchive) + "），不是本程序做的备份，不能还原。");
    if (auto declared = checkDeclared(zip.get(), archive, limits); !declared)
        return declared.error();
    std::vector<std::string> names;
    std::uint64_t unpacked = 0;
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    int step = unzGoToFirstFile(zip.get());
    for (; step == UNZ_OK; step = unzGoToNextFile(zip.get())) {
        if (names.size() >= limits.maxEntries)
            return tooMany(archive, limits);
        char raw[4096];
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(zip.get(), &info, raw, sizeof raw, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename >= sizeof raw)
            return damaged(archive, "an unreadable entry");
        auto name = safeEntryName(std::string(raw, info.size_filename));
        if (!name)
            return refused(archive, "the entry name " + std::string(raw, info.size_filename),
                "压缩包中的文件名“" + std::string(raw, info.size_filename)
                    + "”指向备份以外的地方，这不是本程序的备份。");
        std::string path = qk::files::join(into, *name);
        if (name->back() == '/') {
            if (!qk::files::isDirectory(path) && !qk::files::createDirectories(path))
                return cannotWrite(archive, "cannot create " + *name);
            names.push_back(*name);
            continue;
        }
        qk::files::createDirectories(std::filesystem::path(path).parent_path().string());
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK)
            return brokenEntry(archive, "cannot open " + *name, *name);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) {
            unzCloseCurrentFile(zip.get());
            return cannotWrite(archive, "cannot write " + *name);
        }
        int got = 0;
        bool read = true, written = true;
        while ((got = unzReadCurrentFile(zip.get(), buffer.get(), unsigned(kChunk))) > 0) {
            unpacked += std::uint64_t(got);
            if (unpacked > limits.maxBytes) {
                read = false;
                break;
            }
            if (std::fwrite(buffer.get(), 1, std::size_t(got), out) != std::size_t(got)) {
                written = false;
                break;
            }
        }
        bool closed = std::fclose(out) == 0;
        // A CRC mismatch is reported when the entry is closed after reading it whole.
        int check = unzCloseCurrentFile(zip.get());
        if (unpacked > limits.maxBytes)
            return tooLarge(archive, limits);
        if (!written || !closed)
            return cannotWrite(archive, "cannot write " + *name);
        if (!read || got < 0 || check != UNZ_OK)
            return brokenEntry(archive, "the entry " + *name + " is damaged", *name);
        names.push_back(*name);
    }
    if (step != UNZ_END_OF_LIST_OF_FILE)
        return damaged(archive, "a damaged directory");
    return names;
}

} // namespace

qk::Result<std::vector<std::string>> extract(
    const std::string& archive, const std::string& folder, const Limits& limits)
{
    if (!qk::files::isDirectory(folder))
        return qk::Error { "no folder " + folder };
    // Everything lands in a folder of its own inside the target first, so a refused archive
    // leaves nothing behind.
    std::string staging = qk::files::join(folder, ".restore-XXXXXX");
    if (!::mkdtemp(staging.data()))
        return qk::Error { "cannot unpack into " + folder };
    auto unpacked = unpack(archive, staging, limits);
    if (!unpacked) {
        qk::files::remove(staging);
        return unpacked;
    }
    // Top-level entries move into place, replacing what was there.
    for (const auto& top : qk::files::list(staging)) {
        std::string target = qk::files::join(folder, top);
        std::string source = qk::files::join(staging, top);
        if (qk::files::isDirectory(source) && qk::files::isDirectory(target)) {
            for (const auto& inner : qk::files::listDeep(source)) {
                std::string from = qk::files::join(source, inner), to = qk::files::join(target, inner);
                if (qk::files::isDirectory(from)) {
                    qk::files::createDirectories(to);
                } else {
                    qk::files::remove(to);
                    qk::files::move(from, to);
                }
            }
            continue;
        }
        qk::files::remove(target);
        if (!qk::files::move(source, target)) {
            qk::files::remove(staging);
            return qk::Error { "cannot put " + top + " in place" };
        }
    }
    qk::files::remove(staging);
    return unpacked;
}

} // namespace BackupArchive
