#include "platform/ui/MailComposeController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/SheetBar.h"
#include "platform/ui/TextView.h"

namespace qk {

namespace {
constexpr double kLine = 36;
}

bool MailComposeController::canSendMail()
{
    return Outbox::canSendMail();
}

void MailComposeController::viewDidLoad()
{
    auto& root = view();
    double w = root->bounds().width(), h = root->bounds().height();
    root->setBackgroundColor(Color::white());
    auto bar = std::make_shared<SheetBar>(w, Owner(weak_from_this()));
    bar->setTitle("新邮件");
    // A system sheet over the pages: Escape cancels it, as its 取消 does; Return breaks a line of the body.
    PopUp::declare(*root, &bar->setLeftButton("取消", "mailComposer.cancel", [this] { cancel(); }), nullptr,
        FrontKind::SystemSheet);
    bar->setRightButton("发送", "mailComposer.send", [this] { send(); });
    root->addSubview(bar);
    double y = SheetBar::height;
    auto line = [&](const char* name) {
        auto label = std::make_shared<Label>(Rect { 10, y, w - 20, kLine });
        label->setName(name);
        label->setFont(Font::systemFont(15));
        root->addSubview(label);
        auto rule = std::make_shared<View>(Rect { 0, y + kLine, w, 0.5 });
        rule->setBackgroundColor(Color::lightGray());
        root->addSubview(rule);
        y += kLine + 1;
        return label;
    };
    m_recipientsLabel = line("mailComposer.recipients");
    m_subjectLabel = line("mailComposer.subject");
    m_attachmentLabel = line("mailComposer.attachment");
    m_bodyView = std::make_shared<TextView>(Rect { 6, y + 4, w - 12, h - y - 10 });
    m_bodyView->setName("mailComposer.body");
    m_bodyView->setFont(Font::systemFont(16));
    root->addSubview(m_bodyView);
    showHeaders();
    m_bodyView->setText(userText(m_body));
}

void MailComposeController::showHeaders()
{
    if (!m_recipientsLabel)
        return;
    m_recipientsLabel->setText("收件人：" + joinedUserTexts(m_recipients, "、"));
    m_subjectLabel->setText("主题：" + shownAsIs(m_subject));
    // A file keeps its name as it is sent.
    m_attachmentLabel->setText(m_attachment ? "附件：" + shownAsIs(m_attachment->fileName) : Text());
}

void MailComposeController::setToRecipients(std::vector<std::string> recipients)
{
    m_recipients = std::move(recipients);
    showHeaders();
}

void MailComposeController::setSubject(const Text& subject)
{
    m_subject = subject.shown();
    showHeaders();
}

std::string MailComposeController::messageBody() const
{
    return m_bodyView ? m_bodyView->text() : m_body;
}

void MailComposeController::setMessageBody(const Text& body)
{
    m_body = body.shown();
    if (m_bodyView)
        m_bodyView->setText(userText(m_body));
}

void MailComposeController::addAttachmentData(std::string bytes, std::string mimeType, std::string fileName)
{
    m_attachment = Outbox::MailAttachment { std::move(bytes), std::move(mimeType), std::move(fileName) };
    showHeaders();
}

void MailComposeController::send()
{
    if (m_finished)
        return;
    bool sent = canSendMail() && Outbox::sendMail(m_recipients, m_subject, messageBody(), m_attachment);
    finish(sent ? MailComposeResult::Sent : MailComposeResult::Failed);
}

void MailComposeController::cancel()
{
    if (!m_finished)
        finish(MailComposeResult::Cancelled);
}

bool MailComposeController::askBeforeEnding(std::function<void()> end)
{
    if (m_finished || messageBody() == m_body)
        return false;
    auto delegate = m_delegate.lock();
    return delegate && delegate->askBeforeEndingWithTypedMail(*this, std::move(end));
}

void MailComposeController::finish(MailComposeResult result)
{
    m_finished = true;
    if (m_bodyView)
        m_bodyView->resignFirstResponder();
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->didFinishWithResult(*this, result);
}

} // namespace qk
