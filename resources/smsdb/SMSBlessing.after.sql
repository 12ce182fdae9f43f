UPDATE smsCategory SET FT = s2t(JT);
UPDATE SMSBlessing SET FT = s2t(JT) WHERE JT IS NOT NULL;
-- Category row 0 is the birthday; festival row n carries FestivalCategory n - 1.
UPDATE SMSBlessing SET FestivalCategory = (SELECT c.rowid - 2 FROM smsCategory c WHERE c.JT = SMSBlessing.Festival)
  WHERE SMScategory = 1;
-- A festival name that matches no category fails this insert.
CREATE TEMP TABLE unmatchedFestival (name TEXT CHECK (name IS NULL));
INSERT INTO unmatchedFestival SELECT coalesce(Festival, '?') FROM SMSBlessing
  WHERE SMScategory = 1 AND FestivalCategory IS NULL;
DROP TABLE unmatchedFestival;
-- The texts show in the order of the source: the first row of a festival has the highest ROW.
UPDATE SMSBlessing SET "ROW" = 100000 - id WHERE SMScategory = 1;
