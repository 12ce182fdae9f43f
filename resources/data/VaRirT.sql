-- Suitable and avoided activities of a double hour: gz / 10 is the day pillar (甲子 = 0), sc the hour (子 = 0).
CREATE TABLE VaRirT (id INTEGER PRIMARY KEY, gz INTEGER NOT NULL, sc INTEGER NOT NULL, yi TEXT NOT NULL, ji TEXT NOT NULL);
CREATE UNIQUE INDEX VaRirT_key ON VaRirT (gz, sc);
