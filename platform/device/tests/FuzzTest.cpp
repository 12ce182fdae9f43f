#include "platform/device/AddressBook.h"
#include "platform/device/SystemCalendarStore.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "testing/MutationFuzzer.h"
#include "testing/SandboxTest.h"

using namespace qk;
using qk::testing::MutationFuzzer;

using FuzzTest = SandboxTest;

TEST_F(FuzzTest, CalendarsFromMutatedFiles)
{
    auto seeds = MutationFuzzer::sourceFiles("testing/fuzz/seeds", { ".ics" });
    seeds.push_back(HostileFiles::perSecondZoneCalendar(""));
    ASSERT_GE(seeds.size(), 2u);
    std::string folder = files::join(Sandbox::device(), "Calendar");
    files::createDirectories(folder);
    // Small budgets: a mutant may well repeat every second.
    SystemCalendarStore::Budget budget;
    budget.occurrencesPerEvent = 2000;
    budget.occurrencesPerRead = 5000;
    budget.zoneChangesPerRule = 500;
    SystemCalendarStore store(folder, budget);
    setLogFile("");
    MutationFuzzer::Options options;
    options.iterations = 4000;
    int count = MutationFuzzer(seeds, options).run("ics", [&](std::string_view text) {
        files::write(files::join(folder, "fuzz.ics"), text);
        for (const CalendarEvent& event : store.events(dateFrom(2019, 1, 1), dateFrom(2021, 1, 1)))
            EXPECT_LE(event.startDate, event.endDate);
    });
    EXPECT_GT(count, 100);
}

TEST_F(FuzzTest, ContactsFromMutatedCards)
{
    auto seeds = MutationFuzzer::sourceFiles("testing/fuzz/seeds", { ".vcf" });
    ASSERT_FALSE(seeds.empty());
    int count = MutationFuzzer(seeds).run("vcf", [](std::string_view text) {
        for (const Person& person : AddressBook::parse(text))
            EXPECT_LE(person.firstName.size() + person.lastName.size(), text.size() * 3);
    });
    EXPECT_GT(count, 100);
}
