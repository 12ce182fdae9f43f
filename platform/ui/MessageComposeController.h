#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {

class Label;
class MessageComposeController;
class TextView;

enum class MessageComposeResult { Cancelled, Sent, Failed };

class MessageComposeDelegate {
public:
    virtual ~MessageComposeDelegate() = default;
    virtual void didFinishWithResult(MessageComposeController&, MessageComposeResult) = 0;
};

// The system's sheet for a text message: recipients, an editable body, cancel and send. Sending
// writes the message into the device's outbox (see Outbox::sendMessage). It does not dismiss
// itself. Views: "messageComposer.cancel", "messageComposer.send", "messageComposer.recipients",
// "messageComposer.body".
class MessageComposeController : public ViewController {
public:
    static bool canSendText();

    MessageComposeDelegate* delegate() const { return m_delegate; }
    void setDelegate(MessageComposeDelegate* delegate) { m_delegate = delegate; }

    // Shown as the address book writes them.
    const std::vector<std::string>& recipients() const { return m_recipients; }
    void setRecipients(std::vector<std::string> recipients);
    // A message leaves the program as text: the program's words of the body are written in the
    // script of the moment as it is set, and stay so (the body is then its user's to edit).
    // The body as the user left it, after any editing.
    std::string body() const;
    void setBody(const Text& body);

    void send();
    void cancel();

protected:
    void viewDidLoad() override;

private:
    void finish(MessageComposeResult result);

    MessageComposeDelegate* m_delegate = nullptr;
    std::vector<std::string> m_recipients;
    std::string m_body;
    std::shared_ptr<Label> m_recipientsLabel;
    std::shared_ptr<TextView> m_bodyView;
    bool m_finished = false;
};

} // namespace qk
