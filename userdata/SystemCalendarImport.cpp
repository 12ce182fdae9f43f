#include "userdata/SystemCalendarImport.h"

#include "platform/device/AddressBook.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "userdata/BmemoStore.h"
#include "userdata/UserDatabaseTables.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace SystemCalendarImport {

namespace {

constexpr int kEventsPerBatch = 500;
constexpr int kMemoTypeEvent = 6;
constexpr int kMemoTypeBirthday = 7;

const std::string kCreateStatement = UserDatabaseTables::createStatement(UserDatabaseTables::kSystemBmemo);

constexpr const char* kInsertHead
    = "insert into systemBmemo(createtime,time,memo_type,title,content, "
      "phone_num,syear,smonth,sdate,rsyear,rsmonth,rsdate,hour,minute,rhour,rminute,cycle,lastTimeSet) values";

int cycleOf(qk::RecurrenceFrequency frequency)
{
    switch (frequency) {
    case qk::RecurrenceFrequency::Daily:
        return 1;
    case qk::RecurrenceFrequency::Weekly:
        return 2;
    case qk::RecurrenceFrequency::Monthly:
        return 3;
    case qk::RecurrenceFrequency::Yearly:
    case qk::RecurrenceFrequency::None:
        return 0;
    }
    return 0;
}

std::string cutBefore(const std::string& text, const std::string& marker)
{
    auto found = text.find(marker);
    return found == std::string::npos ? text : text.substr(0, found);
}

// What a birthday row takes from the address book.
struct ContactDetails {
    long long birthYear { 0 };
    std::string note;
    std::string phone;
};

// The book is read once, at the first birthday, and only when there is one.
class ContactFinder {
public:
    ContactDetails find(const std::string& name)
    {
        if (!m_people) {
            qk::AddressBook book;
            book.requestAccess([](bool granted) { qk::NSLog(std::string("请求通讯录: ") + (granted ? "YES" : "NO")); });
            m_people = book.people();
        }
        if (name.empty())
            return {};
        for (const qk::Person& person : *m_people) {
            // Last name straight before first name; a missing part is left out.
            if (person.lastName.str() + person.firstName.str() != name)
                continue;
            ContactDetails details;
            if (person.birthday && person.birthday->year)
                details.birthYear = *person.birthday->year;
            details.note = person.note.str();
            if (!person.phoneNumbers.empty())
                details.phone = person.phoneNumbers.front().number;
            return details;
        }
        return {};
    }

private:
    std::optional<std::vector<qk::Person>> m_people;
};

struct Batch {
    std::string values;
    QKGlobal::SqlParameters texts;
    bool empty() const { return texts.empty(); }
};

// One row's tuple: the numbers are the import's own, the three texts are bound.
void append(
    Batch& batch, const qk::CalendarEvent& event, int memoType, const std::string& title, const ContactDetails& details)
{
    auto start = static_cast<long long>(std::floor(event.startDate.timeIntervalSince1970()));
    qk::DateComponents fields = qk::components(qk::Date(static_cast<double>(start)));
    size_t first = batch.texts.size() + 1;
    char tuple[400];
    std::snprintf(tuple, sizeof tuple,
        "(%lld, %lld, %d, ?%zu, ?%zu, ?%zu, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %lld)", start, start, memoType,
        first, first + 1, first + 2, fields.year, fields.month, fields.day, fields.year, fields.month, fields.day,
        fields.hour, fields.minute, fields.hour, fields.minute, cycleOf(event.firstRuleFrequency), details.birthYear);
    if (!batch.values.empty())
        batch.values += ",";
    batch.values += tuple;
    batch.texts.push_back(title);
    batch.texts.push_back(memoType == kMemoTypeBirthday ? details.note : event.notes);
    batch.texts.push_back(details.phone);
}

std::string describe(qk::Date date)
{
    return qk::DateFormatter("yyyy-MM-dd HH:mm:ss").stringFromDate(date);
}

} // namespace

std::string birthdayName(const std::string& title)
{
    std::string name = title;
    if (auto open = title.find("“"); open != std::string::npos) {
        auto begin = open + std::string("“").size();
        auto close = title.find("”", begin);
        if (close != std::string::npos)
            name = title.substr(begin, close - begin);
    }
    name = cutBefore(name, "’s");
    return cutBefore(name, " ");
}

std::vector<QKGlobal::SqlStatement> snapshotStatements(const std::vector<qk::CalendarEvent>& events)
{
    // Batch boundaries fall at every 500th event of the list, events that are passed over
    // included, so that a batch never holds more than 500 rows.
    std::vector<Batch> batches((events.size() + kEventsPerBatch - 1) / kEventsPerBatch);
    ContactFinder contacts;
    for (size_t i = 0; i < events.size(); ++i) {
        const qk::CalendarEvent& event = events[i];
        Batch& batch = batches[i / kEventsPerBatch];
        if (event.calendarKind == qk::CalendarKind::Local) {
            append(batch, event, kMemoTypeEvent, event.title, {});
        } else if (event.calendarKind == qk::CalendarKind::Birthday) {
            std::string name = birthdayName(event.title);
            append(batch, event, kMemoTypeBirthday, name, contacts.find(name));
        }
    }

    std::vector<QKGlobal::SqlStatement> statements {
        { "drop table if exists systemBmemo", {} },
        { kCreateStatement, {} },
    };
    for (Batch& batch : batches) {
        if (!batch.empty())
            statements.push_back({ kInsertHead + batch.values, std::move(batch.texts) });
    }

    return statements;
}

void getSystemData(Reading reading)
{
    qk::SystemCalendarStore store;
    store.requestAccessToEvents(
        [](bool granted) { qk::NSLog(std::string("请求访问系统日历: ") + (granted ? "YES" : "NO")); });
    // The pages that read the snapshot expect its table, which no import has made yet at the first
    // launch: an empty one says "no events" where a missing one is an error. Made before the
    // calendar is read, as the first screen reads the table while a read on the worker pool goes on.
    std::string createIfMissing = UserDatabaseTables::createIfMissingStatement(UserDatabaseTables::kSystemBmemo);
    if (!QKGlobal::SaveTovazodezadDataBaseInTransaction({ { createIfMissing, {} } }).committed)
        qk::logError("系统日历表新建失败");
    // Without access the phone hands over no events; replacing the snapshot with nothing would
    // throw away the events of the last launch for good.
    if (qk::SystemCalendarStore::authorizationStatus() != qk::AuthorizationStatus::Authorized) {
        qk::NSLog("系统日历无访问权限，保留上次导入的数据");
        return;
    }
    requestCal(store, reading);
}

void requestCal(const qk::SystemCalendarStore& store, Reading reading)
{
    qk::DateComponents now = qk::components(qk::Date(qk::now()));
    qk::CivilDate yearAgo = qk::addDays(now.civilDate(), -365);
    qk::CivilDate yearAhead = qk::addYears(now.civilDate(), 1);
    qk::Date oneDayAgo = qk::dateFrom(yearAgo.year, yearAgo.month, yearAgo.day, now.hour, now.minute, now.second);
    qk::Date oneYearFromNow
        = qk::dateFrom(yearAhead.year, yearAhead.month, yearAhead.day, now.hour, now.minute, now.second);
    qk::NSLog("oneDayAgo=" + describe(oneDayAgo));
    qk::NSLog("oneYearFromNow=" + describe(oneYearFromNow));

    if (reading == Reading::OnWorkerPool) {
        qk::dispatchGlobal(
            qk::Owner(), [store, oneDayAgo, oneYearFromNow] { return store.events(oneDayAgo, oneYearFromNow); },
            [](std::vector<qk::CalendarEvent> events) { storeSnapshot(events); });
        return;
    }
    storeSnapshot(store.events(oneDayAgo, oneYearFromNow));
}

void storeSnapshot(const std::vector<qk::CalendarEvent>& events)
{
    qk::NSLog("eventArray.count====" + std::to_string(events.size()));

    auto statements = snapshotStatements(events);
    auto result = QKGlobal::SaveTovazodezadDataBaseInTransaction(statements);
    if (result.committed) {
        qk::NSLog("系统日历表删除成功");
        qk::NSLog("系统日历表新建成功");
        for (size_t i = 2; i < statements.size(); ++i)
            qk::NSLog("系统日历表插入成功");
        // The pages already on screen (the month grid of the launch) read the snapshot before it
        // came; they show the imported events with the memos.
        qk::NotificationCenter::defaultCenter().post(BmemoStore::kDidChangeNotification);
        return;
    }
    if (result.completedStatements == 0)
        qk::logError("系统日历表删除失败");
    else if (result.completedStatements == 1)
        qk::logError("系统日历表新建失败");
    else
        qk::logError("系统日历表插入失败");
}

} // namespace SystemCalendarImport
