// The application's part of a save as the widget's copy sees it, in a process of its own that ends
// right before a chosen disk step of the copy's write, as a kill would end it.
//
//   qk_widget_copy_writer HOME LIKE TITLE STEP   → exit 0 when the write was done; FaultyDisk's
//                                                  status when it ended at step STEP (0: none)
//
// It takes up the copy as an earlier run left it (its record), commits a memo titled TITLE, on the
// day of the memo titled LIKE, to the user database, then writes that row into the copy in place.
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "testing/FaultyDisk.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/WidgetHandOver.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s HOME LIKE TITLE STEP\n", argv[0]);
        return 2;
    }
    qk::Sandbox::setHome(argv[1]);
    qk::setLogFile("");
    // Under every connection this process opens, so that the copy's steps are counted.
    qk::testing::FaultyDisk disk;
    if (!WidgetHandOver::followPendingChanges()) {
        std::fprintf(stderr, "the copy could not be brought up to date\n");
        return 1;
    }
    constexpr std::int64_t kSecond = 1590000000;
    if (!QKGlobal::SaveTovazodezadDataBase(
            "insert into bmemo(createtime,time,memo_type,title,content,syear,smonth,sdate,nyear,nmonth,ndate,hour,"
            "minute,day_of_week,cycle,interval,remind_type,country,lastTimeSet) "
            "select ?1,time,memo_type,?2,content,syear,smonth,sdate,nyear,nmonth,ndate,hour,minute,day_of_week,"
            "cycle,interval,remind_type,country,lastTimeSet from bmemo where title = ?3",
            { kSecond * 1000, std::string(argv[3]), std::string(argv[2]) })) {
        std::fprintf(stderr, "the memo was not saved\n");
        return 1;
    }
    disk.arm(std::atoi(argv[4]), qk::testing::FaultyDisk::Fault::EndProcess);
    WidgetHandOver::followRowChange(kSecond);
    bool followed = WidgetHandOver::followPendingChanges();
    qk::shutDownGlobalQueue();
    return followed ? 0 : 1;
}
