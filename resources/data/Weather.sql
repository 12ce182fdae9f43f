-- Weather cities: a district of the city database (ZoneID, its division code), the name the
-- weather pages show, its city, the 9-digit weather id, and where its weather comes from
-- ("0" or "1" the content server's file /weather/<WeatherID>.txt, anything else the weather
-- data service). A sample: see resources/README.md.
CREATE TABLE Weather (ZoneID INTEGER, ZoneName TEXT, CityName TEXT, WeatherID TEXT, Source TEXT);
