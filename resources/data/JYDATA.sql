-- One row per day: date, day officer (JC), six-character code of the year, month and day pillars (GZ),
-- day pillar (RI), month branch (YB), and the search codes whose words are avoided (JI) and suitable (YI).
CREATE TABLE JYDATA (JYDATE TEXT PRIMARY KEY, JC INTEGER NOT NULL, GZ TEXT NOT NULL, RI INTEGER NOT NULL, YB INTEGER NOT NULL, JI TEXT NOT NULL, YI TEXT NOT NULL);
