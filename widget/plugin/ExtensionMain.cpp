// The plug-in's one entry: the host looks it up by name and makes the widget's screen with it.
#include "platform/ui/WidgetProviding.h"
#include "widget/TodayViewController.h"

extern "C" __attribute__((visibility("default"))) void QKWidgetMakePrincipalController(
    std::shared_ptr<qk::ViewController>* controller)
{
    if (controller)
        *controller = std::make_shared<TodayViewController>();
}

static_assert(std::is_same_v<decltype(&QKWidgetMakePrincipalController), qk::WidgetPrincipalEntry>);
