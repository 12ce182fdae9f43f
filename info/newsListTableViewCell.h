#pragma once

#include "info/newsWithoutNoImageTableViewCell.h"
#include "platform/net/ImageCache.h"

namespace qk {
class ImageView;
}

// A news list row with the item's picture at its left.
class newsListTableViewCell : public newsWithoutNoImageTableViewCell {
public:
    static constexpr const char* kIdentifier = "newsListTableViewCell";

    newsListTableViewCell();
    ~newsListTableViewCell() override;

    // Loads the picture centred on a 240 × 160 canvas; a reused cell drops its earlier load.
    void loadPicture(const std::string& url);

    std::shared_ptr<qk::ImageView> ImageView;

private:
    qk::ImageCache::LoadID m_load = 0;
};
