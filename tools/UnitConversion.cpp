#include "tools/UnitConversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace UnitConversion {

namespace {

// Definitions behind the factors (see resources/README.md):
// - SI (BIPM SI Brochure): the metric prefixes; 1 L = 0.001 m³.
// - International yard and pound of 1959 (NIST Handbook 44, Appendix C): yard 0.9144 m (foot 1/3,
//   inch 1/36 of it, mile 1760 yards, acre 4840 square yards), pound 0.45359237 kg (ounce 1/16,
//   long ton 2240 and short ton 2000 pounds); US gallon 231 cubic inches (quart 1/4, pint 1/8,
//   gill 1/32, fluid ounce 1/128 of it), oil barrel 42 US gallons; imperial gallon 4.54609 L;
//   international nautical mile 1852 m.
// - 市制 as the State Council fixed it in 1959 and 1984: 市尺 1/3 m (寸 1/10, 丈 10 尺), 市里
//   500 m, 市斤 500 g = 10 两 = 100 钱, 担 100 斤, 亩 2000/3 m².
// - Data sizes in steps of 1024.
constexpr double kYard = 0.9144; // m
constexpr double kFoot = kYard / 3;
constexpr double kInch = kYard / 36;
constexpr double kMile = kYard * 1760;
constexpr double kPoundInJin = 0.45359237 * 2; // 1 jin = 0.5 kg
constexpr double kCubicInch = kInch * kInch * kInch * 1000; // L
constexpr double kUSGallon = 231 * kCubicInch; // L

const std::vector<Table> kTables {
    { Quantity::Length, "QKlengthChangeViewController", "长度换算",
        {
            { 11, "米", "textfieldMi", "imageViewMi", "miChange:" },
            { 12, "公里", "textfieldGongLi", "imageViewGongLi", "gongLiChange:", 1000 },
            { 13, "厘米", "textfieldNiMi", "imageViewLiMI", "liMiChange:", 1, 100 },
            { 14, "里", "textfieldLi", "imageViewLi", "liChange:", 500 },
            { 15, "毫米", "textfieldHaoMi", "imageViewHaoMi", "haoMiChange:", 1, 1000 },
            { 16, "英里", "textfieldYingLi", "imageViewYingLi", "yingLiChange:", kMile },
            { 17, "码", "textfieldMa", "imageViewMa", "maChange:", kYard },
            { 18, "海里", "textfieldHaiLi", "imageViewHaiLi", "haiLiChange:", 1852 },
            { 19, "寸", "textfieldCun", "imageViewCun", "cunChange:", 1, 30 },
            { 20, "英寸", "textfieldYingCun", "imageViewYingCun", "yingCunChange:", kYard, 36 },
            { 21, "尺", "textfieldChi", "imageViewChi", "chiChange:", 1, 3 },
            { 22, "英尺", "textfieldYingChi", "imageViewYingChi", "yingChiChange:", kYard, 3 },
            { 23, "丈", "textfieldZhang", "imageViewZhang", "zhangChange:", 10, 3 },
        },
        160 },
    { Quantity::Weight, "QKweightChangeViewController", "重量换算",
        {
            { 11, "斤", "textfieldJin", "imageViewJin", "jinChange:" },
            { 12, "克", "textfieldKe", "imageViewKe", "keChange:", 1, 500 },
            { 13, "公斤", "textfieldGongJin", "imageViewGongJin", "gongJinChange:", 2 },
            { 14, "千克", "textfieldQianKe", "imageViewQianKe", "qianKeChange:", 2 },
            { 15, "担", "textfieldDan", "imageViewDan", "danChange:", 100 },
            { 16, "毫克", "textfieldHaoKe", "imageViewHaoKe", "haoKeChange:", 1, 500000, false },
            { 17, "两", "textfieldLiang", "imageViewLiang", "liangChange:", 1, 10 },
            { 18, "盎司", "textfieldAngSi", "imageViewAngSi", "angSiChange:", kPoundInJin, 16 },
            { 19, "钱", "textfieldQian", "imageViewQian", "qianChange:", 1, 100 },
            { 20, "磅", "textfieldBang", "imageViewBang", "bangChange:", kPoundInJin },
            { 21, "长吨", "textfieldChangDun", "imageViewChangDun", "changDunChange:", kPoundInJin * 2240 },
            { 22, "吨", "textfieldDun", "imageViewDun", "dunChange:", 2000 },
            { 23, "短吨", "textfieldDuanDun", "imageViewDuanDun", "duanDunChange:", kPoundInJin * 2000 },
        },
        170 },
    { Quantity::Capacity, "QKCapacityChangeViewController", "容积换算",
        {
            { 11, "升", "textfieldSheng", "imageViewSheng", "shengChange:" },
            { 12, "美加仑", "textfieldMeiJiaLun", "imageViewMeiJiaLun", "meiJiaLunChange:", kUSGallon },
            { 13, "毫升", "textfieldHaoSheng", "imageViewHaoSheng", "haoShengChange:", 1, 1000 },
            { 14, "英加仑", "textfieldYingJiaLun", "imageViewYingJiaLun", "yingJiaLunChange:", 4.54609 },
            { 15, "立方米", "textfieldLiFangMi", "imageViewLiFangMi", "liFangMiChange:", 1000 },
            { 16, "桶", "textfieldTong", "imageViewTong", "tongChange:", kUSGallon * 42 },
            { 17, "立方英寸", "textfieldLiFangYingCun", "imageViewLiFangYingCun", "liFangYingCunChange:", kCubicInch },
            { 18, "品脱", "textfieldPinTuo", "imageViewPinTuo", "pinTuoChange:", kUSGallon, 8 },
            { 19, "立方英尺", "textfieldLiFangYingChi", "imageViewLiFangYingChi",
                "liFangYingChiChange:", kFoot* kFoot* kFoot * 1000 },
            { 20, "夸脱", "textfieldKuaTuo", "imageViewKuaTuo", "kuaTuoChange:", kUSGallon, 4 },
            { 21, "液体盎司", "textfieldAngSiYeTi", "imageViewAngSiYeTi", "angSiChange:", kUSGallon, 128 },
            { 22, "及耳", "textfieldJiEr", "imageViewJiEr", "jiErChange:", kUSGallon, 32 },
        },
        140 },
    { Quantity::Area, "QKareaChangeViewController", "面积换算",
        {
            { 11, "平方米", "textfieldPingFangMi", "imageViewPingFangMi", "pingFangMiChange:" },
            { 12, "亩", "textfieldMu", "imageViewMu", "muChange:", 2000, 3 },
            { 13, "平方英尺", "textfieldPingFangYingChi", "imageViewPingFangYingChi",
                "pingFangYingChiChange:", kFoot* kFoot },
            { 14, "英亩", "textfieldYingMu", "imageViewYingMu", "yingMuChange:", kYard* kYard * 4840 },
            { 15, "平方公里", "textfieldPingFangGongLi", "imageViewPiangFangGongLi", "pingFangGongLiChange:", 1e6 },
            { 16, "公顷", "textfieldGongQing", "imageViewGongQing", "gongQingChange:", 1e4 },
            { 17, "平方英里", "textfieldPingFangYingLi", "imageViewPingFangYingLi",
                "pingFangYingLiChange:", kMile* kMile },
        },
        100 },
    { Quantity::DataSize, "QKRAMChangeViewController", "数据换算",
        {
            { 11, "M", "textfieldM", "imageViewM", "MChange:" },
            { 12, "K", "textfieldK", "imageViewK", "KChange:", 1, 1024 },
            { 13, "B", "textfieldB", "imageViewB", "BChange:", 1, 1024.0 * 1024 },
            { 14, "G", "textfieldG", "imageViewG", "GChange:", 1024 },
            { 15, "T", "textfieldT", "imageViewT", "TChange:", 1024.0 * 1024 },
        },
        0 },
    { Quantity::Temperature, "QKtemperatureChangeViewController", "温度换算",
        {
            { 11, "摄氏度", "textFieldSheShi", "imageViewSheShi", "" },
            { 12, "华氏度", "textFieldHuaShi", "imgaeViewHuaShi", "" },
        },
        0 },
};

const Unit* unitOf(const Table& page, int tag)
{
    auto found
        = std::find_if(page.units.begin(), page.units.end(), [tag](const Unit& unit) { return unit.tag == tag; });
    return found == page.units.end() ? nullptr : &*found;
}

} // namespace

const std::vector<Table>& tables()
{
    return kTables;
}

const Table& table(Quantity quantity)
{
    return kTables[std::size_t(quantity)];
}

double r4(double value)
{
    return std::floor(value * 10000 + 0.5) / 10000;
}

std::string refusalText(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        break;
    case Refusal::NotANumber:
        return "请输入一个数";
    case Refusal::TooManyDigits:
        return "最多可换算 " + std::to_string(kSignificantDigits) + " 位有效数字";
    case Refusal::OutOfRange:
        return "这个数太大，无法换算";
    }
    return "";
}

Reading readNumber(std::string_view text)
{
    // Only one plain decimal number counts: no "inf", "nan" or hexadecimal forms, nothing after it.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    int significant = 0, pendingZeros = 0;
    bool digits = false, leading = true;
    auto digit = [&](char c) {
        digits = true;
        if (c == '0') {
            if (!leading)
                ++pendingZeros;
            return;
        }
        leading = false;
        significant += pendingZeros + 1;
        pendingZeros = 0;
    };
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        digit(text[at++]);
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            digit(text[at++]);
    }
    if (!digits)
        return { 0, Refusal::NotANumber };
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+'))
            ++at;
        bool exponent = false;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            ++at, exponent = true;
        if (!exponent)
            return { 0, Refusal::NotANumber };
    }
    if (at != text.size())
        return { 0, Refusal::NotANumber };
    if (significant > kSignificantDigits)
        return { 0, Refusal::TooManyDigits };
    double value = std::strtod(std::string(text).c_str(), nullptr);
    if (!std::isfinite(value))
        return { 0, Refusal::OutOfRange };
    return { value, Refusal::None };
}

std::string formatF(double value)
{
    int size = std::snprintf(nullptr, 0, "%f", value);
    std::string text(std::size_t(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%f", value);
    return text;
}

std::string changeDouble(std::string_view text)
{
    std::string result(text);
    if (result.find('.') == std::string::npos)
        return result;
    for (int removed = 0; removed < 6 && !result.empty(); ++removed) {
        char last = result.back();
        if (last == '.') {
            result.pop_back();
            return result;
        }
        if (last != '0')
            return result;
        result.pop_back();
    }
    if (!result.empty() && result.back() == '.')
        result.pop_back();
    return result;
}

std::string numberText(double value)
{
    if (value == 0)
        return "0"; // no "-0" from a small negative value rounded away
    double size = std::fabs(value);
    if (size >= 1e15) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", kSignificantDigits - 1, value);
        std::string written(text);
        auto mark = written.find('e');
        std::string mantissa = changeDouble(written.substr(0, mark));
        // changeDouble stops after six zeros; a mantissa can carry more.
        while (mantissa.find('.') != std::string::npos && (mantissa.back() == '0' || mantissa.back() == '.'))
            mantissa.pop_back();
        return mantissa + written.substr(mark);
    }
    int whole = size < 1 ? 1 : int(std::floor(std::log10(size))) + 1;
    int decimals = std::clamp(kSignificantDigits - whole, 0, 6);
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string written = changeDouble(text);
    return written == "-0" ? "0" : written;
}

namespace {

// A value of `from` in the unit `to`. Both factors are folded into one before the value is touched,
// so units defined from one another (a gill and a gallon, a K and a B) meet exactly.
double convert(const Unit& from, const Unit& to, double value)
{
    return value * (from.toPivot * to.perPivot) / (from.perPivot * to.toPivot);
}

// Every field of the page from `value` in the unit `source`, in fill order and the pivot last.
// The value is carried at full precision; only what a field shows is rounded.
Refusal fillFrom(const Table& page, const Unit& source, double value, Fields& fields)
{
    for (const Unit& unit : page.units) {
        if (!std::isfinite(convert(source, unit, value) * 10000))
            return Refusal::OutOfRange;
    }
    for (std::size_t i = 1; i < page.units.size(); ++i) {
        const Unit& unit = page.units[i];
        double shown = convert(source, unit, value);
        fields[unit.tag] = numberText(unit.rounded ? r4(shown) : shown);
    }
    const Unit& pivot = page.units.front();
    fields[pivot.tag] = numberText(r4(convert(source, pivot, value)));
    return Refusal::None;
}

// A refused text stays in its field for the user to mend; the other fields are emptied, as the
// results of an earlier number would read as this text's.
Refusal refuse(const Table& page, int tag, Refusal refusal, Fields& fields)
{
    if (refusal == Refusal::None)
        return refusal;
    for (const Unit& unit : page.units) {
        if (unit.tag != tag)
            fields[unit.tag].clear();
    }
    return refusal;
}

} // namespace

Refusal unitChange(Quantity quantity, int tag, Fields& fields)
{
    const Table& page = table(quantity);
    const Unit* unit = unitOf(page, tag);
    if (!unit)
        return Refusal::None;
    Reading reading = readNumber(fields[tag]);
    if (reading.refusal != Refusal::None)
        return refuse(page, tag, reading.refusal, fields);
    return refuse(page, tag, fillFrom(page, *unit, reading.value, fields), fields);
}

Refusal textFiledReturnEditing(Quantity quantity, int tag, Fields& fields)
{
    const Table& page = table(quantity);
    if (!unitOf(page, tag) || fields[tag].empty())
        return Refusal::None;
    std::string typed = fields[tag];
    if (quantity == Quantity::Temperature) {
        Reading reading = readNumber(typed);
        if (reading.refusal != Refusal::None)
            return refuse(page, tag, reading.refusal, fields);
        double value = reading.value;
        double other = tag == 11 ? (value * 9) / 5 + 32 : ((value - 32) * 5) / 9;
        if (!std::isfinite(other * 10000))
            return refuse(page, tag, Refusal::OutOfRange, fields);
        fields[tag] = changeDouble(typed);
        fields[tag == 11 ? 12 : 11] = numberText(r4(other));
        return Refusal::None;
    }
    bool squareMetre = quantity == Quantity::Area && tag == 11;
    std::string kept = changeDouble(typed);
    if (Refusal refusal = unitChange(quantity, tag, fields); refusal != Refusal::None)
        return refusal;
    fields[tag] = squareMetre ? changeDouble(fields[tag]) : kept;
    return Refusal::None;
}

} // namespace UnitConversion
