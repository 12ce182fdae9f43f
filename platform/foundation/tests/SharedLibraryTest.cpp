#include "platform/foundation/SharedLibrary.h"

#include <cmath>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lazy {

// Functions of libraries every Linux program has, opened by name as the platform opens its own.
inline constinit qk::SharedLibrary mathLibrary { "libm.so.6" };
QK_LAZY_FUNCTION(mathLibrary, cos);
inline constinit qk::SharedLibrary cLibrary { "libc.so.6" };
QK_LAZY_FUNCTION(cLibrary, fcntl);

} // namespace lazy

namespace {

TEST(SharedLibrary, CallsThroughToTheLibraryOpenedOnFirstUse)
{
    // Threads that call first at the same moment open the library once and get one function.
    std::vector<double> results(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&results, i] { results[i] = lazy::cos(0.0); });
    for (auto& thread : threads)
        thread.join();
    for (double result : results)
        EXPECT_EQ(result, 1.0);
    EXPECT_EQ(lazy::cos.pointer(), lazy::cos.pointer());
    // A variable argument list passes on as given.
    int descriptor = dup(1);
    ASSERT_GE(descriptor, 0);
    EXPECT_EQ(lazy::fcntl(descriptor, F_SETFD, FD_CLOEXEC), 0);
    EXPECT_EQ(lazy::fcntl(descriptor, F_GETFD) & FD_CLOEXEC, FD_CLOEXEC);
    close(descriptor);
}

TEST(SharedLibrary, AMissingLibrarySaysWhy)
{
    qk::SharedLibrary missing { "libqk-no-such-library.so.0" };
    EXPECT_FALSE(missing.load());
    EXPECT_THAT(missing.error(), ::testing::HasSubstr("libqk-no-such-library.so.0"));
    EXPECT_FALSE(missing.load());
}

} // namespace
