#include "platform/ui/MessageComposeController.h"

#include "platform/device/Outbox.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/SheetBar.h"
#include "platform/ui/TextView.h"

namespace qk {

bool MessageComposeController::canSendText()
{
    return Outbox::canSendText();
}

void MessageComposeController::viewDidLoad()
{
    auto& root = view();
    double w = root->bounds().width(), h = root->bounds().height();
    root->setBackgroundColor(Color::white());
    auto bar = std::make_shared<SheetBar>(w, Owner(weak_from_this()));
    bar->setTitle("新信息");
    // A system sheet over the pages: Escape cancels it, as its 取消 does; Return breaks a line of the text.
    PopUp::declare(*root, &bar->setLeftButton("取消", "messageComposer.cancel", [this] { cancel(); }), nullptr,
        FrontKind::SystemSheet);
    bar->setRightButton("发送", "messageComposer.send", [this] { send(); });
    root->addSubview(bar);
    m_recipientsLabel = std::make_shared<Label>(Rect { 10, SheetBar::height, w - 20, 40 });
    m_recipientsLabel->setName("messageComposer.recipients");
    m_recipientsLabel->setFont(Font::systemFont(15));
    root->addSubview(m_recipientsLabel);
    auto rule = std::make_shared<View>(Rect { 0, SheetBar::height + 40, w, 0.5 });
    rule->setBackgroundColor(Color::lightGray());
    root->addSubview(rule);
    m_bodyView = std::make_shared<TextView>(Rect { 6, SheetBar::height + 46, w - 12, h - SheetBar::height - 52 });
    m_bodyView->setName("messageComposer.body");
    m_bodyView->setFont(Font::systemFont(16));
    root->addSubview(m_bodyView);
    setRecipients(m_recipients);
    m_bodyView->setText(userText(m_body));
}

void MessageComposeController::setRecipients(std::vector<std::string> recipients)
{
    m_recipients = std::move(recipients);
    if (m_recipientsLabel)
        m_recipientsLabel->setText("收件人：" + joinedUserTexts(m_recipients, "、"));
}

std::string MessageComposeController::body() const
{
    return m_bodyView ? m_bodyView->text() : m_body;
}

void MessageComposeController::setBody(const Text& body)
{
    m_body = body.shown();
    if (m_bodyView)
        m_bodyView->setText(userText(m_body));
}

void MessageComposeController::send()
{
    if (m_finished)
        return;
    bool sent = canSendText() && Outbox::sendMessage(m_recipients, body());
    finish(sent ? MessageComposeResult::Sent : MessageComposeResult::Failed);
}

void MessageComposeController::cancel()
{
    if (!m_finished)
        finish(MessageComposeResult::Cancelled);
}

void MessageComposeController::finish(MessageComposeResult result)
{
    m_finished = true;
    if (m_bodyView)
        m_bodyView->resignFirstResponder();
    auto self = shared_from_this();
    if (m_delegate)
        m_delegate->didFinishWithResult(*this, result);
}

} // namespace qk
