#include "info/newsListTableViewCell.h"

#include "engine/QKGlobalImages.h"
#include "platform/ui/ImageView.h"

newsListTableViewCell::newsListTableViewCell()
    : newsWithoutNoImageTableViewCell(kIdentifier, 110)
{
    ImageView = std::make_shared<qk::ImageView>();
    ImageView->setName("ImageView");
    // The 240 × 160 canvas at half size.
    ImageView->setFrame({ 10, 15, 90, 60 });
    ImageView->setContentMode(qk::ContentMode::ScaleToFill);
    ImageView->setClipsToBounds(true);
    contentView().addSubview(ImageView);
}

newsListTableViewCell::~newsListTableViewCell()
{
    if (m_load)
        qk::ImageCache::shared().cancel(m_load);
}

void newsListTableViewCell::loadPicture(const std::string& url)
{
    if (m_load)
        qk::ImageCache::shared().cancel(m_load);
    m_load = 0;
    ImageView->setImage({});
    if (url.empty())
        return;
    std::weak_ptr<qk::ImageView> target = ImageView;
    m_load = qk::ImageCache::shared().load(url, qk::Owner(target), [target](const qk::ImageCache::Result& result) {
        auto shown = target.lock();
        if (!shown || !result.image || !result.image->bytes)
            return;
        shown->setImage(QKGlobal::image(qk::Image::fromData(*result.image->bytes), { 240, 160 }));
    });
}
