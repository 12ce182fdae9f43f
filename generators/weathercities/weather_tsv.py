#!/usr/bin/env python3
# Writes resources/data/Weather.tsv from resources/data/WeatherIds.txt and the picker's districts:
#   weather_tsv.py resources/data/WeatherIds.txt resources/citydb/T_Zone.tsv > resources/data/Weather.tsv
import sys, csv, collections
src, zones_path = sys.argv[1], sys.argv[2]
rows = []  # (id, name, city, codes)
prefix = city = None
for line in open(src, encoding='utf-8'):
    line = line.rstrip('\n')
    if not line or line.startswith('#'):
        continue
    if line.startswith('@'):
        prefix, city = line[1:].split(' ', 1)
        continue
    suffix, name, codes = line.split(' ')
    wid = prefix + suffix
    assert len(wid) == 9, line
    rows.append((wid, name, city, codes.split('|')))
zones = [r for r in csv.DictReader(open(zones_path, encoding='utf-8'), delimiter='\t')]
codes = {}
for wid, name, city, cs in rows:
    for c in cs:
        codes.setdefault(c, wid)
covered = sum(1 for z in zones if z['ZoneID'] in codes)
print(len(rows), 'ids', len(zones), 'zones', covered, 'covered', file=sys.stderr)
missing = [z for z in zones if z['ZoneID'] not in codes]
for z in missing[:80]:
    print('missing', z['ZoneID'], z['ZoneName'], file=sys.stderr)

def stripped(name):
    for suffix in ('群岛', '区', '县', '市'):
        if name.endswith(suffix) and len(name) > len(suffix) + 1:
            return name[: -len(suffix)]
    return name

out = []
seen = set()
for wid, name, city, cs in rows:
    for c in cs:
        # Province codes name no district the picker offers, unless a row has nothing else
        # (台湾省, which the picker offers as its own one district).
        if not c.endswith('0000') or len(cs) == 1:
            out.append((c, name, city, wid))
for z in missing:
    hits = [r for r in rows if r[1] == stripped(z['ZoneName']) and any(c[:4] == z['ZoneID'][:4] for c in r[3])]
    if len(hits) == 1:
        wid, name, city, _ = hits[0]
        out.append((z['ZoneID'], name, city, wid))
        print('by name', z['ZoneID'], z['ZoneName'], wid, file=sys.stderr)
    else:
        print('no id', z['ZoneID'], z['ZoneName'], file=sys.stderr)
# The hot-city chooser names Pudong by its short name.
out.append(('310115', '浦东', '上海', '101020600'))
# A prefecture's own row comes before districts of the same name elsewhere (西安 the city before
# 西安 the district of 牡丹江), since the hot-city chooser takes the first row of a name.
out.sort(key=lambda r: r[1] != r[2])
dupes = collections.Counter(r[0] for r in out)
print('codes with two ids:', [c for c, n in dupes.items() if n > 1], file=sys.stderr)
content = {'101010100', '101020100'}
w = sys.stdout
w.write('ZoneID\tZoneName\tCityName\tWeatherID\tSource\n')
for c, name, city, wid in out:
    w.write(f'{c}\t{name}\t{city}\t{wid}\t{"1" if wid in content else "2"}\n')
