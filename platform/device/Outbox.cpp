#include "platform/device/Outbox.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <fstream>

namespace qk::Outbox {

namespace {

constexpr const char* kOpenedURLs = "opened-urls.txt";

bool ensureFolder()
{
    if (files::isDirectory(folder()) || files::createDirectories(folder()))
        return true;
    logWarning("outbox: cannot create " + folder());
    return false;
}

// The first <stem>-<n> with n from 1 whose file <stem>-<n>.txt is not there yet.
std::string nextNumbered(const std::string& stem)
{
    int number = 1;
    while (files::exists(files::join(folder(), stem + "-" + std::to_string(number) + ".txt")))
        ++number;
    return files::join(folder(), stem + "-" + std::to_string(number));
}

} // namespace

std::string folder()
{
    return files::join(Sandbox::device(), "Outbox");
}

bool openURL(const std::string& url)
{
    if (!ensureFolder())
        return false;
    std::ofstream out(files::join(folder(), kOpenedURLs), std::ios::app | std::ios::binary);
    out << url << '\n';
    out.flush();
    if (!out) {
        logWarning("outbox: cannot record " + url);
        return false;
    }
    NSLog("outbox: opened " + url);
    return true;
}

std::vector<std::string> openedURLs()
{
    std::vector<std::string> urls;
    std::ifstream in(files::join(folder(), kOpenedURLs), std::ios::binary);
    for (std::string line; std::getline(in, line);)
        urls.push_back(line);
    return urls;
}

bool share(std::string_view text, std::string_view pictureBytes)
{
    if (!ensureFolder())
        return false;
    std::string stem = nextNumbered("share");
    // The picture goes first so that a share whose text is there is complete.
    if (!pictureBytes.empty() && !files::writeAtomically(stem + ".png", pictureBytes)) {
        logWarning("outbox: cannot write " + stem + ".png");
        return false;
    }
    if (!files::writeAtomically(stem + ".txt", text)) {
        logWarning("outbox: cannot write " + stem + ".txt");
        return false;
    }
    NSLog("outbox: shared " + stem + ".txt");
    return true;
}

void share(std::string_view text, std::string_view pictureBytes, std::function<void(bool written)> completion)
{
    bool written = share(text, pictureBytes);
    if (completion)
        dispatchMain({}, [completion = std::move(completion), written] { completion(written); });
}

bool canSendText()
{
    return !files::exists(files::join(Sandbox::device(), "no-messages"));
}

bool sendMessage(const std::vector<std::string>& recipients, std::string_view body)
{
    if (!ensureFolder())
        return false;
    std::string text = "To: ";
    for (size_t i = 0; i < recipients.size(); ++i)
        text += (i ? ", " : "") + recipients[i];
    text += "\n\n";
    text += body;
    std::string path = nextNumbered("message") + ".txt";
    if (!files::writeAtomically(path, text)) {
        NSLog("outbox: cannot write " + path);
        return false;
    }
    NSLog("outbox: sent " + path);
    return true;
}

bool canSendMail()
{
    return !files::exists(files::join(Sandbox::device(), "no-mail"));
}

namespace {

// A name that stays one file inside the outbox: no folders, no leading dots, nothing a shell or
// a file system would read as anything but a name.
std::string safeFileName(std::string_view name)
{
    if (auto slash = name.find_last_of("/\\"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    std::string safe;
    for (unsigned char c : name)
        safe += c < 0x20 || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>' || c == '|' ? '_'
                                                                                                             : char(c);
    while (!safe.empty() && safe.front() == '.')
        safe.erase(safe.begin());
    return safe.empty() ? "attachment" : safe;
}

} // namespace

std::optional<std::string> sendMail(const std::vector<std::string>& recipients, std::string_view subject,
    std::string_view body, const std::optional<MailAttachment>& attachment)
{
    if (!ensureFolder())
        return std::nullopt;
    std::string stem = nextNumbered("mail");
    std::string text = "To: ";
    for (size_t i = 0; i < recipients.size(); ++i)
        text += (i ? ", " : "") + recipients[i];
    text += "\nSubject: ";
    text += subject;
    text += "\n";
    if (attachment) {
        std::string name = safeFileName(attachment->fileName);
        std::string path = stem + "-" + name;
        if (!files::writeAtomically(path, attachment->bytes)) {
            NSLog("outbox: cannot write " + path);
            return std::nullopt;
        }
        text += "Attachment: " + name + " (" + attachment->mimeType + ")\n";
    }
    text += "\n";
    text += body;
    std::string path = stem + ".txt";
    if (!files::writeAtomically(path, text)) {
        NSLog("outbox: cannot write " + path);
        return std::nullopt;
    }
    NSLog("outbox: sent " + path);
    return path;
}

std::vector<std::string> mailAttachments()
{
    std::vector<std::string> found;
    for (const auto& name : files::list(folder())) {
        if (hasPrefix(name, "mail-") && !hasSuffix(name, ".txt"))
            found.push_back(files::join(folder(), name));
    }
    return found;
}

} // namespace qk::Outbox
