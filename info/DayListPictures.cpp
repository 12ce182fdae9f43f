/*
 * Clears an image view and fills it from the shared image cache once the picture's bytes arrive.
 */
#include "info/DayListPictures.h"

#include "platform/net/ImageCache.h"
#include "platform/ui/ImageView.h"

namespace DayListPictures {

void show(qk::ImageView& view, const std::string& url, qk::Size)
{
    // FIXME: the web picture loading with centring.
    view.setImage(qk::Image());
    if (url.empty())
        return;
    auto target = std::static_pointer_cast<qk::ImageView>(view.shared_from_this());
    // The callback holds the view weakly, so a pending load does not keep it alive; a failed load
    // leaves it empty.
    std::weak_ptr<qk::ImageView> weak = target;
    qk::ImageCache::shared().load(url, qk::Owner(weak), [weak](const qk::ImageCache::Result& result) {
        if (auto shown = weak.lock(); shown && result.image && result.image->bytes)
            shown->setImage(qk::Image::fromData(*result.image->bytes));
    });
}

} // namespace DayListPictures
