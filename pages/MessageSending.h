#pragma once

#include "platform/ui/MessageComposeController.h"

// What the pages that send text messages share around the message composer.
namespace MessageSending {

// "系统提示" / "机器不支持短信发送" with the button "确认".
void showNoMessagesAlert();
// "Result: canceled", "Result: Sent" or "Result: Failed".
void logComposeResult(qk::MessageComposeResult result);

} // namespace MessageSending
