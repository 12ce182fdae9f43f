#include "platform/foundation/Json.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPClient.h"
#include "testing/LocalContentServer.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qk {
namespace {

// The files a desktop run serves must keep the shapes their readers expect; they are read here
// through the server, as the application reads them.
TEST(SampleContentTest, ServedFilesHaveTheirReadersFormats)
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    ASSERT_TRUE(source);
    testing::LocalContentServer server(std::string(source) + "/resources/sample-content");

    auto newVersion = HTTPClient::textOfURL(server.url("/apk/varir/newVersion.txt"));
    ASSERT_TRUE(newVersion);
    auto separator = newVersion->find("|||");
    ASSERT_NE(separator, std::string::npos);
    EXPECT_NE(newVersion->substr(0, separator).find('.'), std::string::npos);
    EXPECT_FALSE(newVersion->substr(separator + 3).empty());

    auto known = HTTPClient::textOfURL(server.url("/apk/varir/VaRirAppVersion.txt"));
    ASSERT_TRUE(known);
    EXPECT_EQ(*known, newVersion->substr(0, separator));

    auto switches = HTTPClient::textOfURL(server.url("/apk/varir/appleAdID1.txt"));
    ASSERT_TRUE(switches);
    ASSERT_FALSE(switches->empty());
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(switches->front())));
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(switches->back())));

    auto parameters = HTTPClient::textOfURL(server.url("/apk/canshu.txt"));
    ASSERT_TRUE(parameters);
    auto json = parseJson(*parameters, "canshu");
    ASSERT_TRUE(json && json->is_object());
    ASSERT_TRUE(json->contains("kaiping") && (*json)["kaiping"].is_object());
    auto& kaiping = (*json)["kaiping"];
    EXPECT_TRUE(kaiping["canshu"].is_string());
    auto banner = kaiping["bannercanshu"];
    EXPECT_TRUE(banner.is_number_integer() || (banner.is_string() && !banner.get<std::string>().empty()));
}

} // namespace
} // namespace qk
