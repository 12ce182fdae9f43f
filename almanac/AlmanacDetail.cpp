#include "almanac/AlmanacDetail.h"

#include "almanac/DayAlmanac.h"
#include "engine/QKGlobalCaptions.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"

#include <initializer_list>

namespace {

constexpr const char* kHeadingOpen = "<html><b><font size ='3' color = '#C73C16'>";
constexpr const char* kHeadingInner = "<b><font size ='3' color = '#C73C16'>";
constexpr const char* kHeadingClose = "</font></b>";
constexpr const char* kBodyOpen = "<font size ='3' color = '#C73C16'>";
constexpr const char* kPlainOpen = "<html><font size ='3' color = '#C73C16'>";

std::string headingOpening(const std::string& text)
{
    return kHeadingOpen + text + kHeadingClose;
}

std::string headingInner(const std::string& text)
{
    return kHeadingInner + text + kHeadingClose;
}

std::string body(const std::string& text)
{
    return kBodyOpen + text + "</font>";
}

std::string bodyLast(const std::string& text)
{
    return kBodyOpen + text + "</font></html>";
}

std::string plainOpening(const std::string& text)
{
    return kPlainOpen + text + "</font>";
}

std::string plainLast(const std::string& text)
{
    return kPlainOpen + text + "</font></html>";
}

// "%@" placeholders filled in order; extra values are ignored, missing ones leave "".
std::string fill(std::string_view pattern, std::initializer_list<std::string> values)
{
    std::string out;
    auto value = values.begin();
    std::size_t at = 0;
    while (true) {
        std::size_t found = pattern.find("%@", at);
        out.append(pattern.substr(at, found - at));
        if (found == std::string_view::npos)
            break;
        if (value != values.end())
            out += *value++;
        at = found + 2;
    }
    return out;
}

std::string valueOf(const std::map<std::string, std::string>& values, const std::string& key)
{
    auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

std::string clashPair(const std::string& branch)
{
    for (const char* pair : { "子午", "丑未", "寅申", "卯酉", "辰戌" }) {
        if (qk::utf8::characters(pair)[0] == branch || qk::utf8::characters(pair)[1] == branch)
            return pair;
    }
    return "巳亥";
}

} // namespace

AlmanacDetail::Sources AlmanacDetail::Sources::current(AlmanacScript script)
{
    Sources sources;
    std::string name = script == AlmanacScript::Traditional ? "yjExplainFT" : "yjExplain";
    std::string path = qk::Sandbox::pathForResource(name, "plist");
    if (path.empty())
        qk::NSLog("resource " + name + ".plist is missing");
    else
        sources.explanations = qk::Plist::readFile(path);
    sources.captions = QKGlobal::GetGlobalDictJTCaption();
    sources.descriptions = QKGlobal::GetJieRiDescaption();
    sources.mansions = QKGlobal::GetXingXiuList();
    return sources;
}

std::string AlmanacDetail::activityLines(
    const std::string& words, AlmanacScript script, const Sources& sources, bool suitable)
{
    bool traditional = script == AlmanacScript::Traditional;
    const std::string nothing = traditional ? "諸事不宜" : "诸事不宜";
    std::string out;
    for (const auto& word : qk::split(words, " ")) {
        if (word.empty())
            continue;
        for (const auto& [key, caption] : sources.captions.entries()) {
            if (caption.string() != word)
                continue;
            qk::Plist record = sources.descriptions.get(key);
            // The explanation is the record's fourth text; a shorter record explains nothing.
            if (record.size() > 3)
                out += word + "：" + record.at(3).string() + "</br>";
        }
        if (word == nothing)
            out += suitable ? nothing + "</br>" : nothing;
    }
    if (suitable)
        out += "</br>";
    return out;
}

std::optional<AlmanacDetail::Page> AlmanacDetail::section(int tag, const DayAlmanac& day, const std::string& yiString,
    const std::string& jiString, AlmanacScript script, const Sources& sources)
{
    bool traditional = script == AlmanacScript::Traditional;
    auto explanation = [&](const char* key) { return sources.explanations.get(key).string(); };
    Page page;
    switch (tag) {
    case 101: {
        page.title = "今日八字";
        std::string pillars = fill("年柱:%@</br>月柱:%@</br>日柱:%@</br>时柱:%@</br></br>",
            { valueOf(day.baziDic, "nian"), valueOf(day.baziDic, "yue"), valueOf(day.baziDic, "ri"),
                valueOf(day.baziDic, "shi") });
        page.html = plainOpening(pillars) + plainLast(explanation("pillars"));
        break;
    }
    case 102: {
        page.title = traditional ? "宜忌沖煞" : "宜忌冲煞";
        std::string chong = valueOf(day.chongshaDic, "chong");
        std::string sha = valueOf(day.chongshaDic, "sha");
        std::string branch = valueOf(day.chongshaDic, "ri");
        std::string heading = fill(traditional ? "沖%@煞%@</br></br>" : "冲%@煞%@</br></br>", { chong, sha });
        std::string sentence = fill(traditional ? "今日為%@日，%@相沖，對屬%@的人不太有利，不宜做重大的事，並註意規避%@"
                                                  "方，避免朝該方位行事，以免遭惹無妄之災。</br></"
                                                  "br>今日正沖%@年(%@)生%@人，%@虛歲，偏沖其他%@人。</br></br>"
                                                : "今日为%@日，%@相冲，对属%@的人不太有利，不宜做重大的事，并注意规避%@"
                                                  "方，避免朝该方位行事，以免遭惹无妄之灾。</br></"
                                                  "br>今日正冲%@年(%@)生%@人，%@虚岁，偏冲其他%@人。</br></br>",
            { branch, clashPair(branch), chong, sha, valueOf(day.zcDic, "正冲年num"), valueOf(day.zcDic, "正冲年"),
                chong, valueOf(day.zcDic, "正冲年龄"), chong });
        page.html = headingOpening(heading) + body(sentence) + headingInner("今日宜</br></br>")
            + body(activityLines(yiString, script, sources, true)) + headingInner("今日忌</br></br>")
            + bodyLast(activityLines(jiString, script, sources, false));
        break;
    }
    case 103: {
        std::string god = valueOf(day.huangdaoDic, "hd");
        std::string verdict;
        if (traditional)
            verdict = fill(
                valueOf(day.huangdaoDic, "hd2") == "黃道日" ? "%@：黃道吉日</br></br>" : "%@：黑道兇日</br></br>",
                { god });
        else
            verdict = fill(
                valueOf(day.huangdaoDic, "hd2") == "黄道日" ? "%@：黄道吉日</br></br>" : "%@：黑道凶日</br></br>",
                { god });
        std::string officer = fill("</br></br>%@日</br></br>", { valueOf(day.huangdaoDic, "ri") });
        page.html = headingOpening(verdict) + body(explanation("yellowPath")) + headingOpening(officer)
            + body(explanation(traditional ? "yellowPath" : "officers"));
        if (day.yangGongDay) {
            page.title = traditional ? "黃道、建星、十三忌日" : "黄道、建星、十三忌日";
            page.html
                += headingOpening(traditional ? "</br></br>楊公十三忌</br></br>" : "</br></br>杨公十三忌</br></br>")
                + body(explanation("yangGong"));
        } else {
            page.title = traditional ? "黃道、建星" : "黄道、建星";
        }
        break;
    }
    case 104:
        page.title = "彭祖百忌";
        page.html = explanation("pengzu");
        break;
    case 105: {
        page.title = "二十八星宿";
        std::string mansion = valueOf(day.xingxiuDic, "xingxiu");
        page.html = headingOpening(mansion + "</br></br>") + body(sources.mansions.get(mansion).string())
            + headingOpening(traditional ? "</br></br>小知識</br></br>" : "</br></br>小知识</br></br>")
            + bodyLast(explanation("mansions"));
        break;
    }
    case 106: {
        page.title = traditional ? "財喜福神" : "财喜福神";
        page.html = std::string(kBodyOpen) + (traditional ? "財神在" : "财神在") + valueOf(day.fangweiDic, "cai")
            + "</br>喜神在" + valueOf(day.fangweiDic, "xi") + "</br>福神在" + valueOf(day.fangweiDic, "fu") + "</br>"
            + (traditional ? "男貴人在" : "男贵人在") + valueOf(day.fangweiDic, "nan") + "</br>"
            + (traditional ? "女貴人在" : "女贵人在") + valueOf(day.fangweiDic, "nv") + "</br>" + "</br></font>"
            + headingInner(traditional ? "小知識" : "小知识") + "</br></br>" + explanation("gods");
        break;
    }
    default:
        return std::nullopt;
    }
    return page;
}
