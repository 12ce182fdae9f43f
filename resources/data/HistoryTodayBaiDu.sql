-- The history partner's page of each day of the year (366 rows, 29 February included): the day
-- "MMdd" and the page's path on the partner host, which the program joins to the partners' base
-- address. The paths are this program's own address scheme for that host; the local content
-- server answers them all with one sample page (sample-content/outside/partners/history/).
CREATE TABLE HistoryTodayBaiDu (date TEXT PRIMARY KEY, url TEXT NOT NULL);
