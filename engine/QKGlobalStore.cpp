#include "engine/QKGlobalStore.h"

#include "platform/device/Outbox.h"
#include "platform/net/ServiceURLs.h"

namespace QKGlobal {

namespace {

void open(const std::string& url)
{
    qk::Outbox::openURL(url);
}

} // namespace

std::string StorePageURL(long long storeId)
{
    return qk::ServiceURLs::url(qk::Service::AppStore, "cn/app/id" + std::to_string(storeId) + "?mt=8");
}

std::string StoreReviewURL(long long storeId)
{
    std::string base = qk::ServiceURLs::base(qk::Service::AppStore);
    auto scheme = base.find("://");
    std::string rest = scheme == std::string::npos ? base : base.substr(scheme + 3);
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    return "itms-apps://" + rest
        + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + std::to_string(storeId);
}

void OpenSFBJS()
{
    open(StorePageURL(kStoreIdSFB));
}

void OpenJHBJS()
{
    open(StorePageURL(kStoreIdSFB));
}

void OpenTXBJS()
{
    open(StorePageURL(kStoreIdTXB));
}

void OpenLSJS()
{
    open(StorePageURL(kStoreIdLS));
}

void OpenTXBW()
{
    open(StorePageURL(kStoreIdTXBW));
}

void OpenJLYSJS()
{
    open(StorePageURL(kStoreIdJLYS));
}

void OpenBWLPJ()
{
    open(StoreReviewURL(kStoreIdThisApp));
}

void OpenFreePJ()
{
    open(StoreReviewURL(kStoreIdFree));
}

void OpenZYBPJ()
{
    open(StoreReviewURL(kStoreIdZYB));
}

} // namespace QKGlobal
