// The JavaScript almanac library's side of the engine comparison: one full almanac day (pillars,
// officer, gods, mansion, clash, directions, sayings, activities and the twelve double hours) over
// the same scattered days as bench/compare/ComparisonDates.h, timed with process.hrtime.
// The library works out each day's year afresh, several milliseconds a day, so by default it is timed
// over the first 2000 days of the order (an argument sets another count; 72684 visits every day).
// Prints one JSON object: {"almanacDay": wall nanoseconds per day, "almanacDayCpu": processor
// nanoseconds per day, "days": days timed}.
'use strict';
const { Solar } = require('lunar-javascript');

const kFirstYear = 1901;
const kDayCount = 72684;
const kStride = 40507;
const kDayMs = 86400000;

function dayAt(n) {
    const offset = ((n % kDayCount) * kStride) % kDayCount;
    const date = new Date(Date.UTC(kFirstYear, 0, 1) + offset * kDayMs);
    return [date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()];
}

// What the almanac page shows of one day, read the way the library offers it.
function almanacDay(year, month, day) {
    const lunar = Solar.fromYmdHms(year, month, day, 10, 0, 0).getLunar();
    let size = 0;
    const add = (value) => { size += Array.isArray(value) ? value.length : String(value).length; };
    add(lunar.getYearInGanZhiByLiChun());
    add(lunar.getMonthInGanZhiExact());
    add(lunar.getDayInGanZhi());
    add(lunar.getTimeInGanZhi());
    add(lunar.getYearShengXiaoByLiChun());
    add(lunar.getMonthInChinese());
    add(lunar.getDayInChinese());
    add(lunar.getZhiXing());
    add(lunar.getDayTianShen());
    add(lunar.getDayTianShenType());
    add(lunar.getDayTianShenLuck());
    add(lunar.getXiu());
    add(lunar.getXiuLuck());
    add(lunar.getDayChongDesc());
    add(lunar.getDaySha());
    add(lunar.getDayPositionCaiDesc());
    add(lunar.getDayPositionXiDesc());
    add(lunar.getDayPositionFuDesc());
    add(lunar.getDayPositionYangGuiDesc());
    add(lunar.getDayPositionYinGuiDesc());
    add(lunar.getPengZuGan());
    add(lunar.getPengZuZhi());
    add(lunar.getDayYi());
    add(lunar.getDayJi());
    const nines = lunar.getShuJiu();
    if (nines) add(nines.toString());
    // getTimes() gives the early and the late 子 hour; the twelve double hours are the first twelve.
    const times = lunar.getTimes();
    for (let i = 0; i < 12; ++i) {
        add(times[i].getGanZhi());
        add(times[i].getTianShenLuck());
        add(times[i].getChongDesc());
    }
    return size;
}

// Wall time by process.hrtime, and the processor time the process spent, as Google Benchmark
// reports both for our side.
function timeDays(count, first) {
    let sink = 0;
    const cpuStart = process.cpuUsage();
    const start = process.hrtime.bigint();
    for (let n = first; n < first + count; ++n) {
        const [year, month, day] = dayAt(n);
        sink += almanacDay(year, month, day);
    }
    const elapsed = process.hrtime.bigint() - start;
    const cpu = process.cpuUsage(cpuStart);
    return { ns: Number(elapsed) / count, cpuNs: ((cpu.user + cpu.system) * 1000) / count, sink };
}

const count = Math.min(Math.max(parseInt(process.argv[2] || '2000', 10) || 2000, 1), kDayCount);
// A warm-up from the far end of the order lets the JIT settle before the timed days.
timeDays(200, kDayCount - 200);
const timed = timeDays(count, 0);
process.stdout.write(
    JSON.stringify({ almanacDay: timed.ns, almanacDayCpu: timed.cpuNs, days: count, sink: timed.sink }) + '\n');
