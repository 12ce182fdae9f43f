#include "platform/device/PhotoLibrary.h"

#include "platform/device/DeviceFiles.h"

#include "platform/foundation/Md5.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <libexif/exif-data.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace qk {

namespace {

std::string cased(std::string text, int (*convert)(int))
{
    std::transform(text.begin(), text.end(), text.begin(), [convert](unsigned char c) { return convert(c); });
    return text;
}

std::string extensionOf(const std::string& name)
{
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : asciiLowered(name.substr(dot + 1));
}

std::optional<AssetType> assetType(const std::string& name)
{
    static const std::vector<std::string> pictures { "jpg", "jpeg", "png", "gif", "heic" };
    static const std::vector<std::string> movies { "mov", "mp4", "m4v" };
    std::string extension = extensionOf(name);
    if (std::find(pictures.begin(), pictures.end(), extension) != pictures.end())
        return AssetType::Photo;
    if (std::find(movies.begin(), movies.end(), extension) != movies.end())
        return AssetType::Video;
    return std::nullopt;
}

// An identifier in the shape the phone gives its assets (8-4-4-4-12 upper-case hex digits), made
// from the asset's place in the library so that it stays the same from launch to launch.
std::string identifierOf(const std::string& group, const std::string& name)
{
    std::string hex = cased(md5Hex(group + "/" + name), ::toupper);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-"
        + hex.substr(20, 12);
}

std::string urlOf(const std::string& group, const std::string& name)
{
    std::string extension = cased(extensionOf(name), ::toupper);
    if (extension == "JPEG")
        extension = "JPG";
    return "assets-library://asset/asset." + extension + "?id=" + identifierOf(group, name) + "&ext=" + extension;
}

struct ExifDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifPointer = std::unique_ptr<ExifData, ExifDeleter>;

ExifPointer exifOf(const std::string& path)
{
    return ExifPointer(exif_data_new_from_file(path.c_str()));
}

// EXIF times ("2016:03:05 09:30:00") are the camera's wall clock, read in the local zone.
std::optional<Date> exifDate(ExifData* exif)
{
    if (!exif)
        return std::nullopt;
    for (auto [ifd, tag] :
        { std::pair { EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL }, { EXIF_IFD_0, EXIF_TAG_DATE_TIME } }) {
        ExifEntry* entry = exif_content_get_entry(exif->ifd[ifd], tag);
        if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data || entry->size < 19)
            continue;
        std::string text(reinterpret_cast<const char*>(entry->data), 19);
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        if (std::sscanf(text.c_str(), "%4d:%2d:%2d %2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6)
            continue;
        if (!CivilDate { year, month, day }.isValid() || hour > 23 || minute > 59 || second > 60)
            continue;
        return dateFrom(year, month, day, hour, minute, second);
    }
    return std::nullopt;
}

std::optional<PhotoAsset> assetAt(const std::string& folder, const std::string& group, const std::string& file)
{
    std::string path = files::join(files::join(folder, group), file);
    auto type = assetType(file);
    if (!type || files::isDirectory(path))
        return std::nullopt;
    PhotoAsset asset { *type, urlOf(group, file), Date(), path };
    std::optional<Date> date;
    if (*type == AssetType::Photo)
        date = exifDate(exifOf(path).get());
    asset.date = date.value_or(Date(files::modificationTime(path).value_or(0)));
    return asset;
}

} // namespace

PhotoLibrary::PhotoLibrary()
    : PhotoLibrary(files::join(Sandbox::device(), "Photos"))
{
}

PhotoLibrary::PhotoLibrary(std::string folder)
    : m_folder(std::move(folder))
{
}

PhotoGroup PhotoLibrary::group(const std::string& name, PhotoGroupType type) const
{
    PhotoGroup group { name, type, {} };
    std::string folder = files::join(m_folder, name);
    for (const std::string& file : files::list(folder)) {
        if (auto asset = assetAt(m_folder, name, file))
            group.assets.push_back(std::move(*asset));
    }
    return group;
}

std::variant<std::vector<PhotoGroup>, PhotoLibraryError> PhotoLibrary::groups() const
{
    if (authorizationStatus() != AuthorizationStatus::Authorized)
        return PhotoLibraryError::AccessDenied;
    std::vector<PhotoGroup> groups { group(kSavedPhotosFolder, PhotoGroupType::SavedPhotos) };
    for (const std::string& name : files::list(m_folder)) {
        if (name != kSavedPhotosFolder && files::isDirectory(files::join(m_folder, name)))
            groups.push_back(group(name, PhotoGroupType::Album));
    }
    return groups;
}

std::optional<PhotoAsset> PhotoLibrary::assetForURL(const std::string& url) const
{
    if (authorizationStatus() != AuthorizationStatus::Authorized)
        return std::nullopt;
    std::vector<std::string> groupNames { kSavedPhotosFolder };
    for (const std::string& name : files::list(m_folder)) {
        if (name != kSavedPhotosFolder)
            groupNames.push_back(name);
    }
    // The address is made from the names alone, so only the one matching file is opened.
    for (const std::string& group : groupNames) {
        for (const std::string& file : files::list(files::join(m_folder, group))) {
            if (urlOf(group, file) == url)
                return assetAt(m_folder, group, file);
        }
    }
    return std::nullopt;
}

std::optional<std::string> PhotoLibrary::fullResolutionImage(const PhotoAsset& asset)
{
    return files::read(asset.path);
}

std::optional<std::string> PhotoLibrary::thumbnail(const PhotoAsset& asset)
{
    if (asset.type == AssetType::Photo) {
        ExifPointer exif = exifOf(asset.path);
        if (exif && exif->data && exif->size > 0)
            return std::string(reinterpret_cast<const char*>(exif->data), exif->size);
    }
    return fullResolutionImage(asset);
}

} // namespace qk
