#pragma once

#include "platform/ui/MessageComposeController.h"

// What the greeting pages share around the message composer.
namespace GreetingSending {

// "系统提示" / "机器不支持短信发送" with the button "确认".
void showNoMessagesAlert();
// "Result: canceled", "Result: Sent" or "Result: Failed".
void logComposeResult(qk::MessageComposeResult result);

} // namespace GreetingSending
