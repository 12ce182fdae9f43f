#include "festivals/FestivalIndex.h"

#include "platform/foundation/Strings.h"

#include <algorithm>
#include <set>

namespace FestivalIndex {

const std::vector<std::string> kFestivalRegions { "QKGJ_CN", "QKGJ_HK", "QKGJ_TW", "QKGJ_XJP", "QKGJ_USA", "QKGJ_ENG",
    "QKGJ_ADLY", "QKGJ_JND", "QKGJ_AM", "QKGJ_MLXY", "QKGJ_FJ", "QKGJ_YSLJ", "QKGJ_GJ" };

const std::vector<std::string> kJieqiKeys { "ESSJQ_JQ", "JQG_JQ", "JQQYS_JQ", "LC_JQ", "YS_JQ", "JZ_JQ", "CF_JQ",
    "QM_JQ", "GY_JQ", "LX_JQ", "XM_JQ", "MZ_JQ", "XZ_JQ", "XS_JQ", "DS_JQ", "LQ_JQ", "CS_JQ", "BL_JQ", "QF_JQ", "HL_JQ",
    "SJ_JQ", "LD_JQ", "XX_JQ", "DX_JQ", "DZ_JQ", "XH_JQ", "DH_JQ" };

namespace {

std::string folded(const std::string& text)
{
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return c < 0x80 ? char(std::tolower(c)) : char(c); });
    return lower;
}

} // namespace

std::vector<std::string> holidayRegions()
{
    return { kFestivalRegions.begin(), kFestivalRegions.begin() + 10 };
}

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return qk::lessIgnoringCase(a, b);
}

std::vector<std::string> sortedKeys(const qk::Plist& descriptions)
{
    auto keys = descriptions.keys();
    std::sort(keys.begin(), keys.end(), lessIgnoringCase);
    return keys;
}

bool isHistoryOrJokeKey(const std::string& key)
{
    return qk::hasPrefix(key, "lishi") || qk::hasPrefix(key, "XIAOHUA");
}

std::vector<std::string> Glossary::flattened() const
{
    std::vector<std::string> keys;
    for (const auto& letter : letters) {
        const auto& group = groups.at(letter);
        keys.insert(keys.end(), group.begin(), group.end());
    }
    return keys;
}

Glossary glossaryOf(const qk::Plist& descriptions)
{
    std::vector<std::string> keys;
    for (auto& key : sortedKeys(descriptions)) {
        if (!isHistoryOrJokeKey(key))
            keys.push_back(std::move(key));
    }
    // These two always close their groups, also when the list holds them already.
    keys.push_back("BHXYQLFZ");
    keys.push_back("ZQXYFHFZ");
    Glossary glossary;
    for (const auto& key : keys) {
        std::string letter = qk::utf8::characterAt(key, 0);
        auto [group, added] = glossary.groups.try_emplace(letter);
        if (added)
            glossary.letters.push_back(letter);
        group->second.push_back(key);
    }
    std::sort(glossary.letters.begin(), glossary.letters.end(), lessIgnoringCase);
    return glossary;
}

std::vector<std::pair<std::string, std::string>> legacyRecordTexts(
    const qk::Plist& recordMerge, const qk::Plist& records)
{
    std::set<std::string> keys;
    for (const auto& [name, value] : recordMerge.entries())
        keys.insert(value.string());
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& key : keys) {
        qk::Plist record = records.get(key);
        if (record.isNull())
            continue;
        std::string title = record.at(1).string();
        std::string content = record.at(2).string();
        texts.emplace_back(key, content.empty() ? title : title + " [" + content + "]");
    }
    return texts;
}

NameTables nameTables(const qk::Plist& descriptions, bool withoutHistoryAndJokes)
{
    NameTables tables;
    for (const auto& key : sortedKeys(descriptions)) {
        if (withoutHistoryAndJokes && isHistoryOrJokeKey(key))
            continue;
        tables.festivalNames.emplace_back(key, descriptions.get(key).at(0).string());
    }
    return tables;
}

std::vector<std::string> search(const NameTables& tables, const std::string& term, bool festivalNamesOnly)
{
    std::string wanted = folded(term);
    std::vector<std::string> found;
    auto scan = [&](const std::vector<std::pair<std::string, std::string>>& texts) {
        for (const auto& [key, text] : texts) {
            if (folded(text).find(wanted) != std::string::npos)
                found.push_back(text);
        }
    };
    if (!festivalNamesOnly)
        scan(tables.recordTexts);
    scan(tables.festivalNames);
    return found;
}

KeySearch searchKeys(const std::vector<std::string>& allKeys, const std::string& text,
    const std::function<std::string(const std::string&)>& captionOf)
{
    std::string filter = qk::replaceAll(text.empty() ? std::string("####") : text, " ", "");
    std::string wanted = folded(filter);
    KeySearch result;
    for (const auto& key : allKeys) {
        std::string caption = captionOf(key);
        std::string start = qk::utf8::substring(key, 0, qk::utf8::length(caption));
        if (folded(caption).find(wanted) != std::string::npos || folded(start).find(wanted) != std::string::npos)
            result.keys.push_back(key);
    }
    std::sort(result.keys.begin(), result.keys.end(), lessIgnoringCase);
    result.showsNoResult = result.keys.empty() && !filter.empty() && filter != "####";
    return result;
}

} // namespace FestivalIndex
