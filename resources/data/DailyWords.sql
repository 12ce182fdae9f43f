-- The saying of the day, keyed by "MMdd"; source names the book it is taken from.
CREATE TABLE DailyWords (id INTEGER PRIMARY KEY, time TEXT NOT NULL UNIQUE, words TEXT NOT NULL, source TEXT NOT NULL);
