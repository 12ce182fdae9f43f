-- Festivals that have a web page on the content server, by page number and name in both scripts.
CREATE TABLE JieRiForHtmlTable (ID INTEGER PRIMARY KEY, JianTiName TEXT NOT NULL, FanTiName TEXT NOT NULL);
