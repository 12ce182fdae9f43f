#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// Stand-ins for the services a phone hands requests to (the URL opener of store pages and tel:
// links, the share sheet, text messages). Nothing leaves the machine: each request is recorded in
// the outbox folder of the sandbox's device folder and reported as done, so a user or a test can
// see what was asked.
namespace Outbox {

// Device/Outbox.
std::string folder();

// Appends the link as one line to Device/Outbox/opened-urls.txt. True once recorded.
bool openURL(const std::string& url);
// The links recorded so far, oldest first.
std::vector<std::string> openedURLs();

// Writes the shared text to share-<n>.txt and, when given, the picture's bytes to share-<n>.png,
// with n counting up from 1 over the shares already in the folder. True once written.
bool share(std::string_view text, std::string_view pictureBytes = {});
// The same, reporting once on the main loop's next pass, after the record is written (or
// failed to be).
void share(std::string_view text, std::string_view pictureBytes, std::function<void(bool written)> completion);

// Whether the phone can send text messages: yes, unless the device folder holds a file named
// "no-messages".
bool canSendText();
// Writes message-<n>.txt: a "To:" line with the recipients separated by ", ", a blank line and
// the body. True once written.
bool sendMessage(const std::vector<std::string>& recipients, std::string_view body);

// One file attached to a mail.
struct MailAttachment {
    std::string bytes;
    std::string mimeType;
    std::string fileName;
};

// Whether the phone has a mail account: yes, unless the device folder holds a file named
// "no-mail".
bool canSendMail();
// Writes mail-<n>.txt: "To:", "Subject:" and, with an attachment, "Attachment:" lines (the file's
// name and type), a blank line and the body; the attachment's bytes go first, to
// mail-<n>-<name> with the name reduced to one safe file name. The path of the .txt; none when
// nothing could be written.
std::optional<std::string> sendMail(const std::vector<std::string>& recipients, std::string_view subject,
    std::string_view body, const std::optional<MailAttachment>& attachment);
// The attachment files written so far, oldest first.
std::vector<std::string> mailAttachments();

} // namespace Outbox

} // namespace qk
