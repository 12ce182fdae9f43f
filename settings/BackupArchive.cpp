#include "settings/BackupArchive.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"

#include <zip.h>

#include <array>
#include <ctime>
#include <fstream>
#include <memory>

namespace BackupArchive {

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
    std::time_t seconds = std::time_t(*modified);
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

bool openEntry(zipFile archive, const std::string& name, const zip_fileinfo& info)
{
    return zipOpenNewFileInZip4_64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
               Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0, kUtf8Names, 1)
        == ZIP_OK;
}

enum class Added { Whole, Empty, Failed };

// One subpath as one entry: a folder under its name with a trailing "/", a file with its bytes.
// A file that cannot be read still gets its (empty) entry, so the archive lists it.
Added addEntry(zipFile archive, const std::string& documents, const std::string& subpath)
{
    std::string path = qk::files::join(documents, subpath);
    zip_fileinfo info = entryInfo(path);
    if (qk::files::isDirectory(path))
        return openEntry(archive, subpath + "/", info) && zipCloseFileInZip(archive) == ZIP_OK ? Added::Whole
                                                                                               : Added::Failed;
    std::ifstream in(path, std::ios::binary);
    if (!openEntry(archive, subpath, info))
        return Added::Failed;
    bool whole = bool(in);
    std::unique_ptr<char[]> buffer(new char[kChunk]);
    while (in) {
        in.read(buffer.get(), std::streamsize(kChunk));
        auto got = in.gcount();
        if (got > 0 && zipWriteInFileInZip(archive, buffer.get(), unsigned(got)) != ZIP_OK) {
            zipCloseFileInZip(archive);
            return Added::Failed;
        }
    }
    if (in.bad())
        whole = false;
    if (zipCloseFileInZip(archive) != ZIP_OK)
        return Added::Failed;
    return whole ? Added::Whole : Added::Empty;
}

Result write(const std::string& documents, float* process)
{
    Result result;
    result.archive = qk::files::join(documents, kArchiveName);
    qk::files::remove(result.archive);
    std::vector<std::string> subpaths = qk::files::listDeep(documents);
    if (process && subpaths.size() < 2) {
        *process = 1;
        result.outcome = Outcome::TooFewFiles;
        return result;
    }
    zipFile archive = zipOpen64(result.archive.c_str(), APPEND_STATUS_CREATE);
    if (!archive) {
        qk::NSLog("CreateZipFile Failed");
        return result;
    }
    bool failed = false;
    for (std::size_t index = 0; index < subpaths.size() && !failed; ++index) {
        const std::string& subpath = subpaths[index];
        if (subpath != ".DS_Store") {
            switch (addEntry(archive, documents, subpath)) {
            case Added::Whole:
                break;
            case Added::Empty:
                qk::NSLog("backup: cannot read " + subpath);
                result.unreadable.push_back(subpath);
                break;
            case Added::Failed:
                failed = true;
                break;
            }
        }
        if (process)
            *process = float(index + 1) / float(subpaths.size() + 1);
    }
    if (zipClose(archive, nullptr) != ZIP_OK || failed) {
        qk::NSLog("backup: cannot write " + result.archive);
        qk::files::remove(result.archive);
        return result;
    }
    if (process)
        *process = 1;
    result.outcome = result.unreadable.empty() ? Outcome::Written : Outcome::Incomplete;
    return result;
}

} // namespace

Result zipforMail(const std::string& documents, float& process)
{
    return write(documents, &process);
}

Result ZipFiles(const std::string& documents)
{
    return write(documents, nullptr);
}

std::string failureMessage(const Result& result)
{
    switch (result.outcome) {
    case Outcome::Written:
        return {};
    case Outcome::Incomplete: {
        std::string names;
        for (const auto& name : result.unreadable)
            names += (names.empty() ? "" : "、") + name;
        return "备份不完整，以下文件无法读取：" + names;
    }
    case Outcome::TooFewFiles:
        return "没有可以备份的数据。";
    case Outcome::CannotCreate:
        break;
    }
    return "无法创建备份文件。";
}

} // namespace BackupArchive
