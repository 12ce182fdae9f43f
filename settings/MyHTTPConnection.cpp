#include "settings/MyHTTPConnection.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "settings/BackupArchive.h"
#include "settings/BackupPages.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <sys/statvfs.h>

namespace {

// Free bytes on the file system of `folder`; none when it cannot be asked.
std::optional<std::uint64_t> freeSpace(const std::string& folder)
{
    struct statvfs info { };
    if (::statvfs(folder.c_str(), &info) != 0)
        return std::nullopt;
    return std::uint64_t(info.f_bavail) * info.f_frsize;
}

std::atomic<std::uint64_t> largestArchive { 0 };

std::uint64_t archiveLimit()
{
    std::uint64_t set = largestArchive.load();
    return set != 0 ? set : BackupArchive::Limits {}.maxArchive;
}

std::uint64_t uploadLimit()
{
    return archiveLimit() + BackupArchive::kFormRoom;
}

std::string tooLargeText()
{
    return "上传的文件太大（超过 " + BackupArchive::sizeText(archiveLimit()) + "），不是本程序做的备份，不能还原。";
}

constexpr const char* kNoRoomText = "手机存储空间不足，放不下上传的文件，不能还原。";

// What the phone's page is told of an upload it does not get.
void tellThePhone(const std::string& name, const std::string& reason)
{
    qk::Plist info = qk::Plist::dictionary();
    info.set("name", qk::Plist(name));
    info.set("reason", qk::Plist(reason));
    qk::NotificationCenter::defaultCenter().post(MyHTTPConnection::kUploadRefused, nullptr, info);
}

} // namespace

void MyHTTPConnection::setLargestArchive(std::uint64_t bytes)
{
    largestArchive = bytes;
}

MyHTTPConnection::MyHTTPConnection(BackupConnectionSetup setup)
    : m_setup(std::move(setup))
{
}

MyHTTPConnection::~MyHTTPConnection()
{
    resetUpload();
}

bool MyHTTPConnection::supportsMethod(const std::string& method, const std::string& path)
{
    return method == "POST" || qk::HTTPConnection::supportsMethod(method, path);
}

void MyHTTPConnection::resetUpload()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    // An upload not handed on (cut off half-way, refused, or failed) goes at once with its folder.
    if (!m_stagedPath.empty())
        qk::files::remove(std::filesystem::path(m_stagedPath).parent_path().string());
    dataStartIndex = 0;
    multipartData.clear();
    postHeaderOK = false;
    m_fileName.clear();
    m_stagedPath.clear();
    m_headerFailed = false;
    m_refusalStatus = 0;
    m_refusal.clear();
    m_received = 0;
    m_room = 0;
    m_cutOff = false;
}

void MyHTTPConnection::refuse(unsigned status, std::string reason)
{
    qk::NSLog("upload not taken: " + reason);
    // The upload that lost to another is not news: the other's restore answers on the phone.
    if (status != 409)
        tellThePhone(m_fileName, reason);
    m_refusalStatus = status;
    m_refusal = std::move(reason);
}

bool MyHTTPConnection::prepareForBodyWithSize(std::uint64_t size)
{
    resetUpload();
    qk::files::createDirectories(m_setup.stagingFolder);
    // The browser gets a bare 413 before a byte is read: the phone says why.
    const std::uint64_t limit = uploadLimit();
    if (size > limit) {
        qk::NSLog("upload refused: " + std::to_string(size) + " bytes are more than a restore takes");
        tellThePhone({}, tooLargeText());
        return false;
    }
    auto available = freeSpace(m_setup.stagingFolder);
    if (!available || *available < size) {
        qk::NSLog("upload refused: " + std::to_string(size) + " bytes do not fit");
        tellThePhone({}, kNoRoomText);
        return false;
    }
    // The announced length only says what the browser means to send: what comes is counted.
    m_room = std::min(limit, *available);
    return true;
}

void MyHTTPConnection::cutOff()
{
    bool tooLarge = m_received > uploadLimit();
    qk::NSLog("upload cut off after " + std::to_string(m_received)
        + " bytes: " + (tooLarge ? "more than a restore takes" : "more than the phone has room for"));
    m_cutOff = true;
    // Refused whole, as before its first byte: the phone says why (the browser, still sending, sees
    // its connection closed), and what was staged of it goes at once.
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    if (!m_stagedPath.empty())
        qk::files::remove(std::filesystem::path(m_stagedPath).parent_path().string());
    m_stagedPath.clear();
    // An upload refused already (its name, say) has had its word on the phone.
    if (m_refusalStatus == 0)
        refuse(413, tooLarge ? tooLargeText() : kNoRoomText);
    m_fileName.clear();
}

bool MyHTTPConnection::processBodyData(std::string_view piece)
{
    if (m_cutOff)
        return false;
    m_received += piece.size();
    if (m_received > m_room) {
        cutOff();
        return false;
    }
    if (postHeaderOK) {
        if (m_file && std::fwrite(piece.data(), 1, piece.size(), m_file) != piece.size()) {
            qk::NSLog("upload: cannot write " + m_stagedPath);
            std::fclose(m_file);
            m_file = nullptr;
        }
        return true;
    }
    // The part header must end within the first piece; an upload whose header does not is dropped.
    if (m_headerFailed)
        return true;
    m_headerFailed = true;
    std::size_t i = std::size_t(dataStartIndex);
    while (piece.size() >= 2 && i < piece.size() - 2) {
        if (piece[i] != '\r' || piece[i + 1] != '\n') {
            ++i;
            continue;
        }
        std::string line(piece.substr(std::size_t(dataStartIndex), i - std::size_t(dataStartIndex)));
        dataStartIndex = int(i + 2);
        i += 2;
        if (!line.empty()) {
            multipartData.push_back(std::move(line));
            continue;
        }
        if (multipartData.empty())
            return true;
        // A text field sent before the file (a form whose fields come in another order) is no
        // file: the next part, after its boundary line, may be.
        if (multipartData.size() >= 2 && multipartData[1].find("filename=") == std::string::npos) {
            auto next = piece.find("\r\n" + multipartData[0], i);
            if (next == std::string_view::npos)
                return true;
            multipartData.clear();
            i = next + 2;
            dataStartIndex = int(i);
            continue;
        }
        m_headerFailed = false;
        postHeaderOK = true;
        startFile(piece.substr(i));
        return true;
    }
    return true;
}

void MyHTTPConnection::startFile(std::string_view firstBytes)
{
    if (multipartData.size() < 2)
        return;
    auto name = BackupPages::fileNameFromHeaderLine(multipartData[1]);
    if (!name || name->empty())
        return; // no file chosen: nothing is stored
    auto safe = BackupPages::safeComponent(*name);
    if (!safe) {
        refuse(400,
            name->size() > BackupPages::kMaxNameBytes ? "文件名太长，请改短后再上传。"
                                                      : "文件名不能用，请改名后再上传。");
        return;
    }
    // Each upload gets a folder of its own, so names never collide and nothing is replaced.
    std::string pattern = qk::files::join(m_setup.stagingFolder, "upload-XXXXXX");
    if (!::mkdtemp(pattern.data())) {
        qk::NSLog("upload: cannot create a folder in " + m_setup.stagingFolder);
        refuse(500, "手机无法保存上传的文件。");
        return;
    }
    m_fileName = *safe;
    m_stagedPath = qk::files::join(pattern, *safe);
    m_file = std::fopen(m_stagedPath.c_str(), "wb");
    if (!m_file) {
        qk::NSLog("upload: cannot create " + m_stagedPath);
        m_fileName.clear();
        refuse(500, "手机无法保存上传的文件。");
        return;
    }
    if (!firstBytes.empty() && std::fwrite(firstBytes.data(), 1, firstBytes.size(), m_file) != firstBytes.size()) {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

void MyHTTPConnection::finishUpload()
{
    bool written = m_file && std::fflush(m_file) == 0;
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
    if (m_fileName.empty())
        return;
    if (!written) {
        refuse(500, "手机无法保存上传的文件。");
        return;
    }
    if (!BackupPages::cutAtBoundary(m_stagedPath, multipartData[0])) {
        qk::NSLog("upload: cannot finish " + m_stagedPath);
        refuse(500, "手机无法保存上传的文件。");
        return;
    }
    if (m_setup.restoreTaken && m_setup.restoreTaken->exchange(true)) {
        refuse(409, "手机正在还原另一个上传的备份，这个文件未被采用。");
        return;
    }
    qk::Plist info = qk::Plist::dictionary();
    info.set("name", qk::Plist(m_fileName));
    info.set("path", qk::Plist(m_stagedPath));
    // From here on the page owns the staged file.
    m_stagedPath.clear();
    qk::NotificationCenter::defaultCenter().post("NewFileUploaded", nullptr, info);
}

std::optional<qk::HTTPServerResponse> MyHTTPConnection::httpResponseForMethod(
    const std::string& method, const std::string& path)
{
    qk::NSLog("httpResponseForURI: method:" + method + " path:" + path);
    if (requestContentLength() > 0) {
        std::size_t elements = multipartData.size() + (m_file ? 1 : 0);
        if (elements < 2 && m_refusalStatus == 0) {
            resetUpload();
            clearRequestContentLength();
            return std::nullopt;
        }
        if (!m_fileName.empty())
            finishUpload();
        for (std::size_t line = 1; line + 1 < multipartData.size(); ++line)
            qk::NSLog(multipartData[line]);
        unsigned status = m_refusalStatus;
        std::string reason = m_refusal;
        resetUpload();
        clearRequestContentLength();
        if (status != 0)
            return qk::HTTPServerResponse::data(status, BackupPages::uploadPage(reason));
    }
    return fileOrPage(path);
}

std::optional<qk::HTTPServerResponse> MyHTTPConnection::fileOrPage(const std::string& path)
{
    if (auto file = filePathForURI(path); file && qk::files::exists(*file) && !qk::files::isDirectory(*file)) {
        // Documents holds every memo and the passcode: only what the page offers leaves the device.
        if (!servesFile(*file))
            return std::nullopt;
        return qk::HTTPServerResponse::file(*file);
    }
    std::string folder = documentRoot();
    if (path != "/") {
        auto mapped = qk::DocumentRoot::mapFolder(documentRoot(), path);
        folder = mapped ? *mapped : std::string();
    }
    return qk::HTTPServerResponse::data(indexPage(folder));
}

std::string MyHTTPConnection::indexPage(const std::string&)
{
    return BackupPages::uploadPage();
}

bool MyHTTPConnectionDownLoad::prepareForBodyWithSize(std::uint64_t)
{
    resetUpload();
    return true;
}

std::optional<qk::HTTPServerResponse> MyHTTPConnectionDownLoad::httpResponseForMethod(
    const std::string& method, const std::string& path)
{
    std::string request = method + " " + path + "\n";
    for (const auto& [name, value] : requestHeaders())
        request += name + ": " + value + "\n";
    qk::NSLog(request);
    qk::NSLog("httpResponseForURI: method:" + method + " path:" + path);
    if (requestContentLength() > 0) {
        clearRequestContentLength();
        return std::nullopt;
    }
    return fileOrPage(path);
}

bool MyHTTPConnectionDownLoad::isTopFolder(const std::string& folder) const
{
    if (folder.empty())
        return false;
    std::error_code error, folderError;
    auto top = std::filesystem::weakly_canonical(documentRoot(), error);
    auto asked = std::filesystem::weakly_canonical(folder, folderError);
    // Compared with a trailing separator each, as a mapped "/./" keeps one.
    return !error && !folderError && (asked / "").lexically_normal() == (top / "").lexically_normal();
}

bool MyHTTPConnectionDownLoad::servesFile(const std::string& file) const
{
    // The backup's own archive only: a file of that name in a folder of Documents is the user's.
    std::filesystem::path path(file);
    return path.filename() == BackupArchive::kArchiveName && isTopFolder(path.parent_path().string());
}

std::string MyHTTPConnectionDownLoad::indexPage(const std::string& folder)
{
    // Another folder's page offers nothing: its archive would not be served.
    return BackupPages::downloadPage(isTopFolder(folder) ? folder : std::string(), m_setup.backupErrorText);
}
