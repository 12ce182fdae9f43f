#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Color.h"

#include <string>

// Paths into the Documents folder and the bundle, deletion of memo attachments, the foreground
// and hint flags, a few small values and the two description lists.
namespace QKGlobal {

// Paths.
std::string GetDemainDocFilePath(const std::string& name);
std::string FileDictoryPath(const std::string& name);
std::string FileDictoryScalePath(const std::string& name);
// Bundle resource of type "plist", or of the given type; empty when absent.
std::string GetResourcesFilePath(const std::string& name);
std::string GetResourcesFilePath(const std::string& name, const std::string& extendName);

// Files. Only a plain file named by one path component is ever deleted: a name that would
// reach a folder or leave the Documents folder (empty, "..", "a/b") deletes nothing.
void RemoveRurEdurImage(const std::string& name); // Documents/<name>
void RemoveRurEdurluyin(const std::string& name); // Documents/RecordFiles/<name>
// Deletes Documents/<name> when it is there, logging what happened.
void isFileExist(const std::string& name);
// Copies the bundle's <name>.plist to Documents when Documents lacks it.
void isFileExsiteInDocuments(const std::string& name);

// The process-wide foreground flag, NO at start.
bool ISAppActive();
void SetAppActive(bool active);

// The memo book's one-time hint, kept in Documents/OtherSettings.plist.
void SetNOOpenDiaryHint();
bool IsOpenDiaryHint();

bool IsGouNeiUsers();
// Remembers today ("closeAds", "yyyy-MM-dd") and "adflag" = "1" in the standard defaults.
void saveClickAdsDate();
bool validateEmail(const std::string& text);
std::string md5(const std::string& text);
qk::Color GetYouMIiAdBackColor();
std::string GetYouMiIdForAd();
std::string GetYouMiSecretForAd();
std::string GetMoGo_ID();

// Description lists in the script of their loading, loaded again in the script then set after
// ClearCaption; an empty dictionary when the bundle lacks them.
qk::Plist GetXingzuoDescaption();
qk::Plist xianxingDic();

// Forgets the loaded description lists and clears the foreground flag (tests).
void ResetFileCaches();

} // namespace QKGlobal
