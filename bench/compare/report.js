// Reads the JSON that bench/compare/run gathered, one folder per round, and prints ours, theirs,
// the ratio and its target for each comparison. Each round gives one ratio of ours and theirs
// measured side by side; the ratio reported is the median of the rounds' ratios, and ours and
// theirs are the medians of their rounds. The JavaScript side gives nanoseconds per day. The ratio
// that meets or misses a target is of processor time, which other work on the machine disturbs
// least; the ratio of wall time follows it.
'use strict';
const fs = require('fs');
const path = require('path');

const folder = process.argv[2];
const rounds = fs.readdirSync(folder).filter((name) => /^[0-9]+$/.test(name)).sort((a, b) => a - b);
const read = (round, name) => JSON.parse(fs.readFileSync(path.join(folder, round, name), 'utf8'));
const kUnit = { ns: 1, us: 1e3, ms: 1e6, s: 1e9 };

// Nanoseconds of a benchmark's run in one round, processor and wall time.
function timed(file, run) {
    return (round) => {
        const entry = read(round, file).benchmarks.find((b) => b.run_name === run || b.name === run);
        if (!entry || entry.error_occurred)
            throw new Error(`${file}: no result for ${run}${entry ? ': ' + entry.error_message : ''}`);
        return { cpu: entry.cpu_time * kUnit[entry.time_unit], wall: entry.real_time * kUnit[entry.time_unit] };
    };
}

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const cLibraryMonth = timed('bench_LunarDateLibrary.json', 'BM_LunarDateMonthTexts');
// The months of the memo book's years (2020-2029), which the rows with a book walk.
const cLibraryBookMonth = timed('bench_LunarDateLibrary.json', 'BM_LunarDateMonthTextsOfTheBooksYears');
const rows = [
    { what: 'full almanac day', against: 'lunar-javascript 1.7.7', target: 20,
        ours: timed('bench_DayAlmanacRow.json', 'BM_DayAlmanacRow'),
        theirs: (round) => ({ cpu: read(round, 'js.json').almanacDayCpu, wall: read(round, 'js.json').almanacDay }) },
    { what: 'the month the grid shows', against: 'liblunar-date', target: 10,
        ours: timed('bench_MonthTexts.json', 'BM_MonthGridTexts'), theirs: cLibraryMonth },
    { what: "  2020-29, the book's 10,000 memos", against: 'liblunar-date', target: 10,
        ours: timed('bench_MonthTexts.json', 'BM_MonthGridTextsOfTheBooksYears'), theirs: cLibraryBookMonth },
    { what: '  2020-29, 7,272 repeating memos', against: 'liblunar-date', target: null,
        ours: timed('bench_MonthTexts.json', 'BM_MonthGridTextsOfTheBooksYearsRepeating'),
        theirs: cLibraryBookMonth },
    { what: "  its engine's share", against: 'liblunar-date', target: null,
        ours: timed('bench_MonthTexts.json', 'BM_MonthGridTextsOfTheEngine'), theirs: cLibraryMonth },
    { what: 'solar→lunar, scattered days', against: 'liblunar-date', target: 10,
        ours: timed('bench_LunarConversion.json', 'BM_GetNLDateScattered'),
        theirs: timed('bench_LunarDateLibrary.json', 'BM_LunarDateSolarToLunar') },
];

const time = (ns) => (ns >= 1e6 ? `${(ns / 1e6).toFixed(2)} ms` : ns >= 1e3 ? `${(ns / 1e3).toFixed(2)} µs`
                                                                               : `${ns.toFixed(1)} ns`);
const pad = (text, width) => String(text).padEnd(width);
console.log(`${rounds.length} rounds; ratios are medians of the rounds' ratios (lowest … highest)`);
console.log(pad('what (processor time)', 36) + pad('against', 24) + pad('ours', 12) + pad('theirs', 12)
    + pad('ratio', 10) + pad('rounds', 16) + pad('target', 16) + 'wall-time ratio');
let missed = 0;
for (const row of rows) {
    let ours, theirs;
    try {
        ours = rounds.map(row.ours);
        theirs = rounds.map(row.theirs);
    } catch (error) {
        console.log(pad(row.what, 36) + pad(row.against, 24) + `not measured: ${error.message}`);
        ++missed;
        continue;
    }
    const ratios = rounds.map((_, i) => theirs[i].cpu / ours[i].cpu);
    const ratio = median(ratios);
    const wallRatio = median(rounds.map((_, i) => theirs[i].wall / ours[i].wall));
    let verdict = '(for reference)';
    if (row.target !== null) {
        verdict = `≥ ${row.target}×  ${ratio >= row.target ? 'met' : 'MISSED'}`;
        if (ratio < row.target)
            ++missed;
    }
    const spread = `${Math.min(...ratios).toFixed(1)} … ${Math.max(...ratios).toFixed(1)}`;
    console.log(pad(row.what, 36) + pad(row.against, 24) + pad(time(median(ours.map((t) => t.cpu))), 12)
        + pad(time(median(theirs.map((t) => t.cpu))), 12) + pad(`${ratio.toFixed(1)}×`, 10) + pad(spread, 16)
        + pad(verdict, 16) + `${wallRatio.toFixed(1)}×`);
}
process.exitCode = missed ? 1 : 0;
