#pragma once

#include "platform/device/DeviceAccess.h"
#include "platform/foundation/Dates.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qk {

enum class AssetType { Photo, Video };

struct PhotoAsset {
    AssetType type { AssetType::Photo };
    // The address the application keeps to find the asset again, stable across launches:
    // "assets-library://asset/asset.JPG?id=<identifier>&ext=JPG".
    std::string url;
    // When the picture was taken (its EXIF original time), else when its file was written.
    Date date;
    std::string path;
};

// The saved-photos group is the camera roll; every other folder is an album the user made.
enum class PhotoGroupType { SavedPhotos, Album };

struct PhotoGroup {
    std::string name;
    PhotoGroupType type { PhotoGroupType::Album };
    std::vector<PhotoAsset> assets;
};

enum class PhotoLibraryError { AccessDenied };

// The phone's photo library, read from Device/Photos: the folder "Camera Roll" is the saved
// photos, every other folder an album. Pictures (jpg, jpeg, png, gif, heic) are photos, movies
// (mov, mp4, m4v) videos; other files are not part of the library. Assets come in the order of
// their file names, as a camera numbers its files.
class PhotoLibrary {
public:
    static constexpr const char* kSavedPhotosFolder = "Camera Roll";

    PhotoLibrary();
    explicit PhotoLibrary(std::string folder);

    static AuthorizationStatus authorizationStatus() { return qk::authorizationStatus(DeviceService::Photos); }

    // The saved photos first (also when the folder is missing: a phone always has a camera roll),
    // then the albums by name.
    std::variant<std::vector<PhotoGroup>, PhotoLibraryError> groups() const;
    std::optional<PhotoAsset> assetForURL(const std::string& url) const;

    // The picture file's bytes, for the drawing layer to decode.
    static std::optional<std::string> fullResolutionImage(const PhotoAsset& asset);
    // The small picture that the camera put into the file's EXIF data; the full picture when
    // there is none.
    static std::optional<std::string> thumbnail(const PhotoAsset& asset);

private:
    PhotoGroup group(const std::string& name, PhotoGroupType type) const;

    std::string m_folder;
};

} // namespace qk
