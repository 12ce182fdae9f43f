#pragma once

#include <string>

// The main screen's upgrades of the user database, run a few seconds after it loads: new festival
// rows, the columns modifytime and lastTimeSet, and old rows moved from seconds to milliseconds.
namespace DatabaseUpgrades {

// The festival-row upgrade (once per installation). True once its rows have landed, so that the
// caller records it as done only then.
bool updateDataBase();
// Row 770 and the column lastTimeSet (once per installation); true once they have landed.
bool addDataAndAddColumn();
// The two upgrades above, each run once per book: recorded (UpgradeRecord, under the preference
// keys "updateBaseFlag" and "addDataAndColumn") only once its rows have landed, so that a program
// quit before then runs it at the next launch instead of losing it for good.
enum class OneTime { FestivalRows, Row770AndLastTimeSet };
bool hasRun(OneTime upgrade);
// Runs it and records it in one transaction, so that a program ended at any moment leaves the
// rows with their record or neither; true once both have landed.
bool runAndRecord(OneTime upgrade);
// At every launch: the column repair once (on a global queue, recorded as "BackUpRestore"), then
// the millisecond fix of rows with non-negative times.
void changeDatabase();
// At every launch: the millisecond fix of rows with negative times, and the founding years of the
// commemorations written into festival rows that lack them (the two upgrades above write them too).
void changeDatabase2bate();

enum class TimeSign { NonNegative, Negative };
// Rows of old versions keep createtime and time in seconds; this moves them to milliseconds.
// Rows already in milliseconds and built-in festival rows never match, so it may run any time.
// False when the update failed.
bool fixSecondsToMilliseconds(TimeSign sign);

// What the column repair did.
enum class ColumnRepair { Nothing, Rebuilt, ColumnsAdded, Failed };
ColumnRepair repairColumns();
// The same repair found by column names rather than by a probe row, together with the columns
// imageName and userNamed of table file: run at launch before any page can write, so that a memo saved in the
// first seconds finds every column. A current database is only read, never altered.
ColumnRepair repairSchema();
// The repair after a restore (setBackUpRestore): the columns, then, unless the table was rebuilt,
// the millisecond fixes. True when every step that had something to do did it.
bool repairRestored();
// Adds the column imageName to table file unless it is there; true when it is there afterwards.
bool alterImageNameColumn();
// The indexes of bmemo by rule and start day (cycle, syear, smonth, sdate), by rule and reminder
// day (cycle, rsyear, rsmonth, rsdate) and by rule and start time (cycle, time), made unless they
// are there; true when they are there afterwards. The month grid, the day page and the memo list
// read one-off memos through them; the day's reminder queries find each rule's rows through them
// instead of reading every row. Run after repairSchema, whose rebuild of the table would drop them.
bool addMemoIndexes();

} // namespace DatabaseUpgrades
