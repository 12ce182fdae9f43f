// The month grid's memo pass over a book of 10,000 memos: one month query, then the rows tested
// against each day of the month in memory. It runs on every month turn of the grid.
#include "LaunchedSeed.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxGuard.h"
#include "userdata/BmemoRow.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalMemoQueries.h"
#include "userdata/QKGlobalUserDatabase.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kMemos = 10000;

// A user database over the seed with memos of every rule spread over 2025 and 2026.
std::unique_ptr<qk::SandboxGuard> memoBook()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    std::string bundle = build ? std::string(build) + "/bundle" : std::string(QK_BUNDLE_DIR);
    auto sandbox = std::make_unique<qk::SandboxGuard>(qk::SandboxGuard::Options { bundle });
    launchedseed::place(bundle);

    static constexpr MemoCycle kRules[] = { MemoCycle::Once, MemoCycle::Once, MemoCycle::Once, MemoCycle::Daily,
        MemoCycle::Weekly, MemoCycle::Monthly, MemoCycle::Yearly, MemoCycle::LunarMonthly, MemoCycle::LunarYearly,
        MemoCycle::EveryNDays, MemoCycle::EveryNWeeks };
    static constexpr ReminderOffset kLeads[]
        = { ReminderOffset::None, ReminderOffset::AtStart, ReminderOffset::Minutes10, ReminderOffset::Day1 };
    std::vector<QKGlobal::SqlStatement> statements;
    std::string insert = "INSERT INTO bmemo VALUES(?1";
    for (int i = 2; i <= BmemoColumn::Count; ++i)
        insert += ",?" + std::to_string(i);
    insert += ")";
    for (int i = 0; i < kMemos; ++i) {
        MemoInput input;
        input.createSecond = 1700000000 + i;
        input.start = qk::dateFrom(2025 + i % 2, 1 + i % 12, 1 + i % 28, i % 24, i % 60);
        input.end = input.start;
        input.reminder = kLeads[i % std::size(kLeads)];
        input.cycle = kRules[i % std::size(kRules)];
        input.interval = 1 + i % 5;
        input.memoType = i % 7 == 0 ? MemoType::ImportantMemo : MemoType::Memo;
        input.title = "memo " + std::to_string(i);
        input.savedAt = input.start;
        statements.push_back({ insert, BmemoRow::derive(input).parameters() });
    }
    QKGlobal::SaveTovazodezadDataBaseInTransaction(statements);
    return sandbox;
}

} // namespace

// The whole pass the grid makes: query, per-day filter, titles and marks.
static void BM_MonthMemoMarks(benchmark::State& state)
{
    auto sandbox = memoBook();
    int month = 0;
    for (auto _ : state) {
        int shown = 1 + month++ % 12;
        std::vector<std::string> texts(QKGlobal::getDayCountOfaMonth(shown, 2026), "初一");
        benchmark::DoNotOptimize(QKGlobal::SetRUREDURToArray(texts, 2026, shown, static_cast<int>(texts.size())));
    }
}
BENCHMARK(BM_MonthMemoMarks)->Unit(benchmark::kMillisecond);

// The month query's rows filtered day by day through the per-day filter the day page can share.
static void BM_MonthQueryThenDailyFilter(benchmark::State& state)
{
    auto sandbox = memoBook();
    int month = 0;
    for (auto _ : state) {
        int shown = 1 + month++ % 12;
        int count = QKGlobal::getDayCountOfaMonth(shown, 2026);
        auto rows = QKGlobal::SelectVireCalendarBySql(QKGlobal::getYiJiRurEdurSql(2026, shown, 1, count), 37);
        std::size_t found = 0;
        for (int day = 1; day <= count; ++day)
            found += QKGlobal::getYiJiRurEdur(2026, shown, day, rows).size();
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_MonthQueryThenDailyFilter)->Unit(benchmark::kMillisecond);

// The month query alone, to tell the database's share from the filter's.
static void BM_MonthQueryOnly(benchmark::State& state)
{
    auto sandbox = memoBook();
    int month = 0;
    for (auto _ : state) {
        int shown = 1 + month++ % 12;
        int count = QKGlobal::getDayCountOfaMonth(shown, 2026);
        benchmark::DoNotOptimize(
            QKGlobal::SelectVireCalendarBySql(QKGlobal::getYiJiRurEdurSql(2026, shown, 1, count), 37));
    }
}
BENCHMARK(BM_MonthQueryOnly)->Unit(benchmark::kMillisecond);
