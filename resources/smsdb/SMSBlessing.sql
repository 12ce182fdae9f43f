-- The greeting library shipped as SMSBlessing.sqlite. A festival greeting names its category in
-- the column Festival; SMSBlessing.after.sql turns that name into FestivalCategory and stops the
-- build when a name matches no category.
CREATE TABLE smsCategory (JT TEXT NOT NULL, FT TEXT);
CREATE TABLE SMSBlessing (
  id INTEGER PRIMARY KEY,
  SMScategory INTEGER NOT NULL,
  Festival TEXT,
  FestivalCategory INTEGER,
  FavoriteYN INTEGER NOT NULL DEFAULT 0,
  JT TEXT,
  FT TEXT,
  selfWrite TEXT,
  "ROW" INTEGER
);
