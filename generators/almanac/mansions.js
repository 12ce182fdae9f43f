#!/usr/bin/env node
// Writes the birth chart's mansion explanations resources/plists/xingxiu.json and xingxiuFT.json:
// every mansion the chart's table (birthchart/BirthChart.cpp, kMansionRows) yields, keyed as the
// chart writes it ("室宿", in the traditional list "畢宿"), with its luck and verse from
// lunar-javascript (LunarUtil.XIU_LUCK, XIU_SONG); the traditional values by the `opencc` command.
// Run by hand after `npm ci` in this folder: `node mansions.js`.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { LunarUtil } = require('lunar-javascript');

const root = path.resolve(__dirname, '..', '..');
// The chart's own traditional forms of mansion names; every other name stays as it is.
const CHART_TRADITIONAL = { 毕: '畢', 参: '參', 张: '張', 娄: '婁', 斗: '鬥', 虚: '虛' };

function fail(message) {
  console.error('mansions.js: ' + message);
  process.exit(1);
}

function chartMansions() {
  const source = fs.readFileSync(path.join(root, 'birthchart', 'BirthChart.cpp'), 'utf8');
  const table = source.slice(source.indexOf('kMansionRows'));
  const rows = table.slice(0, table.indexOf('};')).match(/"([^"]+)"/g) || [];
  if (rows.length !== 30) fail(`expected 30 rows of the mansion table, found ${rows.length}`);
  const mansions = new Set();
  for (const row of rows) for (const c of [...row.slice(1, -1)]) mansions.add(c);
  return [...Object.keys(LunarUtil.XIU_LUCK)].filter((m) => mansions.has(m)).concat(
    [...mansions].filter((m) => !(m in LunarUtil.XIU_LUCK)),
  );
}

function text(mansion) {
  const song = LunarUtil.XIU_SONG[mansion];
  const luck = LunarUtil.XIU_LUCK[mansion];
  if (!song || !luck) fail(`no verse or luck for the mansion ${mansion}`);
  return `${mansion}宿${luck}。\n${song}`;
}

function toTraditional(value) {
  return execFileSync('opencc', ['-c', 's2t.json'], { input: value, encoding: 'utf8' });
}

function write(file, entries) {
  const records = entries.map(([key, value]) => `  ${JSON.stringify(key)}: ${JSON.stringify(value)}`);
  fs.writeFileSync(path.join(root, 'resources', 'plists', file), '{\n' + records.join(',\n') + '\n}\n');
}

const mansions = chartMansions();
const simplified = mansions.map((m) => [m + '宿', text(m)]);
const traditionalValues = toTraditional(simplified.map(([, value]) => value.replace(/\n/g, '\u2028')).join('\n'))
  .replace(/\n$/, '')
  .split('\n')
  .map((value) => value.replace(/\u2028/g, '\n'));
if (traditionalValues.length !== simplified.length) fail('opencc changed the number of lines');
const traditional = mansions.map((m, i) => [(CHART_TRADITIONAL[m] || m) + '宿', traditionalValues[i]]);
write('xingxiu.json', simplified);
write('xingxiuFT.json', traditional);
console.log(`${mansions.length} mansions`);
