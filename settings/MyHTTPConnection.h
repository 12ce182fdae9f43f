#pragma once

#include "platform/net/HTTPServer.h"
#include "settings/BackupArchive.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// What the Wi-Fi page hands its connections: where uploads are staged (outside Documents, so an
// upload can never replace live data), the text the download page shows without an archive, and
// the visit's one restore: the first upload handed on takes it, and a later one is refused with a
// word to its browser rather than dropped behind its back. The page gives it back when it does not
// restore the upload it was handed.
struct BackupConnectionSetup {
    std::string stagingFolder;
    std::string backupErrorText;
    std::shared_ptr<std::atomic<bool>> restoreTaken;
};

// The restore's upload page: serves the form and takes uploads, nothing else (a file of Documents
// gets 404). It stages the file part of a posted form (the first part with a file name; text fields
// before it are passed over) under a unique folder of the staging folder, then posts
// "NewFileUploaded" with {"name", "path"}. An upload it does not take gets the form again with the
// reason and a status that says so (an upload larger than the restore takes, or than the phone has
// room for, a bare 413), and the phone is told too: "UploadRefused" with {"name", "reason"}. The
// bytes are counted as they come, whatever length the request announced (a body sent in chunks):
// an upload that passes either is cut off there, what was staged of it goes, and the phone is told.
class MyHTTPConnection : public qk::HTTPConnection {
public:
    // The most an upload may be: the largest archive the restore takes, in its form.
    static constexpr std::uint64_t kUploadLimit = BackupArchive::Limits {}.maxArchive + BackupArchive::kFormRoom;
    static constexpr const char* kUploadRefused = "UploadRefused";
    // The largest archive an upload may bring, the form's room aside; 0 (the default) is the
    // restore's own. Tests set a small one, so that an upload past it sends little.
    static void setLargestArchive(std::uint64_t bytes);

    explicit MyHTTPConnection(BackupConnectionSetup setup);
    ~MyHTTPConnection() override;

    bool supportsMethod(const std::string& method, const std::string& path) override;
    bool prepareForBodyWithSize(std::uint64_t size) override;
    bool processBodyData(std::string_view piece) override;
    std::optional<qk::HTTPServerResponse> httpResponseForMethod(
        const std::string& method, const std::string& path) override;

    // The upload state of the current request.
    int dataStartIndex = 0;
    std::vector<std::string> multipartData; // the part header's lines; the open file is kept beside
    bool postHeaderOK = false;
    long pageSize = 0;

protected:
    // The page for a folder path.
    virtual std::string indexPage(const std::string& folder);
    // Whether the page offers this existing file of Documents for download.
    virtual bool servesFile(const std::string& file) const { return false; }
    // The answer once any upload is dealt with: a file the page offers (none for any other file of
    // Documents), else the folder's page.
    std::optional<qk::HTTPServerResponse> fileOrPage(const std::string& path);
    void resetUpload();

    BackupConnectionSetup m_setup;

private:
    void startFile(std::string_view firstBytes);
    void finishUpload();
    // The upload is not taken: `status` and `reason` answer it, and the phone is told why.
    void refuse(unsigned status, std::string reason);
    // The body has passed what the restore takes or what the phone has room for: no more of it.
    void cutOff();

    std::FILE* m_file = nullptr;
    std::uint64_t m_received = 0; // body bytes so far
    std::uint64_t m_room = 0; // the most the body may be: the limit, or the free space when less
    bool m_cutOff = false;
    std::string m_fileName;
    std::string m_stagedPath;
    bool m_headerFailed = false;
    unsigned m_refusalStatus = 0;
    std::string m_refusal;
};

// The backup's download page: the archive's link and the archive it links, nothing else of
// Documents; a posted body is dropped and answered 404.
class MyHTTPConnectionDownLoad : public MyHTTPConnection {
public:
    using MyHTTPConnection::MyHTTPConnection;

    bool prepareForBodyWithSize(std::uint64_t size) override;
    bool processBodyData(std::string_view piece) override { return true; }
    std::optional<qk::HTTPServerResponse> httpResponseForMethod(
        const std::string& method, const std::string& path) override;

protected:
    std::string indexPage(const std::string& folder) override;
    bool servesFile(const std::string& file) const override;

private:
    // Whether `folder` (as the document root's mapping gives it) is the top of Documents.
    bool isTopFolder(const std::string& folder) const;
};
