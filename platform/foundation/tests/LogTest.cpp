#include "platform/foundation/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

TEST(Log, WritesOneLinePerCallToTheLogFile)
{
    auto path = std::filesystem::temp_directory_path() / "qk-log-test.txt";
    std::filesystem::remove(path);
    qk::setLogFile(path.string());
    qk::NSLog("保存成功");
    qk::NSLog("second");
    qk::setLogFile("");
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "保存成功");
    EXPECT_EQ(second, "second");
    std::filesystem::remove(path);
}
