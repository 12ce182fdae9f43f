-- Suitable (yi) and avoided (ji) activities by day officer (diyi, 建 = 0) and day pillar (dier, 甲子 = 0).
CREATE TABLE TGDZYJ (id INTEGER PRIMARY KEY, diyi INTEGER NOT NULL, dier INTEGER NOT NULL, yi TEXT NOT NULL, ji TEXT NOT NULL);
CREATE UNIQUE INDEX TGDZYJ_key ON TGDZYJ (diyi, dier);
