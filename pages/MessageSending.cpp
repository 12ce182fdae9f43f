#include "pages/MessageSending.h"

#include "platform/foundation/Log.h"
#include "platform/ui/AlertView.h"

namespace MessageSending {

void showNoMessagesAlert()
{
    std::make_shared<qk::AlertView>("系统提示", "机器不支持短信发送", nullptr, "确认")->show();
}

void logComposeResult(qk::MessageComposeResult result)
{
    switch (result) {
    case qk::MessageComposeResult::Cancelled:
        qk::NSLog("Result: canceled");
        break;
    case qk::MessageComposeResult::Sent:
        qk::NSLog("Result: Sent");
        break;
    case qk::MessageComposeResult::Failed:
        qk::NSLog("Result: Failed");
        break;
    }
}

} // namespace MessageSending
