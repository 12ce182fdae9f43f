// The main of the test programs above the user's data: the calendar reads the user's festivals
// through the source the data layer installs, as the application's own start-up does, and the
// main loop belongs to the main thread, as the program binds it.
#include "platform/foundation/RunLoop.h"
#include "userdata/UserFestivalIndex.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qk::RunLoop::bindMain();
    UserFestivalIndex::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
