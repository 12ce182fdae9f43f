#pragma once

#include "platform/foundation/Result.h"
#include "platform/ui/Application.h"
#include "platform/ui/WidgetProviding.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {

// Shows a today widget as the notification centre does: a strip as wide as the screen on a dark
// backdrop, the widget's view placed inside the margins it asks for, at the size it prefers. The
// widget opens links through its extension context; the host hands them to `opener`.
class WidgetHostDelegate final : public ApplicationDelegate {
public:
    using Maker = std::function<std::shared_ptr<ViewController>()>;
    WidgetHostDelegate(Maker maker, ExtensionContext::URLOpener opener);

    bool didFinishLaunching(Application& application) override;

    // The widget's principal screen once launched; null when the maker gave none.
    ViewController* widget() const { return m_widget.get(); }

    // The margins the host proposes; a widget may ask for others.
    static constexpr EdgeInsets kProposedMargins { 0, 47, 39, 0 };

private:
    Maker m_maker;
    ExtensionContext::URLOpener m_opener;
    std::shared_ptr<ViewController> m_widget;
};

// Loads the plug-in at `path` and finds its entry; the maker makes its principal screen. The
// plug-in stays loaded for the life of the process. An error names what is wrong.
Result<WidgetHostDelegate::Maker> loadWidgetPlugIn(const std::string& path);

// The widget host program: the hosts' options (see HostOptions; --home, else $QK_HOME, is the
// application's home, whose app group the widget reads) and --plugin PATH (or
// $QK_WIDGET_PLUGIN), --width POINTS (the screen's width; default the device's), and --app PROGRAM:
// a desktop run hands each link the widget opens to PROGRAM --open-url LINK with the same home
// and bundle. Every link is also recorded with Outbox::openURL. Headless, it runs the script, or
// launches and writes --screenshot FILE.
int runWidgetHost(int argc, char** argv);

} // namespace qk
