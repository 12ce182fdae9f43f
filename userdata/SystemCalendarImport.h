#pragma once

#include "platform/device/SystemCalendarStore.h"
#include "userdata/QKGlobalDatabase.h"

#include <string>
#include <vector>

// The launch-time copy of the device's own calendar into table systemBmemo of the user
// database: the events from a year back to a year ahead, birthdays completed from the address
// book. The application delegate runs it on the main thread when the import is switched on.
namespace SystemCalendarImport {

// Where the calendar files are read. The launch reads them on the worker pool, so a large or
// hostile calendar never holds up the first screen; the snapshot is replaced on the main loop.
enum class Reading { OnThisThread, OnWorkerPool };

// Makes the snapshot's table when there is none yet, asks for access and, when the calendar may
// be read, replaces the snapshot (requestCal). Without access the previous snapshot stays as it
// was (an empty one when there was none).
void getSystemData(Reading reading = Reading::OnThisThread);

// Reads the events around the installed clock's now and replaces systemBmemo with them: the
// drop, the creation and every batch of rows run as one transaction, so a failure anywhere
// leaves the previous snapshot whole.
void requestCal(const qk::SystemCalendarStore& store, Reading reading = Reading::OnThisThread);

// Replaces systemBmemo with these events in one transaction, logging each step; once it landed,
// BmemoStore's change notification tells the pages on screen.
void storeSnapshot(const std::vector<qk::CalendarEvent>& events);

// The statements that replace the snapshot with these events (sorted by start): the drop, the
// creation, then one insert per 500 events of the list, events of other calendars counted too.
// Birthdays are completed from the address book, which is read only when there is one.
std::vector<QKGlobal::SqlStatement> snapshotStatements(const std::vector<qk::CalendarEvent>& events);

// The person's name in the title of a birthday-calendar event ("“张三”的生日", "John’s Birthday").
std::string birthdayName(const std::string& title);

} // namespace SystemCalendarImport
