#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/ScrollView.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {

class ViewController;

// What a widget tells its host after an update request.
enum class NCUpdateResult { NewData, NoData, Failed };

// What the host offers a plug-in's screen: opening a link in the containing application. The
// completion hears whether the link was opened, on the main loop.
class ExtensionContext {
public:
    using URLOpener = std::function<bool(const std::string& url)>;
    explicit ExtensionContext(URLOpener opener);

    void openURL(const std::string& url, std::function<void(bool success)> completion);

private:
    URLOpener m_opener;
};

// A today widget's principal screen, as its host drives it: the host loads the view, reads the
// preferred size and the margins it asks for, and asks it to update.
class NCWidgetProviding {
public:
    virtual ~NCWidgetProviding() = default;

    virtual void widgetPerformUpdateWithCompletionHandler(std::function<void(NCUpdateResult)> completionHandler) = 0;
    virtual EdgeInsets widgetMarginInsetsForProposedMarginInsets(EdgeInsets defaultMarginInsets) = 0;

    // The size the widget asks its host for, set while its view loads.
    Size preferredContentSize() const { return m_preferredContentSize; }
    void setPreferredContentSize(Size size) { m_preferredContentSize = size; }

    // Set by the host before the view loads; null when the host offers none.
    ExtensionContext* extensionContext() const { return m_extensionContext.get(); }
    void setExtensionContext(std::shared_ptr<ExtensionContext> context) { m_extensionContext = std::move(context); }

private:
    Size m_preferredContentSize;
    std::shared_ptr<ExtensionContext> m_extensionContext;
};

// The one C entry a widget plug-in exports: it makes the plug-in's principal screen, a view
// controller that is also an NCWidgetProviding, and stores it in `*controller`.
using WidgetPrincipalEntry = void (*)(std::shared_ptr<ViewController>* controller);
inline constexpr const char* kWidgetPrincipalEntryName = "QKWidgetMakePrincipalController";

} // namespace qk
