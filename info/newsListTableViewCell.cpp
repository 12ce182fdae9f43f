#include "info/newsListTableViewCell.h"

#include "info/WebImageLoading.h"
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

void newsListTableViewCell::loadPicture(const std::string& url)
{
    sd_setImageWithURLICON(*ImageView, url, {});
}
