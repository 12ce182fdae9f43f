-- The user database as the application ships it, with the whole current schema: bmemo has the
-- 35 columns of the table rebuild followed by modifytime and lastTimeSet, and file holds the memo
-- categories with their cover pictures. A memo saved in the first seconds after the first launch
-- finds every column; the upgrades only add them to databases of older versions.
CREATE TABLE bmemo (createtime long PRIMARY KEY,[time] long,[memo_type] integer,[title] varchar,[content] varchar,[icon] varchar,[file] varchar,[pictures] varchar,[records] varchar,[phone_num] VARCHAR,[syear] integer,[smonth] integer,[sdate] integer,[rsyear] integer,[rsmonth] INTEGER,[rsdate] INTEGER,[nyear] integer,[nmonth] integer,[ndate] integer,[rnyear] INTEGER,[rnmonth] INTEGER,[rndate] INTEGER,[hour] integer,[minute] integer,[rhour] INTEGER,[rminute] INTEGER,[week_of_month] integer,[day_of_week] INTEGER,[rday_of_week] integer,[weeks] varchar,[rweeks] VARCHAR,[interval] INTEGER,[cycle] integer,[remind_type] integer,[country] integer, modifytime long, lastTimeSet long);
CREATE TABLE file (filename varchar, imageName varchar);
