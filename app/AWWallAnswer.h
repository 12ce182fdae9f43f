#pragma once

#include "platform/foundation/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One recommended app or banner of the wall service.
struct AWAdItem {
    std::string identifier;
    std::string title;
    std::string text;
    std::string logoURL;
    std::string pictureURL;
    std::string linkURL; // what a click opens
    int position = 0; // 1-based row number, written by the list when it shows the item
};

// What the service says about how to show its answer.
struct AWControlInfo {
    bool showBanner = false;
    std::int64_t timeoutInterval = 0; // milliseconds; a kept list older than this is asked again
};

// One answer of the wall service, read from its JSON text. An answer the list cannot be built from
// (not JSON, a field missing or of the wrong type) is an error, never an empty list.
struct AWWallAnswer {
    std::vector<AWAdItem> ads;
    AWControlInfo controlInfo;
    std::vector<AWAdItem> banners;
    std::vector<AWAdItem> extends;

    // Relative picture and link addresses ("/apk/wall/a.png") are resolved against `baseURL`.
    static qk::Result<AWWallAnswer> parse(std::string_view text, std::string_view baseURL);
};
