-- Descriptions of festivals for their notices, by the festival's caption key (jieRiName); the
-- third column is the description. Shipped empty: no sourced descriptions are at hand, so every
-- festival notice uses its caption in the standard sentence.
CREATE TABLE FestivalDesc (ID INTEGER PRIMARY KEY, jieRiName TEXT NOT NULL, jieRiDesc TEXT NOT NULL, jieRiType TEXT NOT NULL DEFAULT '');
