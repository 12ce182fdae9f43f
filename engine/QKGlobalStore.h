#pragma once

#include <string>

// Links to the store pages of the maker's other applications and to the review pages. They go
// to the system's URL opener, which here records them in the outbox.
namespace QKGlobal {

// Store numbers of the applications the links name.
inline constexpr long long kStoreIdThisApp = 100000100;
inline constexpr long long kStoreIdSFB = 100000101; // OpenSFBJS and OpenJHBJS
inline constexpr long long kStoreIdTXB = 100000102;
inline constexpr long long kStoreIdLS = 100000103;
inline constexpr long long kStoreIdTXBW = 100000104;
inline constexpr long long kStoreIdJLYS = 100000105;
inline constexpr long long kStoreIdFree = 100000106;
inline constexpr long long kStoreIdZYB = 100000107;
inline constexpr long long kStoreIdNewsReader = 100000108; // the news partner's reader

// The application's page in the store's Chinese front, and its review page in the store's own
// scheme; both on the configured store service.
std::string StorePageURL(long long storeId);
std::string StoreReviewURL(long long storeId);

void OpenSFBJS();
void OpenJHBJS();
void OpenTXBJS();
void OpenLSJS();
void OpenTXBW();
void OpenJLYSJS();
void OpenBWLPJ();
void OpenFreePJ();
void OpenZYBPJ();

} // namespace QKGlobal
