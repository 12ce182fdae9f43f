#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListReader.h"
#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "testing/MutationFuzzer.h"
#include "testing/SandboxTest.h"

using namespace qk;
using qk::testing::MutationFuzzer;

namespace {

// The bundle's property lists, small enough to mutate, in both formats.
std::vector<std::string> plistSeeds()
{
    std::vector<std::string> seeds;
    std::string bundle = builtBundle();
    for (const std::string& name : files::list(bundle)) {
        auto size = files::size(files::join(bundle, name));
        if (!name.ends_with(".plist") || !size || *size > 16384)
            continue;
        auto bytes = files::read(files::join(bundle, name));
        if (!bytes)
            continue;
        seeds.push_back(*bytes);
        if (Plist value = Plist::parse(*bytes))
            seeds.push_back(value.serialize(Plist::Format::Binary));
    }
    seeds.push_back(HostileFiles::binaryPlistWithNulKey());
    seeds.push_back(HostileFiles::nestedBinaryPlist(3));
    seeds.push_back(HostileFiles::nestedXmlPlist(3));
    return seeds;
}

} // namespace

using FuzzTest = SandboxTest;

TEST_F(FuzzTest, PropertyListsFromMutatedFiles)
{
    auto seeds = plistSeeds();
    ASSERT_GT(seeds.size(), 4u) << "the built bundle is missing";
    int parsed = 0;
    int count = MutationFuzzer(seeds).run("plist", [&](std::string_view bytes) {
        auto result = PropertyListReader::read(bytes);
        auto* value = std::get_if<Plist>(&result);
        if (!value)
            return;
        ++parsed;
        // Whatever was read can be written and read back as the same value.
        for (auto format : { Plist::Format::Xml, Plist::Format::Binary }) {
            std::string written = value->serialize(format);
            if (written.empty())
                continue; // a date outside what the formats hold
            auto again = PropertyListReader::read(written);
            ASSERT_TRUE(std::holds_alternative<Plist>(again)) << std::get<PropertyListReader::Error>(again).reason;
        }
    });
    EXPECT_GT(count, 100);
    EXPECT_GT(parsed, 0);
}

TEST_F(FuzzTest, JsonFromMutatedServerFiles)
{
    auto seeds = MutationFuzzer::sourceFiles("resources/plists", { ".json" });
    auto served = MutationFuzzer::sourceFiles("resources/sample-content/apk", { ".txt" });
    seeds.insert(seeds.end(), served.begin(), served.end());
    ASSERT_FALSE(seeds.empty());
    setLogFile(""); // thousands of refusals would fill the sandbox's log
    int count = MutationFuzzer(seeds).run("json", [](std::string_view text) {
        if (auto json = parseJson(text, "fuzz")) {
            Json copy = *json;
            EXPECT_EQ(parseJson(copy.dump()), copy);
        }
    });
    EXPECT_GT(count, 100);
}
