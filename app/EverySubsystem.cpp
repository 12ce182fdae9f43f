#include "app/EverySubsystem.h"

#include "app/QKRootViewController.h"
#include "app/WallPages.h"
#include "memo/QKGlobalReminders.h"
#include "pages/Subsystems.h"
#include "userdata/UserFestivalIndex.h"

void registerEverySubsystem()
{
    // The calendar's festival texts read the user's festivals through the user database's index.
    UserFestivalIndex::install();
    registerAlmanacPages();
    registerCalendarPages();
    registerMemoBook();
    QKRootViewController::setOnTimer([](QKRootViewController& mainScreen) { QKGlobal::onTimer(mainScreen); });
    registerWallPages();
    registerAboutPage();
    registerFestivalPages();
    registerNotesPages();
    registerWeatherPages();
    registerToolsPages();
    registerSettingsPages();
    registerFortunePages();
    registerBirthChartPages();
    registerInfoPages();
}
