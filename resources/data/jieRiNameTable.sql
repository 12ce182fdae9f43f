-- Festival names in both scripts: the month grid shows a built-in festival's traditional name.
CREATE TABLE jieRiNameTable (jieRiTitle TEXT PRIMARY KEY, jieRiTitleFT TEXT);
