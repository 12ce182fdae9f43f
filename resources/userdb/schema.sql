-- The user database as the application ships it. bmemo has the 35 columns of the table rebuild;
-- the upgrades add modifytime and lastTimeSet on the device. file holds the memo categories; its
-- column imageName is added at every launch.
CREATE TABLE bmemo (createtime long PRIMARY KEY,[time] long,[memo_type] integer,[title] varchar,[content] varchar,[icon] varchar,[file] varchar,[pictures] varchar,[records] varchar,[phone_num] VARCHAR,[syear] integer,[smonth] integer,[sdate] integer,[rsyear] integer,[rsmonth] INTEGER,[rsdate] INTEGER,[nyear] integer,[nmonth] integer,[ndate] integer,[rnyear] INTEGER,[rnmonth] INTEGER,[rndate] INTEGER,[hour] integer,[minute] integer,[rhour] INTEGER,[rminute] INTEGER,[week_of_month] integer,[day_of_week] INTEGER,[rday_of_week] integer,[weeks] varchar,[rweeks] VARCHAR,[interval] INTEGER,[cycle] integer,[remind_type] integer,[country] integer );
CREATE TABLE file (filename varchar);
