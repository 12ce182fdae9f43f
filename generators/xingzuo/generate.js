// Writes the star-sign reference data from the twelve signs' conventional date ranges and their
// classical element (triplicity) and quality (cardinal, fixed, mutable), all in our own words:
//   resources/plists/Xingzuo.json   the character page's list (XingzuoFT comes from OpenCC);
//   resources/data/peidui.sql        one pairing row per "<sign>男和<sign>女" (144 rows);
//   resources/data/character.sql     one best-match row per sign (12 rows).
// Best matches follow the same-element rule; a pairing is described by the angle between the two
// signs (same sign, semi-sextile, sextile, square, trine, quincunx, opposition) and their
// elements. Nothing here foretells anything. Lucky colours and numbers have no source: they ship
// as a sample and say so in their text.
//
// Run: node generators/xingzuo/generate.js
'use strict';
const fs = require('fs');
const path = require('path');

const root = path.join(__dirname, '..', '..', 'resources');

// Index order is the app's sign order; the ranges are those of data/Xingzuoo.sql.
const signs = [
    ['白羊座', '3月21日－4月19日', 'fire', 'cardinal'],
    ['金牛座', '4月20日－5月20日', 'earth', 'fixed'],
    ['双子座', '5月21日－6月21日', 'air', 'mutable'],
    ['巨蟹座', '6月22日－7月22日', 'water', 'cardinal'],
    ['狮子座', '7月23日－8月22日', 'fire', 'fixed'],
    ['处女座', '8月23日－9月22日', 'earth', 'mutable'],
    ['天秤座', '9月23日－10月23日', 'air', 'cardinal'],
    ['天蝎座', '10月24日－11月22日', 'water', 'fixed'],
    ['射手座', '11月23日－12月21日', 'fire', 'mutable'],
    ['摩羯座', '12月22日－1月19日', 'earth', 'cardinal'],
    ['水瓶座', '1月20日－2月18日', 'air', 'fixed'],
    ['双鱼座', '2月19日－3月20日', 'water', 'mutable'],
].map(([name, range, element, quality], index) => ({ name, range, element, quality, index }));

const elements = {
    fire: { name: '火象', words: '热情、主动，做事凭一股冲劲，喜欢行动胜过等待' },
    earth: { name: '土象', words: '务实、稳重，看重看得见的结果，做事一步一个脚印' },
    air: { name: '风象', words: '重思考和交流，头脑灵活，喜欢新想法和与人来往' },
    water: { name: '水象', words: '感受细腻，重感情，善于体会别人的心情' },
};
const qualities = {
    cardinal: { name: '本位', words: '善于开头和带动，遇事愿意先迈出第一步' },
    fixed: { name: '固定', words: '有恒心，认定的事坚持到底，不轻易改变' },
    mutable: { name: '变动', words: '适应力强，善于变通，能随情况调整自己' },
};
// The elements that traditionally sit well together: fire with air, earth with water.
const partnerElement = { fire: 'air', air: 'fire', earth: 'water', water: 'earth' };

// Sample values, marked as such where they are shown.
const sampleColours = { fire: '红色', earth: '黄色', air: '白色', water: '蓝色' };

const sameElement = (s) => signs.filter((o) => o.element === s.element && o !== s);
const list = (xs) => xs.map((o) => o.name).join('、');

function characterText(s) {
    const e = elements[s.element];
    const q = qualities[s.quality];
    return `${s.name}（${s.range}）是${e.name}星座，属${q.name}星座。` +
        `按传统星座学的一般说法，${e.name}星座${e.words}；${q.name}星座${q.words}。` +
        `与${s.name}同属${e.name}的是${list(sameElement(s))}。` +
        '以上只是星座学对这一类星座的笼统描述，并不是对某个人的判断。';
}

const xingzuo = {};
for (const s of signs) {
    xingzuo[s.name] = [
        s.name,
        s.range,
        `${sampleColours[s.element]}（样例）`,
        `${s.index + 1}（样例）`,
        list(sameElement(s)),
        characterText(s),
    ];
}

// Angle between two signs, by how many signs apart they are.
const aspects = [
    { name: '同一星座', degrees: 0, stars: 4, words: '两人同属一个星座，性情相近，容易理解对方，也容易在同一处较劲' },
    { name: '半六合（相邻）', degrees: 30, stars: 3, words: '两个星座相邻，元素不同，各有所长，需要多花心思了解对方' },
    { name: '六合', degrees: 60, stars: 4, words: '六合在星座学里算和谐的相位，两人的元素互相配合，相处顺畅' },
    { name: '刑（四分相）', degrees: 90, stars: 2, words: '四分相在星座学里算紧张的相位，两人做事方式不同，需要互相让步' },
    { name: '拱（三分相）', degrees: 120, stars: 5, words: '三分相在星座学里算最和谐的相位，两人同属一个元素，想法和节奏接近' },
    { name: '梅花相（150度）', degrees: 150, stars: 3, words: '两个星座的元素和性质都不同，彼此陌生，要多沟通才能合拍' },
    { name: '对冲（对分相）', degrees: 180, stars: 3, words: '对分相的两个星座在黄道上相对，性格互补，既相互吸引也容易对立' },
];

const sql = (t) => `'${String(t).replace(/'/g, "''")}'`;
const man = (s) => s.name.replace(/座$/, '男');
const woman = (s) => s.name.replace(/座$/, '女');

const peidui = [];
for (const a of signs) {
    for (const b of signs) {
        const apart = Math.min(Math.abs(a.index - b.index), 12 - Math.abs(a.index - b.index));
        const aspect = aspects[apart];
        const ea = elements[a.element];
        const eb = elements[b.element];
        const key = `${man(a)}和${woman(b)}`;
        const elementsTogether = a.element === b.element ? `两人同为${ea.name}`
            : partnerElement[a.element] === b.element ? `${ea.name}与${eb.name}在星座学里被看作相互配合的元素`
            : `${ea.name}与${eb.name}的步调不同`;
        peidui.push([
            key,
            `${key}：${aspect.name}`,
            `和谐度：${'★'.repeat(aspect.stars)}${'☆'.repeat(5 - aspect.stars)}`,
            `${a.name}${ea.name}，${b.name}${eb.name}`,
            `${apart === 0 ? '' : `${a.name}与${b.name}相隔${aspect.degrees}度，`}${aspect.words}。${elementsTogether}。`,
            `这是按两个星座的相位和元素得出的一般说法，并不预言两个人的关系；相处得好坏还要看两个人自己。`,
        ]);
    }
}

const character = signs.map((s) => {
    const e = elements[s.element];
    const partners = signs.filter((o) => o.element === partnerElement[s.element]);
    const opposite = signs[(s.index + 6) % 12];
    const squares = [signs[(s.index + 3) % 12], signs[(s.index + 9) % 12]];
    return [
        s.index,
        s.name,
        s.name,
        e.name,
        qualities[s.quality].name,
        s.range,
        list(sameElement(s)),
        opposite.name,
        `按同元素的说法，${s.name}的最佳配对是同属${e.name}的${list(sameElement(s))}：元素相同，想法和节奏接近，彼此容易理解。`,
        `其次是${elements[partnerElement[s.element]].name}的${list(partners)}：${e.name}与${elements[partnerElement[s.element]].name}在星座学里被看作相互配合的元素。`,
        `与${list(squares)}相隔90度，在星座学里算紧张的相位，相处需要更多耐心；对面的${opposite.name}则性格互补。以上都是一般说法，不预言任何关系。`,
    ];
});

const header = '-- Generated by generators/xingzuo/generate.js; do not edit by hand.\n';
fs.writeFileSync(path.join(root, 'plists', 'Xingzuo.json'), JSON.stringify(xingzuo, null, 2) + '\n');
fs.writeFileSync(path.join(root, 'data', 'peidui.sql'),
    header +
    '-- One row per pairing key "<sign>男和<sign>女": heading, harmony, elements, text, notes.\n' +
    'CREATE TABLE peidui (name TEXT PRIMARY KEY, title TEXT, score TEXT, share TEXT, content TEXT, notes TEXT);\n' +
    peidui.map((r) => `INSERT INTO peidui VALUES (${r.map(sql).join(', ')});`).join('\n') + '\n');
fs.writeFileSync(path.join(root, 'data', 'character.sql'),
    header +
    '-- One row per sign: index, key, name, element, quality, dates, same-element signs, opposite sign,\n' +
    '-- then the best-match page\'s three texts.\n' +
    'CREATE TABLE character (id INTEGER, name TEXT PRIMARY KEY, title TEXT, element TEXT, quality TEXT,\n' +
    '  dates TEXT, matches TEXT, opposite TEXT, first TEXT, second TEXT, third TEXT);\n' +
    character.map((r) => `INSERT INTO character VALUES (${r.map(sql).join(', ')});`).join('\n') + '\n');
