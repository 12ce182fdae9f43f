// The application's whole copy of the user database into the widget's copy, in a process of its
// own whose disk is full from the copy's current size on, as a full disk or a kill meets it.
//
//   qk_widget_whole_copy_writer HOME LIKE TITLE full   → a write past that size fails
//   qk_widget_whole_copy_writer HOME LIKE TITLE kill   → a write past that size ends the process (SIGXFSZ)
//
// It commits a memo titled TITLE, on the day of the memo titled LIKE and long enough to make the
// user database outgrow the copy, then brings the copy up to date, which copies it whole. Exit 0
// when the copy was brought up to date, 1 when not.
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/WidgetHandOver.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    std::string fault = argc == 5 ? argv[4] : "";
    if (fault != "full" && fault != "kill") {
        std::fprintf(stderr, "usage: %s HOME LIKE TITLE full|kill\n", argv[0]);
        return 2;
    }
    qk::Sandbox::setHome(argv[1]);
    qk::setLogFile("");
    constexpr std::int64_t kSecond = 1590000100;
    if (!QKGlobal::SaveTovazodezadDataBase(
            "insert into bmemo(createtime,time,memo_type,title,content,syear,smonth,sdate,nyear,nmonth,ndate,hour,"
            "minute,day_of_week,cycle,interval,remind_type,country,lastTimeSet) "
            "select ?1,time,memo_type,?2,?3,syear,smonth,sdate,nyear,nmonth,ndate,hour,minute,day_of_week,"
            "cycle,interval,remind_type,country,lastTimeSet from bmemo where title = ?4",
            { kSecond * 1000, std::string(argv[3]), std::string(std::size_t(1) << 20, 'x'), std::string(argv[2]) })) {
        std::fprintf(stderr, "the memo was not saved\n");
        return 1;
    }
    struct stat copy { };
    if (::stat(WidgetHandOver::sharedDatabasePath().c_str(), &copy) != 0) {
        std::fprintf(stderr, "no copy\n");
        return 1;
    }
    // Every byte of the copy as it stands can be written again; none past it.
    if (fault == "full")
        std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit { rlim_t(copy.st_size), rlim_t(copy.st_size) };
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::fprintf(stderr, "cannot limit the file size\n");
        return 1;
    }
    bool followed = WidgetHandOver::followPendingChanges();
    qk::shutDownGlobalQueue();
    return followed ? 0 : 1;
}
