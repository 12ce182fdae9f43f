-- The star sign of every day of the year, 29 February included: DATE is the day as "M月D日"
-- (no leading zeros) and XZ a one-letter code whose caption is XZ_<letter>. Generated here from
-- the conventional tropical-zodiac date ranges; the first day of each sign is listed in
-- resources/README.md.
CREATE TABLE Xingzuoo (DATE TEXT PRIMARY KEY, XZ TEXT NOT NULL);
WITH RECURSIVE days(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM days WHERE n < 365),
  dated(month, day) AS (
    SELECT CAST(strftime('%m', date('2000-01-01', '+' || n || ' days')) AS INTEGER),
           CAST(strftime('%d', date('2000-01-01', '+' || n || ' days')) AS INTEGER)
    FROM days)
INSERT INTO Xingzuoo (DATE, XZ)
SELECT month || '月' || day || '日',
  CASE
    WHEN month * 100 + day BETWEEN 321 AND 419 THEN 'A'
    WHEN month * 100 + day BETWEEN 420 AND 520 THEN 'B'
    WHEN month * 100 + day BETWEEN 521 AND 621 THEN 'C'
    WHEN month * 100 + day BETWEEN 622 AND 722 THEN 'D'
    WHEN month * 100 + day BETWEEN 723 AND 822 THEN 'E'
    WHEN month * 100 + day BETWEEN 823 AND 922 THEN 'F'
    WHEN month * 100 + day BETWEEN 923 AND 1023 THEN 'G'
    WHEN month * 100 + day BETWEEN 1024 AND 1122 THEN 'H'
    WHEN month * 100 + day BETWEEN 1123 AND 1221 THEN 'I'
    WHEN month * 100 + day >= 1222 OR month * 100 + day <= 119 THEN 'J'
    WHEN month * 100 + day BETWEEN 120 AND 218 THEN 'K'
    ELSE 'L'
  END
FROM dated;
