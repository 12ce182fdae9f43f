#pragma once

#include "platform/device/Outbox.h"
#include "platform/graphics/Text.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {

class Label;
class MailComposeController;
class TextView;

enum class MailComposeResult { Cancelled, Saved, Sent, Failed };

class MailComposeDelegate {
public:
    virtual ~MailComposeDelegate() = default;
    virtual void didFinishWithResult(MailComposeController&, MailComposeResult) = 0;
    // The program is asked to end while the body holds what the user typed: true when the
    // delegate asks first (ViewController::askBeforeEnding), and ends with `end` once let go.
    virtual bool askBeforeEndingWithTypedMail(MailComposeController&, std::function<void()> /*end*/) { return false; }
};

// The system's sheet for a mail: recipients, subject, an editable plain-text body, at most one
// attachment, cancel and send. Sending writes the mail into the device's outbox (see
// Outbox::sendMail). It does not dismiss itself. Views: "mailComposer.cancel",
// "mailComposer.send", "mailComposer.recipients", "mailComposer.subject",
// "mailComposer.attachment", "mailComposer.body".
class MailComposeController : public ViewController {
public:
    static bool canSendMail();

    // Held weakly: a page that is gone hears nothing.
    std::shared_ptr<MailComposeDelegate> mailComposeDelegate() const { return m_delegate.lock(); }
    void setMailComposeDelegate(std::weak_ptr<MailComposeDelegate> delegate) { m_delegate = std::move(delegate); }

    const std::vector<std::string>& toRecipients() const { return m_recipients; }
    void setToRecipients(std::vector<std::string> recipients);
    // A mail leaves the program as text: the program's words of the subject and the body are
    // written in the script of the moment as they are set, and stay so (the body is then its
    // user's to edit).
    const std::string& subject() const { return m_subject; }
    void setSubject(const Text& subject);
    // The body as the user left it, after any editing.
    std::string messageBody() const;
    void setMessageBody(const Text& body);
    // A second call replaces the attachment.
    void addAttachmentData(std::string bytes, std::string mimeType, std::string fileName);
    const std::optional<Outbox::MailAttachment>& attachment() const { return m_attachment; }

    void send();
    void cancel();

    // Asks through the delegate while the body holds another text than the one set.
    bool askBeforeEnding(std::function<void()> end) override;

protected:
    void viewDidLoad() override;

private:
    void finish(MailComposeResult result);
    void showHeaders();

    std::weak_ptr<MailComposeDelegate> m_delegate;
    std::vector<std::string> m_recipients;
    std::string m_subject;
    std::string m_body;
    std::optional<Outbox::MailAttachment> m_attachment;
    std::shared_ptr<Label> m_recipientsLabel;
    std::shared_ptr<Label> m_subjectLabel;
    std::shared_ptr<Label> m_attachmentLabel;
    std::shared_ptr<TextView> m_bodyView;
    bool m_finished = false;
};

} // namespace qk
