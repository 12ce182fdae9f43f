// Writes the festival and solar-term records of the description list and the tables the
// description page reads beside it, from sources the project already ships:
//   - resources/plists/jrdesc.json: every record except the almanac activity records (YJX_/YJW_,
//     written by generate.js) is replaced:
//       - festivals: one record per key of captions/festivals.tsv, its time line the date rule of
//         its rows in userdb/bmemo.tsv, its body the project's own text of festival-texts.tsv;
//       - public holidays that no festival row names (captions/holiday-descriptions.tsv), the
//         index's 节气起源 and its two glossary entries: the text of festival-texts.tsv;
//       - solar terms: the text of festival-texts.tsv, then the Sun's longitude at the term, the
//         range of its dates 1901-2100 and the term's three pentads (七十二候, lunar-javascript's
//         LunarUtil.WU_HOU);
//       - the general solar-term entry and the mnemonic made of the terms' first characters;
//       - the built-in joke of every day (XIAOHUA…): the content server's joke of that month and
//         day, resources/sample-content/humorous/<MMdd>.txt, so that the card has the day's own
//         joke when the server cannot be reached;
//       - the built-in history keys, for which no source could be had: samples that say what they
//         are (see samples.json);
//   - resources/data/jieqi.tsv: each term's date range as a year-free text;
//   - resources/data/explain.tsv: the first observance of the festivals kept from a founding year;
//   - resources/data/pictureLocal.tsv: the pictures the bundle ships for description pages;
//   - resources/data/todayInHistory.tsv: the sample rows of samples.json.
// A festival whose caption is the Chinese name that npm date-holidays gives one of its regions'
// holidays (traditional names converted by OpenCC t2s) takes that holiday's English name:
// "春节(Spring Festival)".
// Run by hand: cd generators/almanac && npm ci && node descriptions.js
'use strict';

const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { LunarUtil, Lunar } = require('lunar-javascript');

const resources = path.join(__dirname, '..', '..', 'resources');
const read = (relative) => fs.readFileSync(path.join(resources, relative), 'utf8');

function readCaptions(relative) {
  const captions = new Map();
  for (const line of read(relative).split('\n')) {
    if (!line || line.startsWith('#') || !line.includes('\t')) continue;
    const [key, text] = line.split('\t');
    captions.set(key, text);
  }
  return captions;
}

const festivalCaptions = readCaptions('captions/festivals.tsv');
const holidayCaptions = readCaptions('captions/holiday-descriptions.tsv');
const indexCaptions = readCaptions('captions/festival-index.tsv');

// The project's own short texts, one per key; a key a list shows without a text stops the run.
const texts = new Map();
for (const line of fs.readFileSync(path.join(__dirname, 'festival-texts.tsv'), 'utf8').split('\n')) {
  if (!line || line.startsWith('#')) continue;
  const [key, text] = line.split('\t');
  if (!text || texts.has(key)) throw new Error(`festival-texts.tsv: ${key} has no text or two`);
  texts.set(key, text);
}
function textOf(key) {
  if (!texts.has(key)) throw new Error(`festival-texts.tsv has no text for ${key}`);
  return texts.get(key);
}
const regionCaptions = readCaptions('captions/regions.tsv');
const samples = JSON.parse(fs.readFileSync(path.join(__dirname, 'samples.json'), 'utf8'));

// Region codes of bmemo.country, as the engine's FestivalRegionCode gives them.
const regionOfCode = new Map([
  [1, 'QKGJ_CN'], [2, 'QKGJ_HK'], [3, 'QKGJ_TW'], [4, 'QKGJ_XJP'], [5, 'QKGJ_MLXY'], [6, 'QKGJ_USA'],
  [7, 'QKGJ_JND'], [8, 'QKGJ_ENG'], [9, 'QKGJ_HG'], [10, 'QKGJ_AM'], [11, 'QKGJ_ADLY'],
  [100, 'QKWorldFestval'], [101, 'QKGJ_FJ'], [102, 'QKGJ_YSLJ'],
]);

function readRows() {
  const lines = read('userdb/bmemo.tsv').split('\n').filter((line) => line);
  const columns = lines[0].split('\t');
  return lines.slice(1).map((line) => {
    const cells = line.split('\t');
    const row = {};
    columns.forEach((column, i) => { row[column] = cells[i] === '\\N' ? '' : cells[i]; });
    return row;
  });
}

const weekdays = ['', '星期日', '星期一', '星期二', '星期三', '星期四', '星期五', '星期六'];
const ordinals = ['', '第一个', '第二个', '第三个', '第四个', '第五个'];

function dateRule(row) {
  switch (Number(row.cycle)) {
  case 4:
    return `公历${Number(row.smonth) + 1}月${Number(row.sdate)}日`;
  case 6:
    return `农历${LunarUtil.MONTH[Number(row.nmonth)]}月${LunarUtil.DAY[Number(row.ndate)]}`;
  case 7:
    return `公历${Number(row.smonth) + 1}月${ordinals[Number(row.week_of_month)]}${weekdays[Number(row.day_of_week)]}`;
  default:
    return '日期逐年不同';
  }
}

// Days the engine computes rather than keeps as rows (engine/QKGlobalDayFestivals.cpp and the
// weekday table of engine/FestivalTables.cpp), with the rule it uses.
const computedDays = {
  QMJQingMingFestival: ['清明节气当天', '本历在清明节气当天列出清明节。'],
  HanshijieFestival: ['清明节气前一天', '本历在清明节气的前一天列出寒食节。'],
  DZwintersolstice: ['冬至节气当天', '本历在冬至节气当天列出冬至节。'],
  GJMFJFeastval: ['公历1月最后一个星期日', ''],
  QGZCRFeastval: ['公历5月第三个星期日', ''],
  GJLRJFeastval: ['公历9月第四个星期日', ''],
  SJZFRWorldHabitatDay: ['公历10月第一个星期一', ''],
  GJJZRFeastval: ['公历10月第二个星期三', ''],
  SJSJRFeastval: ['公历10月第二个星期四', ''],
};

// The nines of winter and the dog days, by the rules the calendar computes them with.
const nines = ['Yijiu', 'Erjiu', 'Sanjiu', 'Sijiu', 'Wujiu', 'Liujiu', 'Qijiu', 'Bajiu', 'Jiujiu'];
function seasonalRecords(captions) {
  const records = {};
  nines.forEach((key, index) => {
    const name = captions.get(key);
    const start = index === 0 ? '从冬至当天起' : `从冬至起第${9 * index + 1}天起`;
    records[key] = [name, '', '', `数九从冬至当天开始，每九天为一九，共九个九天。${name}${start}，共九天。`, '无图'];
  });
  const dogDays = {
    Chufu: '夏至起第三个庚日为初伏。',
    Zhongfu: '初伏之后十天为中伏。',
    Mofu: '立秋起第一个庚日为末伏。',
  };
  for (const [key, rule] of Object.entries(dogDays)) {
    records[key] = [captions.get(key), '', '', `三伏按干支纪日推算（夏至当天算起）：${rule}`, '无图'];
  }
  return records;
}

// Chinese holiday name → English name, from date-holidays' Chinese and English names of the
// holidays of the regions the calendar lists, over a few years (moving holidays included).
async function englishNames() {
  const { default: Holidays } = await import('date-holidays');
  const pairs = [];
  for (const region of ['CN', 'HK', 'TW', 'SG', 'US', 'GB', 'AU', 'CA', 'MY']) {
    for (const year of [2024, 2025, 2026]) {
      const chinese = new Holidays(region, { languages: ['zh'] }).getHolidays(year, 'zh');
      const english = new Holidays(region).getHolidays(year, 'en');
      chinese.forEach((holiday, i) => {
        if (english[i] && english[i].date === holiday.date && !/substitute|更换/.test(english[i].name + holiday.name))
          pairs.push([holiday.name, english[i].name]);
      });
    }
  }
  const simplified = execFileSync('opencc', ['-c', 't2s'], { input: pairs.map(([zh]) => zh).join('\n') })
    .toString().split('\n');
  const names = new Map();
  pairs.forEach(([, en], i) => {
    const zh = simplified[i];
    if (/\p{Script=Han}/u.test(zh) && !names.has(zh)) names.set(zh, en);
  });
  return names;
}

function festivalRecord(key, name, rows, english) {
  const shown = english.has(name) ? `${name}(${english.get(name)})` : name;
  if (!rows.length && computedDays[key]) {
    const [time] = computedDays[key];
    return [shown, time, '', textOf(key), samples.pictures[key] || '无图'];
  }
  const byRegion = new Map();
  for (const row of rows) {
    const region = regionCaptions.get(regionOfCode.get(Number(row.country)));
    if (!region) continue;
    if (!byRegion.has(region)) byRegion.set(region, new Set());
    byRegion.get(region).add(dateRule(row));
  }
  const rules = new Set([...byRegion.values()].flatMap((set) => [...set]));
  let time = '';
  if (rules.size === 1) {
    time = [...rules][0];
  } else {
    time = [...byRegion].map(([region, set]) => `${region}：${[...set].join('、')}`).join('；');
  }
  return [shown, time, '', textOf(key), samples.pictures[key] || '无图'];
}

// The solar terms by key, in the order of LunarUtil.JIE_QI (from the winter solstice), which is
// also the order of the pentads of LunarUtil.WU_HOU.
const termKeys = {
  冬至: 'DZ_JQ', 小寒: 'XH_JQ', 大寒: 'DH_JQ', 立春: 'LC_JQ', 雨水: 'YS_JQ', 惊蛰: 'JZ_JQ', 春分: 'CF_JQ',
  清明: 'QM_JQ', 谷雨: 'GY_JQ', 立夏: 'LX_JQ', 小满: 'XM_JQ', 芒种: 'MZ_JQ', 夏至: 'XZ_JQ', 小暑: 'XS_JQ',
  大暑: 'DS_JQ', 立秋: 'LQ_JQ', 处暑: 'CS_JQ', 白露: 'BL_JQ', 秋分: 'QF_JQ', 寒露: 'HL_JQ', 霜降: 'SJ_JQ',
  立冬: 'LD_JQ', 小雪: 'XX_JQ', 大雪: 'DX_JQ',
};
const termNames = LunarUtil.JIE_QI.slice(0, 24);

function termDateRanges() {
  const ranges = new Map();
  for (let year = 1901; year <= 2100; ++year) {
    const table = Lunar.fromYmd(year, 6, 1).getJieQiTable();
    for (const name of termNames) {
      const solar = table[name];
      if (!solar || solar.getYear() < 1901 || solar.getYear() > 2100) continue;
      const month = solar.getMonth();
      const day = solar.getDay();
      const range = ranges.get(name) || { month, first: day, last: day };
      if (range.month !== month) throw new Error(`${name} moves between months`);
      range.first = Math.min(range.first, day);
      range.last = Math.max(range.last, day);
      ranges.set(name, range);
    }
  }
  return ranges;
}

function termRecords(ranges) {
  const records = {};
  const jieqi = [];
  termNames.forEach((name, index) => {
    const key = termKeys[name];
    if (festivalCaptions.get(key) !== name) throw new Error(`caption of ${key} is not ${name}`);
    const longitude = (270 + 15 * index) % 360;
    const { month, first, last } = ranges.get(name);
    const span = `每年公历${month}月${first}日至${month}月${last}日之间`;
    const pentads = LunarUtil.WU_HOU.slice(3 * index, 3 * index + 3);
    const body = `${textOf(key)}太阳到达黄经${longitude}°时为${name}，${span}（1901年至2100年）。`
      + `${name}三候：初候${pentads[0]}，二候${pentads[1]}，三候${pentads[2]}。`;
    records[key] = [name, '', '', body, samples.pictures[key] || '无图'];
    jieqi.push([name, span]);
  });
  const fromSpring = [...termNames.slice(3), ...termNames.slice(0, 3)];
  records.ESSJQ_JQ = ['二十四节气', '', '',
    '二十四节气按太阳在黄道上的位置划分，太阳每走过黄经15°为一个节气：'
      + fromSpring.map((name) => `${name}（${(270 + 15 * termNames.indexOf(name)) % 360}°）`).join('、') + '。',
    '无图'];
  // The mnemonic strings the terms' own characters together, season by season.
  records.JQG_JQ = ['节气歌', '', '', '春雨惊春清谷天，夏满芒夏暑相连，秋处露秋寒霜降，冬雪雪冬小大寒。', '无图'];
  return { records, jieqi };
}

function tsv(header, rows) {
  const cell = (value) => String(value).replace(/\\/g, '\\\\').replace(/\t/g, '\\t').replace(/\n/g, '\\n');
  return [header, ...rows].map((row) => row.map(cell).join('\t')).join('\n') + '\n';
}

async function main() {
  const english = await englishNames();
  const rows = readRows();
  const rowsByTitle = new Map();
  for (const row of rows) {
    if (!rowsByTitle.has(row.title)) rowsByTitle.set(row.title, []);
    rowsByTitle.get(row.title).push(row);
  }

  const records = {};
  const explain = [];
  for (const [key, name] of festivalCaptions) {
    if (key.endsWith('_JQ')) continue;
    const festivalRows = rowsByTitle.get(name) || [];
    records[key] = festivalRecord(key, name, festivalRows, english);
    // The first observance: the festival's fixed solar date in the year it is kept from.
    const founded = festivalRows.filter((row) => Number(row.syear) > 0 && Number(row.cycle) === 4);
    if (founded.length) {
      const row = founded.reduce((a, b) => (Number(a.syear) <= Number(b.syear) ? a : b));
      explain.push([explain.length + 1, name, regionOfCode.get(Number(row.country)), '', Number(row.syear),
        Number(row.smonth) + 1, Number(row.sdate), '']);
    }
  }
  const terms = termRecords(termDateRanges());
  Object.assign(records, terms.records);
  Object.assign(records, seasonalRecords(readCaptions('captions/calendar.tsv')));
  for (const [key, name] of holidayCaptions) records[key] = festivalRecord(key, name, [], english);
  records.JQQYS_JQ = [indexCaptions.get('JQQYS_JQ'), '', '', textOf('JQQYS_JQ'), '无图'];
  for (const key of ['BHXYQLFZ', 'ZQXYFHFZ']) records[key] = [indexCaptions.get(key), '', '', textOf(key)];
  for (const key of texts.keys()) if (!records[key]) throw new Error(`festival-texts.tsv: ${key} names no record`);
  Object.assign(records, samples.records);
  Object.assign(records, jokeRecords());

  const jrdescPath = path.join(resources, 'plists', 'jrdesc.json');
  const jrdesc = JSON.parse(fs.readFileSync(jrdescPath, 'utf8'));
  for (const key of Object.keys(jrdesc)) if (!/^YJ[XW]_/.test(key)) delete jrdesc[key];
  Object.assign(jrdesc, records);
  const lines = Object.keys(jrdesc).map((key) => `  ${JSON.stringify(key)}: ${JSON.stringify(jrdesc[key])}`);
  fs.writeFileSync(jrdescPath, '{\n' + lines.join(',\n') + '\n}\n');

  const data = path.join(resources, 'data');
  fs.writeFileSync(path.join(data, 'jieqi.tsv'), tsv(['name', 'time'], terms.jieqi));
  fs.writeFileSync(path.join(data, 'explain.tsv'),
    tsv(['ID', 'name', 'region', 'basis', 'year', 'month', 'day', 'remark'], explain));
  fs.writeFileSync(path.join(data, 'pictureLocal.tsv'), tsv(['pictureName'], samples.pictureLocal.map((name) => [name])));
  fs.writeFileSync(path.join(data, 'todayInHistory.tsv'),
    tsv(['date', 'picture', 'time', 'title', 'content'], samples.todayInHistory));
}

// The description list's key of a day's joke, as the program spells it: the month as a number in
// pinyin, the day as its two digits ("XIAOHUA" + "shier" + "erwu"), so that no two days share a key;
// the first of January keeps its older spelling.
function jokeKey(month, day) {
  const digits = ['ling', 'yi', 'er', 'san', 'si', 'wu', 'liu', 'qi', 'ba', 'jiu'];
  const number = (value) => (value >= 20 ? digits[Math.floor(value / 10)] : '') + (value >= 10 ? 'shi' : '') + (value % 10 ? digits[value % 10] : '');
  if (month === 1 && day === 1) return 'XIAOHUAyiyi';
  return 'XIAOHUA' + number(month) + digits[Math.floor(day / 10)] + digits[day % 10];
}

// "title|||body" of every day of a leap year, as [title, '', '', body].
function jokeRecords() {
  const records = {};
  const folder = path.join(resources, 'sample-content', 'humorous');
  for (let date = new Date(Date.UTC(2024, 0, 1)); date.getUTCFullYear() === 2024; date.setUTCDate(date.getUTCDate() + 1)) {
    const month = date.getUTCMonth() + 1;
    const day = date.getUTCDate();
    const file = String(month).padStart(2, '0') + String(day).padStart(2, '0') + '.txt';
    const text = fs.readFileSync(path.join(folder, file), 'utf8');
    const at = text.indexOf('|||');
    if (at <= 0) throw new Error(`${file}: no "title|||body"`);
    const key = jokeKey(month, day);
    if (key in records) throw new Error(`${file}: its key ${key} is another day's`);
    records[key] = [text.slice(0, at), '', '', text.slice(at + 3)];
  }
  return records;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
