#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

#include <string>

// Files, pictures and themes that many screens share: paths into Documents and the bundle,
// attachment deletion, picture sizing before storing or showing, the theme background, the
// pane-transparency reset, the foreground flag, hint flags, store links and MD5.
namespace QKGlobal {

// Paths.
std::string GetDemainDocFilePath(const std::string& name);
std::string FileDictoryPath(const std::string& name);
std::string FileDictoryScalePath(const std::string& name);
std::string GetResourcesFilePath(const std::string& name); // type "plist"
std::string GetResourcesFilePath(const std::string& name, const std::string& extendName);

// Files of the Documents folder; failures are ignored.
void RemoveRurEdurImage(const std::string& name);
// Deletes the Documents file of that name, logging whether it went ("图片删除成功", "图片删除失败")
// or was never there ("图片不存在").
void isFileExist(const std::string& name);
// Copies the bundle's "<name>.plist" into Documents when Documents has none.
void isFileExsiteInDocuments(const std::string& name);

// Whether the application is in the foreground.
bool ISAppActive();
void SetAppActive(bool active);

// The memo book's one-time hint, kept in Documents/OtherSettings.plist.
void SetNOOpenDiaryHint();
bool IsOpenDiaryHint();
bool IsGouNeiUsers();
// Remembers that an advertisement was closed today ("closeAds", "adflag").
void saveClickAdsDate();
bool validateEmail(const std::string& text);
std::string md5(const std::string& text);

// Advertising constants.
qk::Color GetYouMIiAdBackColor();
std::string GetYouMiIdForAd();
std::string GetYouMiSecretForAd();
std::string GetMoGo_ID();

// Description lists, loaded once in the script of the first use; empty when the bundle has none.
qk::Plist GetXingzuoDescaption();
qk::Plist xianxingDic();

// Store pages of the maker's applications, opened outside the application.
void OpenSFBJS();
void OpenJHBJS();
void OpenTXBJS();
void OpenLSJS();
void OpenTXBW();
void OpenJLYSJS();
// Review pages: this application's, and two other applications'.
void OpenBWLPJ();
void OpenFreePJ();
void OpenZYBPJ();
// The links themselves: the store front's product page and the review page of a store number.
std::string StorePageURL(const std::string& storeNumber);
std::string ReviewPageURL(const std::string& storeNumber);
// This application's store number (its own product page opens for an update).
inline constexpr const char* kOwnStoreNumber = "100000001";

// Pictures.
// The size a picture is stored at: at most 640 wide when landscape, at most 854 high otherwise.
qk::Size GetToImageSize(qk::Size size);
// The whole picture stretched into exactly `size`, at scale 1.
qk::Image imageDrawToSize(const qk::Image& image, qk::Size size);
// `size` filled by the picture at its own aspect ratio, centred, the overflow cut off.
qk::Image imageWithImage(const qk::Image& image, qk::Size scaledToSizeWithSameAspectRatio);
// Where aspect fill draws a picture of `picture` size into `target` (the same rectangle math).
qk::Rect aspectFillRect(qk::Size picture, qk::Size target);
// A transparent canvas of `size` with the picture at its own size in the middle.
qk::Image image(const qk::Image& image, qk::Size centerInSize);

// Themes.
// The current theme's background picture; a null picture when a chosen file cannot be read.
qk::Image setBackGroundImageView();
// Back to the fully transparent panes in Documents/jmyy.plist.
void setClearTheme();

} // namespace QKGlobal
