#include "fortune/XingzuoFortune.h"

#include "engine/QKGlobalFiles.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <algorithm>

namespace XingzuoFortune {

const std::vector<Sign>& signs()
{
    static const std::vector<Sign> table { { "白羊座", "aries" }, { "金牛座", "taurus" }, { "双子座", "gemini" },
        { "巨蟹座", "cancer" }, { "狮子座", "leo" }, { "处女座", "virgo" }, { "天秤座", "libra" },
        { "天蝎座", "scorpio" }, { "射手座", "sagittarius" }, { "摩羯座", "capricorn" }, { "水瓶座", "aquarius" },
        { "双鱼座", "pisces" } };
    return table;
}

std::string nameOf(long index)
{
    return index >= 0 && index < 12 ? signs()[std::size_t(index)].name : "";
}

std::string shownName(long index)
{
    return nameOf(index >= 1 && index <= 11 ? index : 0);
}

std::string wordOf(long index)
{
    return index >= 0 && index < 12 ? signs()[std::size_t(index)].word : "";
}

std::string filePath(long index, int day)
{
    return "/Constellation/" + wordOf(index) + "/" + std::to_string(day) + ".txt";
}

namespace {

std::string textOf(const qk::Json& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump();
}

} // namespace

std::optional<Record> parse(std::string_view body)
{
    std::string text = qk::replaceAll(std::string(body), "\r\n", "");
    text = qk::replaceAll(text, "\n", "");
    text = qk::replaceAll(text, "\t", "");
    auto json = qk::parseJson(text, "star-sign fortune");
    if (!json || !json->is_array() || json->empty() || !(*json)[0].is_object())
        return std::nullopt;
    const auto& item = (*json)[0];
    auto field = [&](const char* key) { return item.contains(key) ? item.at(key) : qk::Json(); };
    Record record;
    record.fortune = qk::jsonInteger(field("fortune"));
    record.love = qk::jsonInteger(field("love"));
    record.work = qk::jsonInteger(field("work"));
    record.money = qk::jsonInteger(field("money"));
    record.color = textOf(field("color"));
    record.number = textOf(field("number"));
    record.helth = textOf(field("helth"));
    record.xz = textOf(field("xz"));
    record.result_zongj = textOf(field("result_zongj"));
    return record;
}

int starCount(long value)
{
    return int(std::clamp(value, 0L, 5L));
}

std::vector<std::string> card(long index, const Record& record)
{
    return { "5", std::to_string(index), std::to_string(record.fortune), std::to_string(record.love),
        std::to_string(record.work), std::to_string(record.money), record.color, record.number };
}

namespace {

std::string choicePath()
{
    std::string path = QKGlobal::FileDictoryPath("myXinZuo.plist");
    if (!qk::files::exists(path))
        qk::files::copy(QKGlobal::GetResourcesFilePath("myXinZuo", "plist"), path);
    return path;
}

} // namespace

long chosenSign()
{
    auto file = qk::Plist::readFile(choicePath());
    auto value = file.get("myXinZuo");
    if (value.type() == qk::Plist::Type::String)
        return long(qk::intValue(value.string()));
    return value ? long(value.integer()) : 0;
}

bool storeChosenSign(long index)
{
    std::string path = choicePath();
    auto file = qk::Plist::readFile(path);
    if (file.type() != qk::Plist::Type::Dictionary)
        file = qk::Plist::dictionary();
    file.set("myXinZuo", qk::Plist(std::to_string(index)));
    return file.writeFile(path, qk::Plist::Atomically::Yes);
}

} // namespace XingzuoFortune
