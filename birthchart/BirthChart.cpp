#include "birthchart/BirthChart.h"

#include "engine/DateCalculations.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalGanZhi.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/Sexagenary.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "userdata/QKGlobalDatabase.h"

#include <algorithm>

namespace BirthChart {

namespace {

using Characters = std::vector<std::string>;

// The first year the reference day table answers for.
constexpr int kFirstTableYear = 1931;

// Position of the first `marker` among the characters; none when absent.
std::optional<std::size_t> firstOf(const Characters& text, std::string_view marker)
{
    auto found = std::find(text.begin(), text.end(), marker);
    if (found == text.end())
        return std::nullopt;
    return std::size_t(found - text.begin());
}

std::string at(const Characters& text, std::optional<std::size_t> index, std::ptrdiff_t offset)
{
    if (!index)
        return {};
    auto i = std::ptrdiff_t(*index) + offset;
    return i >= 0 && std::size_t(i) < text.size() ? text[std::size_t(i)] : std::string();
}

std::string pillarName(int index, Script script)
{
    return script == Script::Traditional ? Sexagenary::jiaZiNameFT(index) : Sexagenary::jiaZiName(index);
}

// The rules read 醜 as 丑.
std::string plainOx(std::string_view text)
{
    return qk::replaceAll(std::string(text), "醜", "丑");
}

bool contains(std::string_view text, std::string_view character)
{
    return !character.empty() && text.find(character) != std::string_view::npos;
}

// The chart text's pieces that the star rules read.
struct Slices {
    std::string yearStem, yearBranch, monthStem, monthBranch, dayStem, dayBranch, hourStem;
    std::string yearAndMonth; // up to the first 月
    std::string monthAndDay; // from four places after the first 年
};

Slices slicesOf(const std::string& chart, const std::string& hour)
{
    Characters t = qk::utf8::characters(chart);
    auto year = firstOf(t, "年");
    auto month = firstOf(t, "月");
    Slices s;
    s.yearStem = t.empty() ? std::string() : t[0];
    s.yearBranch = at(t, year, -1);
    s.monthStem = at(t, year, 3);
    s.monthBranch = at(t, month, -1);
    s.dayStem = at(t, month, 3);
    s.dayBranch = at(t, month, 4);
    s.hourStem = qk::utf8::characterAt(hour, 0);
    if (month)
        s.yearAndMonth = qk::utf8::substring(chart, 0, *month);
    if (year)
        s.monthAndDay = qk::utf8::substring(chart, *year + 4);
    return s;
}

// The three-branch groups of 将星 and the peach blossom: 寅午戌, 巳酉丑, 申子辰, 亥卯未.
std::optional<int> branchGroup(std::string_view branch)
{
    auto index = Sexagenary::branchIndex(branch);
    if (!index)
        return std::nullopt;
    // 寅 午 戌 are 2, 6, 10: a group is the branches of one remainder mod 4.
    constexpr std::array<int, 4> kGroupOfRemainder { 2, 1, 0, 3 };
    return kGroupOfRemainder[std::size_t(*index % 4)];
}

} // namespace

Script currentScript()
{
    return QKGlobal::GetJTType() == 1 ? Script::Traditional : Script::Simplified;
}

std::string getTGDZYear(qk::CivilDate solar, Script script)
{
    auto pillars = Sexagenary::pillarsOf(solar);
    if (!pillars)
        return {};
    return pillarName(pillars->year, script) + "年  " + pillarName(pillars->month, script) + "月  "
        + pillarName(pillars->day, script) + "日";
}

std::optional<std::string> tableChartText(qk::CivilDate solar)
{
    std::string key
        = std::to_string(solar.year) + QKGlobal::FormatMonthOrDay(solar.month) + QKGlobal::FormatMonthOrDay(solar.day);
    auto rows = QKGlobal::SelectDataBySql("select * from JYDATA where JYDATE = ?1", 7, { key });
    if (rows.empty())
        return std::nullopt;
    std::string text = QKGlobal::FormatTGDDateText(rows.front()[2], solar.year, solar.month, solar.day);
    if (text.empty())
        return std::nullopt;
    return text;
}

std::string chartText(qk::CivilDate solar, Script script)
{
    if (solar.year >= kFirstTableYear) {
        if (auto text = tableChartText(solar))
            return *text;
    }
    return getTGDZYear(solar, script);
}

std::optional<std::array<std::string_view, 10>> getShiChen(std::string_view chart)
{
    Characters t = qk::utf8::characters(chart);
    if (t.size() < 3)
        return std::nullopt;
    return Sexagenary::getShiChen(t[t.size() - 3]);
}

std::string getTimeShow(std::string_view chart, int hour, Script script)
{
    auto stems = getShiChen(chart);
    if (!stems || hour < 0 || hour > 23)
        return {};
    int branch = Sexagenary::calulate_hour_dz(hour);
    return std::string((*stems)[std::size_t(branch % 10)]) + std::string(Sexagenary::kBranches[std::size_t(branch)])
        + (script == Script::Traditional ? "時" : "时");
}

std::string hourCode(int hour)
{
    if (hour < 0 || hour > 23)
        return {};
    return std::string(1, char('a' + Sexagenary::calulate_hour_dz(hour)));
}

namespace {

std::string starSign(int month, int day, bool traditional)
{
    std::string error = traditional ? "錯誤日期格式!" : "错误日期格式!";
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return error;
    if (month == 2 && day > 29)
        return error + "!";
    if ((month == 4 || month == 6 || month == 9 || month == 11) && day > 30)
        return error + "!!";
    constexpr std::string_view kFirstDays = "102123444543";
    static const Characters signs = qk::utf8::characters("摩羯水瓶双鱼白羊金牛双子巨蟹狮子处女天秤天蝎射手摩羯");
    static const Characters signsFT = qk::utf8::characters("摩羯水瓶雙魚白羊金牛雙子巨蟹獅子處女天秤天蠍射手摩羯");
    const Characters& names = traditional ? signsFT : signs;
    int firstDay = kFirstDays[std::size_t(month - 1)] - '0' + 19;
    std::size_t at = std::size_t(day >= firstDay ? 2 * month : 2 * (month - 1));
    return names[at] + names[at + 1] + "座";
}

// Rows are lunar days 1-30, columns lunar months 1-12.
constexpr std::array<std::string_view, 30> kMansionRows {
    "室奎胃毕参鬼张角氐心斗虚",
    "壁娄昴觜井柳翼亢房尾女危",
    "奎胃毕参鬼星轸氐心箕虚室",
    "娄昴觜井柳张角房尾斗危壁",
    "胃毕参鬼星翼亢心箕女室奎",
    "昴觜井柳张轸氐尾斗虚壁娄",
    "毕参鬼星翼角房箕女危奎胃",
    "觜井柳张轸亢心斗虚室娄昴",
    "参鬼星翼角氐尾女危壁胃毕",
    "井柳张轸亢房箕虚室奎昴觜",
    "鬼星翼角氐心斗危壁娄毕参",
    "柳张轸亢房尾女室奎胃觜井",
    "星翼角氐心箕虚壁娄昴参鬼",
    "张轸亢房尾斗危奎胃毕井柳",
    "翼角氐心箕女室娄昴觜鬼星",
    "轸亢房尾斗虚壁胃毕参柳张",
    "角氐心箕女危奎昴觜井星翼",
    "亢房尾斗虚室娄毕参鬼张轸",
    "氐心箕女危壁胃觜井柳翼角",
    "房尾斗虚室奎昴参鬼星轸亢",
    "心箕女危壁娄毕井柳张角氐",
    "尾斗虚室奎胃觜鬼星翼亢房",
    "箕女危壁娄昴参柳张轸氐心",
    "斗虚室奎胃毕井星翼角房尾",
    "女危壁娄昴觜鬼张轸亢心箕",
    "虚室奎胃毕参柳翼角氐尾斗",
    "危壁娄昴觜井星轸亢房箕女",
    "室奎胃毕参柳翼角氐尾斗虚",
    "壁娄昴觜井星轸亢房箕女危",
    "奎胃毕参鬼星轸氐心箕虚室",
};

std::string mansion(int lunarMonth, int lunarDay, bool traditional)
{
    if (lunarMonth < 1 || lunarMonth > 12 || lunarDay < 1 || lunarDay > 30)
        return {};
    std::string name = qk::utf8::characterAt(kMansionRows[std::size_t(lunarDay - 1)], std::size_t(lunarMonth - 1));
    if (traditional) {
        static const std::array<std::pair<std::string_view, std::string_view>, 6> kTraditional { { { "毕", "畢" },
            { "参", "參" }, { "张", "張" }, { "娄", "婁" }, { "斗", "鬥" }, { "虚", "虛" } } };
        for (const auto& [plain, old] : kTraditional) {
            if (name == plain)
                name = old;
        }
    }
    return name + "宿";
}

} // namespace

std::string xingzuoView(int month, int day)
{
    return starSign(month, day, false);
}

std::string xingzuoViewFT(int month, int day)
{
    return starSign(month, day, true);
}

std::string xingxiuView(int lunarMonth, int lunarDay)
{
    return mansion(lunarMonth, lunarDay, false);
}

std::string xingxiuViewFT(int lunarMonth, int lunarDay)
{
    return mansion(lunarMonth, lunarDay, true);
}

FiveElements tianGanWuXing(std::string_view chart, std::string_view hourPillar)
{
    constexpr std::array<std::string_view, 5> kElements { "木", "火", "土", "金", "水" };
    // Stems in pairs from 甲; branches 子 水, 丑 土, 寅 木 …
    constexpr std::array<int, 12> kBranchElement { 4, 2, 0, 0, 2, 1, 1, 2, 3, 3, 2, 4 };
    auto elementOf = [&](const std::string& character) -> std::string {
        if (auto stem = Sexagenary::stemIndex(character))
            return std::string(kElements[std::size_t(*stem / 2)]);
        if (auto branch = Sexagenary::branchIndex(character == "醜" ? "丑" : character))
            return std::string(kElements[std::size_t(kBranchElement[std::size_t(*branch)])]);
        return {};
    };
    Characters t = qk::utf8::characters(chart);
    Characters h = qk::utf8::characters(hourPillar);
    auto pick = [](const Characters& text, std::size_t i) { return i < text.size() ? text[i] : std::string(); };
    const std::array<std::string, 8> eight { pick(t, 0), pick(t, 1), pick(t, 5), pick(t, 6), pick(t, 10), pick(t, 11),
        pick(h, 0), pick(h, 1) };
    FiveElements result;
    std::array<int, 5> counts {};
    for (std::size_t i = 0; i < eight.size(); ++i) {
        std::string element = elementOf(eight[i]);
        if (i > 0 && i % 2 == 0) {
            result.pillars += "    ";
            result.elements += "    ";
        }
        result.pillars += eight[i];
        result.elements += element;
        auto found = std::find(kElements.begin(), kElements.end(), element);
        if (found != kElements.end())
            ++counts[std::size_t(found - kElements.begin())];
    }
    constexpr std::array<std::string_view, 8> kNumerals { "一", "二", "三", "四", "五", "六", "七", "八" };
    std::string present = "命中", missing;
    for (std::size_t i = 0; i < kElements.size(); ++i) {
        if (counts[i] > 0)
            present += std::string(kNumerals[std::size_t(counts[i] - 1)]) + std::string(kElements[i]);
        else
            missing += "缺" + std::string(kElements[i]);
    }
    result.reading = present + "  " + missing;
    return result;
}

FateLists FateLists::load()
{
    auto read = [](const std::string& name) {
        std::string path = QKGlobal::GetResourcesFilePath(name);
        return path.empty() ? qk::Plist() : qk::Plist::readFile(path);
    };
    return { read("MingList"), read("mingzhong"), read("Mingzhongrishi"), read("liang qian") };
}

std::string calculate(int lunarYear, const qk::Plist& mingList)
{
    static const std::array<int, 5> kOddBases { 1948, 1942, 1966, 1990, 1984 };
    static const std::array<int, 5> kEvenBases { 1947, 1941, 1965, 1989, 1983 };
    const auto& bases = lunarYear % 2 != 0 ? kOddBases : kEvenBases;
    constexpr std::array<int, 3> kSteps { 8, 8, 14 };
    for (int base : bases) {
        int distance = std::abs(lunarYear - base);
        int step = 7;
        for (std::size_t i = 0; step <= distance; step += kSteps[i++ % kSteps.size()]) {
            if (step == distance)
                return mingList.get(std::to_string(base)).string();
        }
    }
    return {};
}

std::optional<int> weightYear(int lunarYear)
{
    if (lunarYear < 1881 || lunarYear > 2120)
        return std::nullopt;
    // Sixty years apart share their sexagenary year and so their weight.
    return 1941 + Sexagenary::floorMod(lunarYear - 1941, 60);
}

int boneWeight(int lunarYear, int lunarMonth, int lunarDay, std::string_view code, const FateLists& lists)
{
    auto year = weightYear(lunarYear);
    int weight = year ? int(lists.mingzhong.get(std::to_string(*year)).integer()) : 0;
    weight += int(lists.mingzhong.get(std::to_string(lunarMonth)).integer());
    weight += int(lists.mingzhongrishi.get(std::to_string(lunarDay)).integer());
    weight += int(lists.mingzhongrishi.get(code).integer());
    return weight;
}

bool firstLanguageIsZhHant()
{
    return qk::UserDefaults::standard().objectForKey("AppleLanguages").at(0).string() == "zh-Hant";
}

std::string MingzhongMethod(int lunarYear, int lunarMonth, int lunarDay, std::string_view code, const FateLists& lists)
{
    int weight = boneWeight(lunarYear, lunarMonth, lunarDay, code, lists);
    return lists.liangQian.get(std::to_string(weight / 10)).string() + (firstLanguageIsZhHant() ? "兩" : "两")
        + lists.liangQian.get(std::to_string(weight % 10)).string();
}

std::vector<std::string> Stars::list() const
{
    std::vector<std::string> present;
    for (const auto* star :
        { &tiandeguiren, &yuedeguiren, &tianyiguiren, &jiangxing, &sanqi, &wenchangxing, &neitaohua, &waitaohua }) {
        if (!star->empty())
            present.push_back(*star);
    }
    return present;
}

Stars luckyStars(std::string_view chartText, std::string_view hourText)
{
    std::string chart = plainOx(chartText), hour = plainOx(hourText);
    Slices s = slicesOf(chart, hour);
    auto inChartOrHour
        = [&](std::string_view character) { return contains(chart, character) || contains(hour, character); };
    Stars stars;

    // 天德贵人 by the month branch, from 寅.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTianDe { { { "丁", "壬" }, { "申", "巳" },
        { "壬", "丁" }, { "辛", "丙" }, { "亥", "寅" }, { "甲", "己" }, { "癸", "戊" }, { "寅", "亥" }, { "丙", "辛" },
        { "乙", "庚" }, { "巳", "申" }, { "庚", "乙" } } };
    if (auto month = Sexagenary::branchIndex(s.monthBranch)) {
        const auto& [first, second] = kTianDe[std::size_t(Sexagenary::floorMod(*month - 2, 12))];
        if (inChartOrHour(first) || inChartOrHour(second))
            stars.tiandeguiren = "天德贵人";
    }

    // 月德贵人 by the month branch's group.
    constexpr std::array<std::string_view, 4> kYueDe { "丙", "庚", "壬", "甲" };
    if (auto group = branchGroup(s.monthBranch); group && inChartOrHour(kYueDe[std::size_t(*group)]))
        stars.yuedeguiren = "月德贵人";

    // 三奇 over year, month and day stems, or month, day and hour stems.
    std::string t = s.yearStem + s.monthStem + s.dayStem, u = s.monthStem + s.dayStem + s.hourStem;
    for (const auto& [stems, name] : { std::pair { "甲戊庚", "天上三奇" }, std::pair { "乙丙丁", "地下三奇" },
             std::pair { "壬癸辛", "人中三奇" } }) {
        if (t == stems || u == stems)
            stars.sanqi = name;
    }

    // 天乙贵人 and 文昌星 by the day stem.
    constexpr std::array<int, 10> kGuiren { 0, 1, 2, 2, 0, 1, 4, 4, 3, 3 };
    constexpr std::array<std::pair<std::string_view, std::string_view>, 5> kTianYi { { { "丑", "未" }, { "子", "申" },
        { "亥", "酉" }, { "巳", "卯" }, { "寅", "午" } } };
    constexpr std::array<std::string_view, 10> kWenChang { "巳", "午", "申", "酉", "申", "酉", "亥", "子", "寅", "卯" };
    if (auto stem = Sexagenary::stemIndex(s.dayStem)) {
        stars.guiren = kGuiren[std::size_t(*stem)];
        const auto& [first, second] = kTianYi[std::size_t(stars.guiren)];
        if (inChartOrHour(first) || inChartOrHour(second))
            stars.tianyiguiren = "天乙贵人";
        if (inChartOrHour(kWenChang[std::size_t(*stem)]))
            stars.wenchangxing = "文昌星";
    }

    // 将星 by the day branch, else by the year branch (nianjiangxing).
    constexpr std::array<std::string_view, 4> kJiang { "午", "酉", "子", "卯" };
    auto dayGroup = branchGroup(s.dayBranch);
    if (dayGroup
        && (contains(s.yearAndMonth, kJiang[std::size_t(*dayGroup)]) || contains(hour, kJiang[std::size_t(*dayGroup)])))
        stars.jiangxing = "将星";
    else if (auto yearGroup = branchGroup(s.yearBranch); yearGroup
             && (contains(s.monthAndDay, kJiang[std::size_t(*yearGroup)])
                 || contains(hour, kJiang[std::size_t(*yearGroup)])))
        stars.jiangxing = "将星";

    // Peach blossom by the day branch: 内 in the year and month pillars, 外 in the hour.
    constexpr std::array<std::string_view, 4> kTaoHua { "卯", "午", "酉", "子" };
    if (dayGroup) {
        stars.taohuayun = *dayGroup;
        if (contains(s.yearAndMonth, kTaoHua[std::size_t(*dayGroup)]))
            stars.neitaohua = "内桃花";
        if (contains(hour, kTaoHua[std::size_t(*dayGroup)]))
            stars.waitaohua = "外桃花";
    }
    return stars;
}

std::optional<Chart> AllLabelInfo(qk::CivilDate solar, int hour, qk::CivilDate today, Script script)
{
    if (!solar.isValid() || hour < 0 || hour > 23)
        return std::nullopt;
    auto lunar = QKGlobal::GetNLDate(solar.year, solar.month, solar.day);
    if (!lunar)
        return std::nullopt;
    bool traditional = script == Script::Traditional;
    Chart c;
    c.solar = solar;
    c.hour = hour;
    c.lunarYear = lunar->year;
    c.lunarMonth = lunar->month;
    c.lunarDay = lunar->day;
    c.glLabel = QKGlobal::GetCaptionByKey("QKAPP_GL") + " "
        + QKGlobal::FormatGLDateTextEx(solar.year, solar.month, solar.day);
    c.nlLabel = QKGlobal::GetCaptionByKey("QKAPP_NL") + " "
        + QKGlobal::FormatNLDateTextt(c.lunarYear, c.lunarMonth, c.lunarDay);
    c.shengxiao = QKGlobal::GetFormatShu(c.lunarYear);

    c.daysLived = DateCalculations::daysWithinEraFromDate(solar, today);
    bool ahead = c.daysLived < 0;
    if (!ahead) {
        c.age = today.year - solar.year;
        if (today.month < solar.month || (today.month == solar.month && today.day < solar.day))
            --c.age;
        c.nominalAge = c.age + 1;
    }
    c.ageLabel = ahead ? "尚未出生" : "周岁 " + std::to_string(c.age);
    c.nominalAgeLabel = ahead ? "" : "虚岁 " + std::to_string(c.nominalAge);
    c.daysLabel = DateCalculations::daysSinceText(c.daysLived);
    c.daysCaption = ahead ? "距出生" : "已度过";

    c.baziLabel = chartText(solar, script);
    Characters plain;
    std::vector<std::string_view> markers { "年", "月", "日" };
    for (auto& character : qk::utf8::characters(c.baziLabel)) {
        // Only the first of each marker goes.
        auto marker = std::find(markers.begin(), markers.end(), character);
        if (marker != markers.end())
            markers.erase(marker);
        else
            plain.push_back(character);
    }
    c.shenChenBaZiLabel = qk::join(plain, "");

    c.shichenLabel = getTimeShow(c.baziLabel, hour, script);
    c.shengChenShiChenLable = qk::utf8::substring(c.shichenLabel, 0, qk::utf8::length(c.shichenLabel) - 1);
    c.shichenString = hourCode(hour);

    FateLists lists = FateLists::load();
    c.mingxiang = calculate(c.lunarYear, lists.mingList);
    c.mingZhong = MingzhongMethod(c.lunarYear, c.lunarMonth, c.lunarDay, c.shichenString, lists);
    c.stars = luckyStars(c.baziLabel, c.shichenLabel);
    c.xingzuo = traditional ? xingzuoViewFT(solar.month, solar.day) : xingzuoView(solar.month, solar.day);
    c.xingxiu = traditional ? xingxiuViewFT(c.lunarMonth, c.lunarDay) : xingxiuView(c.lunarMonth, c.lunarDay);
    c.fiveElements = tianGanWuXing(c.baziLabel, c.shichenLabel);
    return c;
}

} // namespace BirthChart
