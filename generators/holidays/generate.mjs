// Builds resources/plists/jiaridays.json, jiaritx.json and jiari.json from the pinned
// sources named in resources/README.md. Run with `npm ci && npm run generate` in this folder;
// the outputs are committed, so the build itself never needs node or the network.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';
import Holidays from 'date-holidays';

const require = createRequire(import.meta.url);
const here = path.dirname(fileURLToPath(import.meta.url));
const plists = path.resolve(here, '../../resources/plists');
const FIRST_YEAR = 2013;
const LAST_YEAR = 2026;

// ---- days ------------------------------------------------------------------------------------

// A day is its "yyyyMMdd" text; arithmetic goes through UTC midnight.
const toTime = (d) => Date.UTC(+d.slice(0, 4), +d.slice(4, 6) - 1, +d.slice(6, 8));
const fromTime = (t) => new Date(t).toISOString().slice(0, 10).replaceAll('-', '');
const addDays = (d, n) => fromTime(toTime(d) + n * 86400000);
const weekday = (d) => new Date(toTime(d)).getUTCDay(); // 0 Sunday
const isWeekend = (d) => weekday(d) === 0 || weekday(d) === 6;
const yearOf = (d) => +d.slice(0, 4);
const inRange = (d) => yearOf(d) >= FIRST_YEAR && yearOf(d) <= LAST_YEAR;
const monthDay = (d) => `${+d.slice(4, 6)}月${+d.slice(6, 8)}日`;
const fromIso = (iso) => iso.slice(0, 10).replaceAll('-', '');

// "1月24日-2月2日"; days that do not follow each other are listed with "、".
function periodText(days) {
  const parts = [];
  let start = days[0];
  let prev = days[0];
  for (const d of [...days.slice(1), null]) {
    if (d !== null && d === addDays(prev, 1)) {
      prev = d;
      continue;
    }
    parts.push(start === prev ? monthDay(start) : `${monthDay(start)}-${monthDay(prev)}`);
    start = prev = d;
  }
  return parts.join('、');
}

const workText = (days) => (days.length ? `${days.map(monthDay).join('、')}上班` : '');

function readTsv(name) {
  return fs
    .readFileSync(path.join(here, 'sources', name), 'utf8')
    .split('\n')
    .filter((line) => line && !line.startsWith('#'))
    .map((line) => line.split('\t'));
}

function fail(message) {
  console.error(`holiday lists: ${message}`);
  process.exit(1);
}

// A holiday of one region and year: days off in order, its make-up working days, its name and
// the festival-key prefixes that link it to the festival lists and the description list: the
// first names the holiday itself, any further one another festival the same days off hold (the
// mid-autumn festival inside the National Day holiday).
function entry(name, prefix, days, workdays = []) {
  const prefixes = [prefix].flat();
  if (prefixes.some((p) => !p)) fail(`holiday ${name} has no festival-key prefix`);
  return { name, prefixes, days: [...days].sort(), workdays: [...workdays].sort() };
}

// ---- mainland China ----------------------------------------------------------------------------

// Names as the State Council notices give them, with the festival-key prefix of each.
const mainlandNames = {
  元旦: ['元旦', 'YD'],
  春节: ['春节', 'CJ'],
  清明节: ['清明节', 'QMJ'],
  劳动节: ['劳动节', 'LDJ'],
  端午节: ['端午节', 'DWJ'],
  中秋节: ['中秋节', 'ZQJ'],
  国庆节: ['国庆节', 'ZGGQJ'],
  国庆节和中秋节: ['国庆节、中秋节', ['ZGGQJ', 'ZQJ']],
  '国庆节、中秋节': ['国庆节、中秋节', ['ZGGQJ', 'ZQJ']],
  中秋节和国庆节: ['中秋节、国庆节', ['ZGGQJ', 'ZQJ']],
  抗战胜利纪念日: ['抗战胜利纪念日', 'ZGKangZSLR'],
};
const mainlandEnglish = {
  "New Year's Day": '元旦',
  'Spring Festival': '春节',
  'Tomb-sweeping Day': '清明节',
  'Labour Day': '劳动节',
  'Dragon Boat Festival': '端午节',
  'Mid-autumn Festival': '中秋节',
  'National Day': '国庆节',
  'Anti-Fascist 70th Day': '抗战胜利纪念日',
};

function mainland() {
  // Two independent transcriptions of the notices. A weekday on which they disagree stops the
  // run; a weekend day off that only one lists is kept (one of them leaves out weekend days
  // that the notices count, such as 2020-02-02 and 2015-09-05); a make-up working day that only
  // one lists must be decided in mainland-review.tsv.
  const byDay = require('chinese-days/dist/chinese-days.json');
  const offA = new Map();
  const workA = new Map();
  for (const [iso, text] of Object.entries(byDay.holidays)) offA.set(fromIso(iso), mainlandEnglish[text.split(',')[0]]);
  for (const [iso, text] of Object.entries(byDay.workdays)) workA.set(fromIso(iso), mainlandEnglish[text.split(',')[0]]);
  const offB = new Map();
  const workB = new Map();
  for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
    for (const d of require(`holiday-calendar/data/CN/${y}.json`).dates) {
      if (d.type === 'public_holiday') offB.set(fromIso(d.date), d.name_cn);
      else if (d.type === 'transfer_workday') workB.set(fromIso(d.date), d.name_cn.replace(/补班$/, ''));
    }
  }
  const review = new Map(readTsv('mainland-review.tsv').map(([d, decision]) => [d, decision]));
  const off = new Map();
  const work = new Map();
  for (const d of new Set([...offA.keys(), ...offB.keys()])) {
    if (!inRange(d)) continue;
    if (!(offA.has(d) && offB.has(d))) {
      if (!isWeekend(d)) fail(`mainland sources disagree on the day off ${d}`);
      console.log(`mainland: weekend day off ${d} from one source only`);
    }
    off.set(d, offB.get(d) ?? offA.get(d));
  }
  for (const d of new Set([...workA.keys(), ...workB.keys()])) {
    if (!inRange(d)) continue;
    const agreed = workA.has(d) && workB.has(d);
    if (!agreed && !review.has(d)) fail(`mainland sources disagree on the make-up working day ${d}; decide it in mainland-review.tsv`);
    if (agreed || review.get(d) === 'work') work.set(d, workB.get(d) ?? workA.get(d));
  }
  for (const d of work.keys()) if (off.has(d)) fail(`mainland day ${d} is both off and worked`);

  // Neither source lists the weekend days a notice joins to a holiday, yet they are days off of
  // its period. Every run next to a free weekend day must be decided in mainland-weekends.tsv.
  const weekends = new Map(readTsv('mainland-weekends.tsv').map(([d, decision]) => [d, decision]));
  const freeWeekend = (d) => isWeekend(d) && !off.has(d) && !work.has(d);
  const used = new Set();
  const listedOff = new Set(off.keys());
  for (const d of [...listedOff].sort()) {
    if (listedOff.has(addDays(d, -1))) continue;
    let last = d;
    while (listedOff.has(addDays(last, 1))) last = addDays(last, 1);
    if (!freeWeekend(addDays(d, -1)) && !freeWeekend(addDays(last, 1))) continue;
    const listed = [...weekends.keys()].find((k) => k >= d && k <= last);
    if (!listed) fail(`mainland holiday ${d}-${last} lies next to a weekend; decide it in mainland-weekends.tsv`);
    used.add(listed);
    if (weekends.get(listed) === 'alone') continue;
    if (weekends.get(listed) !== 'join') fail(`mainland-weekends.tsv: unknown decision for ${listed}`);
    for (let day = addDays(d, -1); freeWeekend(day); day = addDays(day, -1)) off.set(day, off.get(d));
    for (let day = addDays(last, 1); freeWeekend(day); day = addDays(day, 1)) off.set(day, off.get(last));
  }
  for (const d of weekends.keys()) if (!used.has(d)) fail(`mainland-weekends.tsv: ${d} is no holiday next to a weekend`);

  const runs = [];
  for (const d of [...off.keys()].sort()) {
    const last = runs.at(-1);
    if (last && addDays(last.days.at(-1), 1) === d && last.source === off.get(d)) last.days.push(d);
    else runs.push({ source: off.get(d), days: [d], workdays: [] });
  }
  for (const [d, source] of work) {
    const candidates = runs.filter((r) => r.source === source || mainlandNames[r.source]?.[0].includes(source));
    if (!candidates.length) fail(`mainland make-up day ${d} (${source}) belongs to no holiday`);
    const nearest = candidates.reduce((best, r) =>
      Math.abs(toTime(r.days[0]) - toTime(d)) < Math.abs(toTime(best.days[0]) - toTime(d)) ? r : best);
    nearest.workdays.push(d);
  }
  return runs.map((r) => {
    const known = mainlandNames[r.source];
    if (!known) fail(`mainland holiday name ${r.source} has no festival key`);
    return { year: yearOf(r.days.at(-1)), ...entry(known[0], known[1], r.days, r.workdays) };
  });
}

// ---- Hong Kong ---------------------------------------------------------------------------------

// The feed names each day ("农历年初二", "清明节翌日"); a holiday groups the days of one festival.
const hongKongFamilies = [
  [/^(1 月 1 日|一月一日)/, '一月一日', 'YD'],
  [/^农历年初/, '农历新年', 'CJ'],
  [/^清明节/, '清明节', 'QMJ'],
  [/^耶稣受难节/, '耶稣受难节', 'YSSNR'],
  [/^复活节星期一/, '复活节星期一', 'FXQHJ1'],
  [/^劳动节/, '劳动节', 'LDJ'],
  [/^佛诞/, '佛诞', 'FDJ'],
  [/^端午节/, '端午节', 'DWJ'],
  [/^香港特别行政区成立纪念日/, '特区成立纪念日', 'XGHGR'],
  [/^中秋节/, '中秋节翌日', 'ZLRQJ'],
  [/^国庆/, '国庆日', 'ZGGQJ'],
  [/^重阳节/, '重阳节', 'ZYJ'],
  [/^圣诞节/, '圣诞节', 'SDJ'],
];

function hongKong() {
  const groups = new Map();
  for (const [d, name] of readTsv('hongkong-1823.tsv')) {
    if (!inRange(d)) continue;
    const family = hongKongFamilies.find(([pattern]) => pattern.test(name));
    if (!family) fail(`Hong Kong holiday ${name} on ${d} has no festival`);
    const key = `${yearOf(d)} ${family[1]}`;
    if (!groups.has(key)) groups.set(key, { year: yearOf(d), name: family[1], prefix: family[2], days: [] });
    groups.get(key).days.push(d);
  }
  return [...groups.values()].map((g) => ({ year: g.year, ...entry(g.name, g.prefix, g.days) }));
}

// ---- Taiwan ------------------------------------------------------------------------------------

const taiwanNames = {
  開國紀念日: ['开国纪念日', 'YD'],
  春節: ['春节', 'CJ'],
  和平紀念日: ['和平纪念日', 'HPJNR'],
  兒童節及民族掃墓節: ['儿童节及民族扫墓节', 'TWETJ'],
  兒童節: ['儿童节', 'TWETJ'],
  民族掃墓節: ['民族扫墓节', 'QMJ'],
  清明節: ['清明节', 'QMJ'],
  勞動節: ['劳动节', 'LDJ'],
  端午節: ['端午节', 'DWJ'],
  中秋節: ['中秋节', 'ZQJ'],
  孔子誕辰紀念日: ['孔子诞辰纪念日', 'TWJSJ'],
  '孔子誕辰紀念日/教師節': ['孔子诞辰纪念日', 'TWJSJ'],
  國慶日: ['国庆日', 'TWGQ'],
  臺灣光復暨金門古寧頭大捷紀念日: ['台湾光复暨金门古宁头大捷纪念日', 'TWGFJ'],
  // Constitution Day has a description of its own but no row in the Taiwan festival list.
  行憲紀念日: ['行宪纪念日', 'TWXXJNR'],
};
// Days off that belong to a neighbouring holiday rather than naming one.
const taiwanBridgeDays = new Set(['調整放假', '小年夜']);
const taiwanAddedDays = new Set(['補假', '放假', '農曆除夕', ...taiwanBridgeDays]);

function taiwan() {
  const off = new Map();
  const work = [];
  for (const [d, kind, description] of readTsv('taiwan-dgpa.tsv')) {
    if (kind === 'off') off.set(d, description);
    else if (kind === 'work') work.push(d);
    else fail(`Taiwan day ${d} has the unknown kind ${kind}`);
  }
  const isOff = (d) => off.has(d) || (isWeekend(d) && !work.includes(d));
  // A holiday is the whole stretch of days off around its named days, weekends included.
  const runs = [];
  for (const d of [...off.keys()].sort()) {
    if (runs.length && runs.at(-1).days.includes(d)) continue;
    let start = d;
    while (isOff(addDays(start, -1))) start = addDays(start, -1);
    const days = [];
    for (let day = start; isOff(day); day = addDays(day, 1)) days.push(day);
    runs.push({ days, workdays: [] });
  }
  for (const d of work) {
    const distance = (r) => Math.min(...r.days.map((x) => Math.abs(toTime(x) - toTime(d))));
    const bridged = runs.filter((r) => r.days.some((x) => taiwanBridgeDays.has(off.get(x))));
    const pool = bridged.length ? bridged : runs;
    pool.reduce((best, r) => (distance(r) < distance(best) ? r : best)).workdays.push(d);
  }
  return runs.map((r) => {
    const named = r.days.filter((d) => off.has(d) && !taiwanAddedDays.has(off.get(d)));
    if (!named.length) fail(`Taiwan days off from ${r.days[0]} name no holiday`);
    const known = [...new Set(named.map((d) => off.get(d)))].map((n) => taiwanNames[n] ?? fail(`Taiwan holiday ${n} is unknown`));
    const names = [...new Set(known.map(([name]) => name))];
    const prefixes = [...new Set(known.map(([, prefix]) => prefix))];
    return { year: yearOf(named[0]), ...entry(names.join('、'), prefixes, r.days, r.workdays) };
  });
}

// ---- Singapore ---------------------------------------------------------------------------------

const singaporeNames = {
  'New Year’s Day': ['元旦', 'YD'],
  'Chinese New Year': ['农历新年', 'CJ'],
  'Good Friday': ['耶稣受难日', 'YSSNR'],
  'Labour Day': ['劳动节', 'LDJ'],
  'National Day': ['国庆日', 'XJPGQ'],
  'Christmas Day': ['圣诞节', 'SDJ'],
  'Vesak Day': ['卫塞节', 'WSJV'],
  'Hari Raya Puasa': ['开斋节', 'KZJ'],
  'Hari Raya Haji': ['哈芝节', 'HZJ'],
  Deepavali: ['屠妖节', 'TYJ'],
  // One-off days off open descriptions of their own; no festival row names them.
  'SG50 Public Holiday': ['SG50公共假期', 'XJPSG50'],
  'Polling Day': ['投票日', 'XJPTPR'],
  'Presidential Election Day': ['总统选举投票日', 'XJPTPR'],
};

function singapore() {
  // Fixed and rule-based holidays come from the package; the yearly announced dates from the
  // transcribed list. The package's own Islamic, Vesak and Deepavali dates are not used.
  const calendar = new Holidays('SG');
  const fixed = new Set(['New Year’s Day', 'Chinese New Year', 'Good Friday', 'Labour Day', 'National Day', 'Christmas Day']);
  const holidays = new Map(); // day -> name
  for (let y = FIRST_YEAR; y <= LAST_YEAR; y++) {
    for (const h of calendar.getHolidays(y)) {
      if (h.type === 'public' && !h.substitute && fixed.has(h.name)) holidays.set(fromIso(h.date), h.name);
    }
  }
  for (const [d, name] of readTsv('singapore-moving.tsv')) {
    if (holidays.has(d)) fail(`Singapore day ${d} holds two holidays`);
    holidays.set(d, name);
  }
  // Holidays Act: a holiday on a Sunday gives the next day that is not itself a holiday.
  const observed = new Map(holidays);
  for (const d of [...holidays.keys()].sort()) {
    if (weekday(d) !== 0) continue;
    let next = addDays(d, 1);
    while (observed.has(next)) next = addDays(next, 1);
    observed.set(next, holidays.get(d));
  }
  const groups = new Map();
  for (const d of [...observed.keys()].sort()) {
    const [name, prefix] = singaporeNames[observed.get(d)] ?? fail(`Singapore holiday ${observed.get(d)} is unknown`);
    const key = `${yearOf(d)} ${name}`;
    if (!groups.has(key)) groups.set(key, { year: yearOf(d), name, prefix, days: [] });
    groups.get(key).days.push(d);
  }
  return [...groups.values()].map((g) => ({ year: g.year, ...entry(g.name, g.prefix, g.days) }));
}

// ---- United States, United Kingdom, Australia, Canada ------------------------------------------

// The days off the package lists as public holidays for the whole country (for the United Kingdom,
// the bank holidays of England and Wales), with the weekday in lieu of one that falls on a weekend.
// Nothing is announced year by year there except one-off days, which the package carries.
const westernNames = {
  US: {
    'New Year’s Day': ['元旦', 'YD'],
    'Martin Luther King Jr. Day': ['马丁·路德·金纪念日', 'MDLDJR'],
    'Washington’s Birthday': ['总统日', 'ZTR'],
    'Memorial Day': ['阵亡将士纪念日', 'JNR'],
    Juneteenth: ['六月节', 'LYJ'],
    'Independence Day': ['美国独立日', 'DLR'],
    'Labor Day': ['劳工节', 'LDR'],
    'Columbus Day': ['哥伦布日', 'GLBR'],
    'Veterans Day': ['退伍军人节', 'LBJ'],
    'Thanksgiving Day': ['感恩节', 'GEJ'],
    'Christmas Day': ['圣诞节', 'SDJ'],
  },
  GB: {
    'New Year’s Day': ['元旦', 'YD'],
    'Good Friday': ['耶稣受难日', 'YSSNR'],
    'Easter Monday': ['复活节星期一', 'FXQHJ1'],
    'Early May bank holiday': ['五月初银行假日', 'WYYHJR'],
    // Moved to Friday 8 May in 2020 for the 75th anniversary of VE Day.
    'Early May bank holiday (VE day)': ['五月初银行假日', 'WYYHJR'],
    'Spring bank holiday': ['春季银行假日', 'JCYHJR'],
    'Summer bank holiday': ['夏季银行假日', 'XJYHJR'],
    'Christmas Day': ['圣诞节', 'SDJ'],
    'Boxing Day': ['节礼日', 'JLR'],
    // One-off bank holidays open descriptions of their own; no festival row names them.
    'Queen’s Platinum Jubilee': ['女王登基白金禧纪念', 'NWBJX'],
    'Queen Elizabeth’s Funeral Day': ['女王国葬日', 'NWGZR'],
    'King Charles III’s Coronation': ['国王加冕日', 'GWJMR'],
  },
  AU: {
    'New Year’s Day': ['元旦', 'YD'],
    'Australia Day': ['澳大利亚日', 'ADLYGQ'],
    'Good Friday': ['耶稣受难日', 'YSSNR'],
    'Easter Saturday': ['复活节星期六', 'FHXQL'],
    'Easter Sunday': ['复活节', 'FHJ'],
    'Easter Monday': ['复活节星期一', 'FXQHJ1'],
    'Anzac Day': ['澳新军团日', 'AXJ'],
    'Christmas Day': ['圣诞节', 'SDJ'],
    'Boxing Day': ['节礼日', 'JLR'],
    'National Day of Mourning for Queen Elizabeth II': ['女王国殇日', 'NWGSR'],
  },
  CA: {
    'New Year’s Day': ['元旦', 'YD'],
    'Good Friday': ['耶稣受难日', 'YSSNR'],
    'Canada Day': ['加拿大日', 'JNDGQ'],
    'Labour Day': ['劳工节', 'LDR'],
    'Christmas Day': ['圣诞节', 'SDJ'],
  },
};

function western(country, state) {
  const calendar = state ? new Holidays(country, state) : new Holidays(country);
  const names = westernNames[country];
  // A day in lieu belongs to the holiday it replaces, which may lie in the year before or after
  // (the Friday 31 December 2021 for New Year's Day 2022), so the years around the range are read.
  const days = [];
  for (let y = FIRST_YEAR - 1; y <= LAST_YEAR + 2; y++) {
    for (const h of calendar.getHolidays(y)) {
      if (h.type !== 'public') continue;
      const name = h.name.replace(/ \(substitute day\)$/, '');
      const day = fromIso(h.date);
      if (!names[name]) {
        if (!inRange(day)) continue;
        fail(`${country} holiday ${name} is unknown`);
      }
      days.push({ day, name, substitute: Boolean(h.substitute) });
    }
  }
  // A day in lieu, or an extra day off given next to a holiday (Monday 3 January 2022 in
  // Australia), joins the holiday of that name at most three days away.
  const groups = [];
  const nearest = (d) =>
    groups
      .filter((g) => g.name === d.name && Math.abs(toTime(g.anchor) - toTime(d.day)) <= 3 * 86400000)
      .sort((a, b) => Math.abs(toTime(a.anchor) - toTime(d.day)) - Math.abs(toTime(b.anchor) - toTime(d.day)))[0];
  for (const d of [...days.filter((x) => !x.substitute), ...days.filter((x) => x.substitute)]) {
    const near = nearest(d);
    if (near) near.days.push(d.day);
    else if (d.substitute) fail(`${country} day in lieu ${d.day} has no holiday`);
    else groups.push({ name: d.name, anchor: d.day, days: [d.day] });
  }
  return groups.map((g) => {
    const [name, prefix] = names[g.name];
    return { year: yearOf(g.anchor), ...entry(name, prefix, [...new Set(g.days)]) };
  });
}

// ---- output ------------------------------------------------------------------------------------

const regions = {
  QKGJ_CN: mainland(),
  QKGJ_HK: hongKong(),
  QKGJ_TW: taiwan(),
  QKGJ_XJP: singapore(),
  QKGJ_USA: western('US'),
  QKGJ_ENG: western('GB', 'ENG'),
  QKGJ_ADLY: western('AU'),
  QKGJ_JND: western('CA'),
};

// The first day of each lunar year: its eve (除夕) is a day off of a spring-festival holiday
// exactly when the holiday's days hold it, as they do in the mainland from 2025.
const lunarNewYears = {
  2013: '20130210', 2014: '20140131', 2015: '20150219', 2016: '20160208', 2017: '20170128',
  2018: '20180216', 2019: '20190205', 2020: '20200125', 2021: '20210212', 2022: '20220201',
  2023: '20230122', 2024: '20240210', 2025: '20250129', 2026: '20260217',
};
for (const entries of Object.values(regions)) {
  for (const e of entries) {
    if (!e.prefixes.includes('CJ')) continue;
    const newYear = lunarNewYears[e.year] ?? fail(`no lunar new year for ${e.year}`);
    if (e.days.includes(addDays(newYear, -1))) e.prefixes.push('CX');
  }
}

const daysOff = {};
const workdays = {};
const list = {};
for (const [region, entries] of Object.entries(regions)) {
  const kept = entries.filter((e) => e.year >= FIRST_YEAR && e.year <= LAST_YEAR);
  kept.sort((a, b) => a.days[0].localeCompare(b.days[0]));
  daysOff[region] = [...new Set(kept.flatMap((e) => e.days))].sort();
  const worked = kept.flatMap((e) => e.workdays).sort();
  if (worked.length) workdays[region] = worked;
  const years = {};
  for (const e of kept) {
    (years[e.year] ??= []).push([e.name, periodText(e.days), `${e.days.length}天`, workText(e.workdays), ...e.prefixes]);
  }
  list[region] = [years];
}

// One line per region's day list and per holiday entry keeps reviews readable.
function write(name, text) {
  fs.writeFileSync(path.join(plists, name), text);
  console.log(`wrote resources/plists/${name}`);
}
const dayLists = (object) =>
  `{\n${Object.entries(object)
    .map(([k, v]) => `  ${JSON.stringify(k)}: ${JSON.stringify(v)}`)
    .join(',\n')}\n}\n`;
fs.mkdirSync(plists, { recursive: true });
write('jiaridays.json', dayLists(daysOff));
write('jiaritx.json', dayLists(workdays));
write(
  'jiari.json',
  `{\n${Object.entries(list)
    .map(
      ([region, [years]]) =>
        `  ${JSON.stringify(region)}: [{\n${Object.entries(years)
          .map(([y, es]) => `    ${JSON.stringify(y)}: [\n${es.map((e) => `      ${JSON.stringify(e)}`).join(',\n')}\n    ]`)
          .join(',\n')}\n  }]`,
    )
    .join(',\n')}\n}\n`,
);
