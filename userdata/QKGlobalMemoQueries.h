#pragma once

#include "platform/foundation/Dates.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The memo queries: which of the user's memos occur on a day, which remind on it, and what the
// month grid writes and marks on the days of a month. Rows are bmemo rows of 37 texts; months
// are 1-12 here, whatever the rows keep.
namespace QKGlobal {

// Which rules the month and day queries cover: the widget leaves the lunar monthly memos out.
enum class MonthQueryRules { All, WithoutLunarMonthly };

// The memos occurring on the day, before the end test (getDateBool) that the day page applies.
Rows getYiJiRurEdur(int year, int month, int day);
// Its statement with the day's values, for a reader of another copy of the user database.
SqlStatement getYiJiRurEdurStatement(int year, int month, int day, MonthQueryRules rules = MonthQueryRules::All);
// The memos whose reminder falls at their start on the day.
Rows getYiJiRurEdurTiXingZhuanYong(int year, int month, int day);
// The memos reminded ahead of their start on the day (from their reminder date on).
Rows getYiJiRurEdurTiQian(int year, int month, int day);
// The rows of the creation second among those the two queries above find on the day.
Rows dueRowsOfSecond(int year, int month, int day, std::int64_t createSecond);
Rows advanceRowsOfSecond(int year, int month, int day, std::int64_t createSecond);
// The texts of the two statements above, which a save runs right after its commit: compiling
// them takes longer than running them (SQLiteDatabase::prepare).
std::vector<std::string> rowsOfSecondStatements();

// The statement of every memo that can occur in the month; `day` is not used.
std::string getYiJiRurEdurSql(
    int year, int month, int day, int monthDayCount, MonthQueryRules rules = MonthQueryRules::All);
// The rows of a month query that occur on the day, in their order.
Rows getYiJiRurEdur(int year, int month, int day, const Rows& ruredurArray);

// One test per repeat rule (no rule 7): the row itself when it occurs on the day, else null.
const Row* getTodayRurEdur0(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur1(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur2(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur3(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur4(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur5(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur6(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur8(const Row& row, int year, int month, int day);
const Row* getTodayRurEdur9(const Row& row, int year, int month, int day);
// The row's occurrence on the day is not after the end of its series.
bool getDateBool(const Row& row, int year, int month, int day);

// Writes the month's memo titles into the grid's day texts (index day − 1) and returns the day
// marks: day → 1 when its first entry is important, else 0. Fails, writing nothing, when the
// memos cannot be read.
qk::Result<std::map<int, int>> readMemoDayMarks(std::vector<std::string>& texts, int year, int month);
// The same, with no marks when the memos cannot be read.
std::map<int, int> memoDayMarks(std::vector<std::string>& texts, int year, int month, int monthDayCount);
// The same marks keyed by "%d" of the day.
std::map<std::string, int> SetRUREDURToArray(std::vector<std::string>& texts, int year, int month, int monthDayCount);
// Writes the user's marked activities of the month into the day texts.
void SetYJBSToArray(std::vector<std::string>& texts, int year, int month);
// The activity key marked for the day; empty when none.
std::string GetYJBSYear(int year, int month, int day);
// The lunar month and day of the date's local day as four digits ("0815").
std::string gongTurnToNong(qk::Date date);

// Whether the month marks include the events imported from the device's calendar; the
// application delegate sets it at launch from the import setting.
int isSystemCalNum();
void setIsSystemCalNum(int value);

} // namespace QKGlobal
