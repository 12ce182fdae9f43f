#pragma once

#include "info/newsWithoutNoImageTableViewCell.h"

namespace qk {
class ImageView;
}

// A news list row with the item's picture at its left.
class newsListTableViewCell : public newsWithoutNoImageTableViewCell {
public:
    static constexpr const char* kIdentifier = "newsListTableViewCell";

    newsListTableViewCell();

    // Loads the picture centred on the news pictures' canvas, without a placeholder; a reused
    // cell drops its earlier load.
    void loadPicture(const std::string& url);

    std::shared_ptr<qk::ImageView> ImageView;
};
