-- The weather city picker's database china_Province_city_zone. Its readers take the columns by
-- position, so their order is part of the format. Rows: the T_*.tsv files beside this one,
-- written by generators/citydb.
CREATE TABLE T_Province (ProName TEXT, ProID INTEGER);
CREATE TABLE T_City (CityName TEXT, ProID INTEGER, CityID INTEGER);
CREATE TABLE T_Zone (ZoneID INTEGER, ZoneName TEXT, CityID INTEGER);
