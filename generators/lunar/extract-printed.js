#!/usr/bin/env node
// Writes printed-months.tsv: every month of the lunar years 1810-1900 as the calendars printed in
// those years had it. Those calendars were reckoned with the astronomy of their day, and where a
// new moon fell near midnight they sometimes began a month a day apart from what an ephemeris
// gives. lunar-javascript carries correction tables taken from the printed calendars (in its
// ShouXingUtil: SB for the new moons and QB for the solar terms, applied to its own low-precision
// series for the years before 1960), so its months for these years are the printed ones.
// Run by hand after `npm ci` in this folder: `node extract-printed.js`. The table generator and the
// tests read only the written file, so neither needs node or the network.
'use strict';

const fs = require('fs');
const path = require('path');
const { LunarYear, Solar } = require('lunar-javascript');

const FIRST_YEAR = 1810;
const LAST_YEAR = 1900;
const PACKAGE = require('lunar-javascript/package.json');

function isoDay(julianDay) {
  const s = Solar.fromJulianDay(julianDay);
  const two = (n) => String(n).padStart(2, '0');
  return `${s.getYear()}-${two(s.getMonth())}-${two(s.getDay())}`;
}

const lines = [
  `# Months of the lunar years ${FIRST_YEAR}-${LAST_YEAR} as the calendars printed in those years had them.`,
  `# Source: the npm package ${PACKAGE.name} ${PACKAGE.version} (${PACKAGE.license} licence), whose correction`,
  '# tables reproduce the printed calendars. Written by extract-printed.js in this folder, do not edit.',
  '# lunar year\tmonth\tleap\tfirst day\tdays',
];
for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
  for (const month of LunarYear.fromYear(y).getMonths()) {
    if (month.getYear() !== y) continue;
    const number = Math.abs(month.getMonth());
    const leap = month.getMonth() < 0 ? 1 : 0;
    lines.push([y, number, leap, isoDay(month.getFirstJulianDay()), month.getDayCount()].join('\t'));
  }
}
fs.writeFileSync(path.join(__dirname, 'printed-months.tsv'), lines.join('\n') + '\n');
