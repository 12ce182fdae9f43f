/*
 * Passes a widget's links to the opener its host supplied and reports the outcome on the main
 * loop.
 */
#include "platform/ui/WidgetProviding.h"

#include "platform/foundation/Dispatch.h"

namespace qk {

ExtensionContext::ExtensionContext(URLOpener opener)
    : m_opener(std::move(opener))
{
}

void ExtensionContext::openURL(const std::string& url, std::function<void(bool success)> completion)
{
    // Without an opener the result is false.
    bool opened = m_opener && m_opener(url);
    if (completion)
        dispatchMain(Owner {}, [completion = std::move(completion), opened] { completion(opened); });
}

} // namespace qk
