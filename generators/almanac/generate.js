#!/usr/bin/env node
// Writes the almanac text sources of data.sqlite3 and their captions:
//   resources/data/TGDZYJ.tsv, VaRirT.tsv, JYDATA.tsv, DailyWords.tsv,
//   resources/captions/almanac.tsv, the activity records of resources/plists/jrdesc.json and the
//   mansion explanations resources/plists/28xingxiu.json.
// Run by hand after `npm ci` in this folder: `node generate.js` (see resources/README.md).
// The build only reads the written files, so it never needs node or the network.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { Solar, LunarUtil } = require('lunar-javascript');

const here = __dirname;
const root = path.resolve(here, '..', '..');
const resources = path.join(root, 'resources');

const STEMS = '甲乙丙丁戊己庚辛壬癸';
const BRANCHES = '子丑寅卯辰巳午未申酉戌亥';
const ANIMALS = '鼠牛虎兔龙蛇马羊猴鸡狗猪';
// One character per stem and per branch, so that a pillar is two characters of the day's code.
const STEM_CODES = '0123456789';
const BRANCH_CODES = '0123456789AB';

const NOTHING_SUITABLE = '诸事不宜';
const LIBRARY_EMPTY = '无'; // the library's answer for an empty list
const NOTHING_TO_AVOID = '无';

const FIRST_DAY = { y: 1931, m: 1, d: 1 };
const LAST_DAY = { y: 2099, m: 12, d: 31 };

function fail(message) {
  console.error('generate.js: ' + message);
  process.exit(1);
}

function readTable(file) {
  return fs
    .readFileSync(path.join(here, file), 'utf8')
    .split('\n')
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => line.split('\t'));
}

function writeTsv(relative, header, rows) {
  for (const row of rows)
    for (const cell of row)
      if (/[\t\n]/.test(String(cell))) fail(`${relative}: a cell holds a tab or a line break`);
  const text = [header, ...rows].map((row) => row.join('\t')).join('\n') + '\n';
  fs.writeFileSync(path.join(resources, relative), text);
}

const jiaZiName = (i) => STEMS[i % 10] + BRANCHES[i % 12];
const jiaZiIndex = (stem, branch) => (6 * stem - 5 * branch + 60) % 60;
const pillarCode = (gz) => STEM_CODES[STEMS.indexOf(gz[0])] + BRANCH_CODES[BRANCHES.indexOf(gz[1])];

// The library answers an empty list with its placeholder, and in three day cells it puts
// "nothing suitable" among suitable activities; a list says one or the other, never both.
function suitableList(words) {
  if (words.length === 1 && words[0] === LIBRARY_EMPTY) return [NOTHING_SUITABLE];
  const activities = words.filter((w) => w !== NOTHING_SUITABLE);
  return activities.length > 0 ? activities : [NOTHING_SUITABLE];
}

function avoidedList(words) {
  if (words.length === 1 && words[0] === LIBRARY_EMPTY) return [NOTHING_TO_AVOID];
  return words;
}

// Day verdicts: the library keys them by month pillar and day pillar, but only the month's
// branch matters (checked below), and the branch with the day's branch fixes the day officer.
function dayVerdict(monthBranch, day) {
  const verdicts = new Set();
  let result = null;
  for (let stem = 0; stem < 10; ++stem) {
    if (stem % 2 !== monthBranch % 2) continue;
    const month = jiaZiName(jiaZiIndex(stem, monthBranch));
    const yi = suitableList(LunarUtil.getDayYi(month, jiaZiName(day)));
    const ji = avoidedList(LunarUtil.getDayJi(month, jiaZiName(day)));
    verdicts.add(JSON.stringify([yi, ji]));
    result = { yi, ji };
  }
  if (verdicts.size !== 1) fail(`day ${jiaZiName(day)}: the verdict depends on the month's stem`);
  return result;
}

function buildDayTable() {
  const rows = [];
  const byKey = new Map();
  for (let officer = 0; officer < 12; ++officer) {
    for (let day = 0; day < 60; ++day) {
      const monthBranch = (day % 12 - officer + 12) % 12;
      const { yi, ji } = dayVerdict(monthBranch, day);
      rows.push([rows.length + 1, officer, day, yi.join(' '), ji.join(' ')]);
      byKey.set(officer * 60 + day, { yi, ji });
    }
  }
  return { rows, byKey };
}

// Hour verdicts by day pillar and double hour; the hour's stem follows from the day's stem.
function buildHourTable() {
  const rows = [];
  for (let day = 0; day < 60; ++day) {
    const firstHourStem = ((day % 10) % 5) * 2;
    for (let hour = 0; hour < 12; ++hour) {
      const time = jiaZiName(jiaZiIndex((firstHourStem + hour) % 10, hour));
      const yi = suitableList(LunarUtil.getTimeYi(jiaZiName(day), time));
      const ji = avoidedList(LunarUtil.getTimeJi(jiaZiName(day), time));
      rows.push([rows.length + 1, day * 10, hour, yi.join(' '), ji.join(' ')]);
    }
  }
  return rows;
}

function* daysOfRange() {
  let solar = Solar.fromYmd(FIRST_DAY.y, FIRST_DAY.m, FIRST_DAY.d);
  for (;;) {
    yield solar;
    if (solar.getYear() === LAST_DAY.y && solar.getMonth() === LAST_DAY.m && solar.getDay() === LAST_DAY.d) return;
    solar = solar.next(1);
  }
}

const two = (n) => String(n).padStart(2, '0');

function buildDayRows(dayTable, codeOfWord) {
  const rows = [];
  for (const solar of daysOfRange()) {
    const lunar = solar.getLunar();
    // Year from the day of 立春, month from the day of its 节 term, as the calendar pages count them.
    const year = lunar.getYearInGanZhiByLiChun();
    const month = lunar.getMonthInGanZhi();
    const day = lunar.getDayInGanZhi();
    const dayIndex = LunarUtil.getJiaZiIndex(day);
    const monthBranch = BRANCHES.indexOf(month[1]);
    const officer = (dayIndex % 12 - monthBranch + 12) % 12;
    const { yi, ji } = dayTable.byKey.get(officer * 60 + dayIndex);
    const codes = (words) => words.map((w) => codeOfWord.get(w) || '').join('');
    rows.push([
      `${solar.getYear()}${two(solar.getMonth())}${two(solar.getDay())}`,
      officer,
      pillarCode(year) + pillarCode(month) + pillarCode(day),
      dayIndex,
      monthBranch,
      codes(ji),
      codes(yi),
    ]);
  }
  return rows;
}

// Sayings of the day: complete sentences of 增广贤文 in book order, a pair of half lines joined.
function buildDailyWords() {
  const file = path.join(here, 'node_modules', 'chinese-poetry', 'dist', 'mengxue', 'zengguangxianwen.json');
  const book = JSON.parse(fs.readFileSync(file, 'utf8'));
  const traditional = book.content.flatMap((chapter) => chapter.paragraphs).join('\n');
  const simplified = execFileSync('opencc', ['-c', 't2s.json'], { input: traditional, encoding: 'utf8' });
  // Lines that read as scorn of women, of the poor or of life, and crude or grim ones, are left out.
  const excluded = readTable('dailywords-excluded.tsv').map((row) => row[0]);
  const sentences = [];
  let pending = '';
  for (const line of simplified.split('\n')) {
    pending += line.trim();
    if (!/[。？！]$/.test(pending)) continue;
    sentences.push(pending);
    pending = '';
  }
  const seen = new Set();
  const kept = sentences.filter((s) => {
    if (seen.has(s) || excluded.some((word) => s.includes(word)) || [...s].length > 20) return false;
    seen.add(s);
    return true;
  });
  for (const word of excluded) if (!sentences.some((s) => s.includes(word))) fail(`no sentence holds ${word}`);
  const days = [];
  for (let m = 1; m <= 12; ++m) {
    const length = new Date(Date.UTC(2000, m, 0)).getUTCDate();
    for (let d = 1; d <= length; ++d) days.push(two(m) + two(d));
  }
  if (kept.length < days.length) fail(`only ${kept.length} sayings for ${days.length} days`);
  // Spread the days over the whole book rather than its first half.
  return days.map((time, i) => [i + 1, time, kept[Math.floor((i * kept.length) / days.length)], '增广贤文']);
}

// The almanac's 28 mansion entries in the order of its day rotation: mansion, luminary or
// element, animal and verdict. They are the keys of the explanation list and of the page's own
// mansion list, written with the mansions' true characters.
const MANSIONS = [
  '壁水貐吉', '奎木狼凶', '娄金狗吉', '胃土雉吉', '昴日鸡凶', '毕月乌吉', '觜火猴凶',
  '参水猿吉', '井木犴吉', '鬼金羊凶', '柳土獐凶', '星日马凶', '张月鹿吉', '翼火蛇凶',
  '轸水蚓吉', '角木蛟吉', '亢金龙凶', '氐土貉凶', '房日兔吉', '心月狐凶', '尾火虎吉',
  '箕水豹吉', '斗木獬吉', '牛金牛凶', '女土蝠凶', '虚日鼠凶', '危月燕凶', '室火猪吉',
];

// Each entry is explained by its mansion's verse from the library's mansion songs; the entry's
// element and verdict must be the library's, so a wrong entry cannot pick up another's verse.
function buildMansions() {
  const list = {};
  for (const entry of MANSIONS) {
    const chars = [...entry];
    if (chars.length !== 4) fail(`mansion entry ${entry} is not four characters`);
    const mansion = chars[0];
    const song = LunarUtil.XIU_SONG[mansion];
    if (!song) fail(`no verse for the mansion ${mansion}`);
    if (LunarUtil.ZHENG[mansion] !== chars[1]) fail(`${entry}: the library gives ${mansion} the element ${LunarUtil.ZHENG[mansion]}`);
    if (LunarUtil.XIU_LUCK[mansion] !== chars[3]) fail(`${entry}: the library gives ${mansion} the verdict ${LunarUtil.XIU_LUCK[mansion]}`);
    list[entry] = song;
  }
  if (new Set(Object.values(list)).size !== MANSIONS.length) fail('two mansion entries share a verse');
  return list;
}

function main() {
  const codes = readTable('codes.tsv');
  const glosses = new Map(readTable('glosses.tsv').map(([word, gloss]) => [word, gloss]));
  const codeOfWord = new Map(codes.map(([code, word]) => [word, code]));
  for (const [code, word] of codes) {
    if ([...code].length !== 1) fail(`code "${code}" is not one character`);
    if (!glosses.has(word)) fail(`no explanation for the coded word ${word}`);
  }

  const dayTable = buildDayTable();
  const hourRows = buildHourTable();
  const words = new Set();
  for (const row of [...dayTable.rows, ...hourRows])
    for (const w of `${row[3]} ${row[4]}`.split(' ')) if (w !== NOTHING_SUITABLE && w !== NOTHING_TO_AVOID) words.add(w);
  for (const w of words) if (!glosses.has(w)) fail(`no explanation for the word ${w}`);
  for (const w of glosses.keys()) if (!words.has(w)) fail(`explained word ${w} occurs in no list`);
  for (const [, word] of codes) if (!words.has(word)) console.warn(`note: coded word ${word} occurs in no day list`);

  writeTsv('data/TGDZYJ.tsv', ['id', 'diyi', 'dier', 'yi', 'ji'], dayTable.rows);
  writeTsv('data/VaRirT.tsv', ['id', 'gz', 'sc', 'yi', 'ji'], hourRows);
  writeTsv('data/JYDATA.tsv', ['JYDATE', 'JC', 'GZ', 'RI', 'YB', 'JI', 'YI'], buildDayRows(dayTable, codeOfWord));
  writeTsv('data/DailyWords.tsv', ['id', 'time', 'words', 'source'], buildDailyWords());

  // Every word gets exactly one caption key: the detail view explains a word once per key whose
  // caption equals it. Words without a search code are numbered in the library's word order.
  const uncoded = [...words].filter((w) => !codeOfWord.has(w));
  uncoded.sort((a, b) => LunarUtil.YI_JI.indexOf(a) - LunarUtil.YI_JI.indexOf(b));
  const keyOfWord = new Map(codes.map(([code, word]) => [word, 'YJX_' + code]));
  uncoded.forEach((w, i) => keyOfWord.set(w, 'YJW_' + String(i + 1).padStart(3, '0')));

  const captions = [];
  for (const [code, word] of codes) captions.push(['YJX_' + code, word]);
  for (const w of uncoded) captions.push([keyOfWord.get(w), w]);
  for (let i = 0; i < 10; ++i) captions.push(['TG_' + STEM_CODES[i], STEMS[i]]);
  for (let i = 0; i < 12; ++i) captions.push(['DZ_' + BRANCH_CODES[i], BRANCHES[i]]);
  for (let i = 0; i < 12; ++i) captions.push(['SX_' + BRANCH_CODES[i], ANIMALS[i]]);
  for (const [key, text] of readTable('groups.tsv')) captions.push([key, text]);
  fs.writeFileSync(
    path.join(resources, 'captions', 'almanac.tsv'),
    captions.map((row) => row.join('\t')).join('\n') + '\n',
  );

  // The description list is shared with the festival records: replace only the activity records.
  const jrdescPath = path.join(resources, 'plists', 'jrdesc.json');
  const jrdesc = fs.existsSync(jrdescPath) ? JSON.parse(fs.readFileSync(jrdescPath, 'utf8')) : {};
  for (const key of Object.keys(jrdesc)) if (/^YJ[XW]_/.test(key)) delete jrdesc[key];
  for (const [word, key] of [...keyOfWord].sort((a, b) => (a[1] < b[1] ? -1 : a[1] > b[1] ? 1 : 0)))
    jrdesc[key] = [word, '', '', glosses.get(word)];
  const records = Object.keys(jrdesc).map((key) => `  ${JSON.stringify(key)}: ${JSON.stringify(jrdesc[key])}`);
  fs.writeFileSync(jrdescPath, '{\n' + records.join(',\n') + '\n}\n');

  const mansions = buildMansions();
  const mansionRecords = Object.keys(mansions).map((key) => `  ${JSON.stringify(key)}: ${JSON.stringify(mansions[key])}`);
  fs.writeFileSync(path.join(resources, 'plists', '28xingxiu.json'), '{\n' + mansionRecords.join(',\n') + '\n}\n');

  console.log(`${dayTable.rows.length} day verdicts, ${hourRows.length} hour verdicts, ${words.size} activity words`);
}

main();
