#!/usr/bin/env node
// Writes the fate-phrase explanations resources/plists/MingzhongMingxiang.json and its
// traditional list MingzhongMingxiangFT.json, keyed by the phrases the birth-chart pages pass:
// the fate texts of resources/plists/MingList.json and the lucky-star names (fate-phrases.tsv),
// and every bone weight as the chart writes it (五两, 二两一; 兩 in the traditional list) with its
// verse (bone-weight-verses.tsv). The traditional list converts the values only, by the `opencc`
// command: the chart shows fate texts and star names in the simplified script in both scripts.
// Run by hand: `node fatephrases.js`.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');

const here = __dirname;
const plists = path.resolve(here, '..', '..', 'resources', 'plists');

function fail(message) {
  console.error('fatephrases.js: ' + message);
  process.exit(1);
}

function readTable(file) {
  return fs
    .readFileSync(path.join(here, file), 'utf8')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => line.split('\t'));
}

const digits = JSON.parse(fs.readFileSync(path.join(plists, 'liang qian.json'), 'utf8'));
// The chart's weight text of tenths of a liang: 五两, 二两一.
function weightText(tenths, liang) {
  return digits[String(Math.floor(tenths / 10))] + liang + digits[String(tenths % 10)];
}

const entries = [];
const fateTexts = new Set(Object.values(JSON.parse(fs.readFileSync(path.join(plists, 'MingList.json'), 'utf8'))));
for (const [phrase, text] of readTable('fate-phrases.tsv')) entries.push({ key: phrase, ftKey: phrase, text });
for (const fate of fateTexts)
  if (!entries.some((e) => e.key === fate)) fail(`no explanation for the fate text ${fate}`);
for (const [weight, verse] of readTable('bone-weight-verses.tsv')) {
  const tenths = Math.round(Number(weight) * 10);
  if (!(tenths >= 21 && tenths <= 72)) fail(`weight ${weight} out of range`);
  entries.push({ key: weightText(tenths, '两'), ftKey: weightText(tenths, '兩'), text: `${weight.replace('.', '两')}钱\n${verse}` });
}

const values = execFileSync('opencc', ['-c', 's2t.json'], { input: entries.map((e) => e.text.replace(/\n/g, '\u2028')).join('\n'), encoding: 'utf8' })
  .replace(/\n$/, '')
  .split('\n')
  .map((v) => v.replace(/\u2028/g, '\n'));
if (values.length !== entries.length) fail('opencc changed the number of lines');

function write(file, pairs) {
  const records = pairs.map(([key, value]) => `  ${JSON.stringify(key)}: ${JSON.stringify(value)}`);
  fs.writeFileSync(path.join(plists, file), '{\n' + records.join(',\n') + '\n}\n');
}
write('MingzhongMingxiang.json', entries.map((e) => [e.key, e.text]));
write('MingzhongMingxiangFT.json', entries.map((e, i) => [e.ftKey, values[i]]));
console.log(`${entries.length} phrases`);
