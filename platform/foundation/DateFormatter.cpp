#include "platform/foundation/Dates.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace qk {

namespace {

struct Token {
    char letter { 0 }; // 0: literal text
    int count { 0 };
    std::string text;
};

bool isPatternLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

std::vector<Token> tokenize(std::string_view pattern)
{
    std::vector<Token> tokens;
    auto literal = [&](std::string_view text) {
        if (tokens.empty() || tokens.back().letter)
            tokens.push_back({});
        tokens.back().text += text;
    };
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                literal("'");
                i += 2;
                continue;
            }
            std::size_t end = i + 1;
            std::string quoted;
            while (end < pattern.size()) {
                if (pattern[end] == '\'' && end + 1 < pattern.size() && pattern[end + 1] == '\'') {
                    quoted += '\'';
                    end += 2;
                } else if (pattern[end] == '\'') {
                    break;
                } else {
                    quoted += pattern[end++];
                }
            }
            literal(quoted);
            i = end + 1;
        } else if (isPatternLetter(c)) {
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == c)
                ++end;
            tokens.push_back({ c, int(end - i), {} });
            i = end;
        } else {
            literal(pattern.substr(i, 1));
            ++i;
        }
    }
    return tokens;
}

constexpr std::array<const char*, 7> shortWeekdays { "周日", "周一", "周二", "周三", "周四", "周五", "周六" };
constexpr std::array<const char*, 7> longWeekdays { "星期日", "星期一", "星期二", "星期三", "星期四", "星期五",
    "星期六" };

bool isNumeric(const Token& token)
{
    switch (token.letter) {
    case 'y':
    case 'd':
    case 'H':
    case 'h':
    case 'm':
    case 's':
    case 'S':
        return true;
    case 'M':
        return token.count <= 2;
    default:
        return false;
    }
}

std::string padded(long long value, int width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, value);
    return buffer;
}

std::string offsetText(int seconds, bool colon)
{
    char sign = seconds < 0 ? '-' : '+';
    int minutes = std::abs(seconds) / 60;
    return sign + padded(minutes / 60, 2) + (colon ? ":" : "") + padded(minutes % 60, 2);
}

} // namespace

DateFormatter::DateFormatter(std::string pattern, TimeZone zone)
    : m_pattern(std::move(pattern))
    , m_zone(zone)
{
}

std::string DateFormatter::stringFromDate(Date date) const
{
    DateComponents fields = components(date, m_zone);
    double wholeSecond = std::floor(fields.second);
    std::string result;
    for (const Token& token : tokenize(m_pattern)) {
        int n = token.count;
        switch (token.letter) {
        case 0:
            result += token.text;
            break;
        case 'y':
            result += n == 2 ? padded(std::abs(fields.year) % 100, 2) : padded(fields.year, n);
            break;
        case 'M':
            result += n <= 2 ? padded(fields.month, n) : std::to_string(fields.month) + "月";
            break;
        case 'd':
            result += padded(fields.day, n);
            break;
        case 'H':
            result += padded(fields.hour, n);
            break;
        case 'h':
            result += padded(fields.hour % 12 == 0 ? 12 : fields.hour % 12, n);
            break;
        case 'm':
            result += padded(fields.minute, n);
            break;
        case 's':
            result += padded((long long)wholeSecond, n);
            break;
        case 'S': {
            double scaled = std::floor((fields.second - wholeSecond) * std::pow(10.0, std::min(n, 9)));
            result += padded((long long)scaled, std::min(n, 9));
            break;
        }
        case 'a':
            result += fields.hour < 12 ? m_am : m_pm;
            break;
        case 'E':
            result += (n >= 4 ? longWeekdays : shortWeekdays)[fields.weekday - 1];
            break;
        case 'Z':
            result += offsetText(m_zone.secondsFromGMT(date), n >= 5);
            break;
        default:
            result += std::string(std::size_t(n), token.letter);
            break;
        }
    }
    return result;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const
{
    std::vector<Token> tokens = tokenize(m_pattern);
    int year = 1970, month = 1, day = 1, minute = 0, second = 0;
    double fraction = 0;
    std::optional<int> hour24, hour12, offset;
    bool pm = false;
    std::size_t pos = 0;

    auto readNumber = [&](std::size_t width, bool exact) -> std::optional<long long> {
        std::size_t start = pos;
        std::size_t limit = exact ? width : 9;
        while (pos < text.size() && pos - start < limit && text[pos] >= '0' && text[pos] <= '9')
            ++pos;
        if (pos == start || (exact && pos - start != width))
            return std::nullopt;
        long long value = 0;
        for (std::size_t i = start; i < pos; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    auto consume = [&](std::string_view expected) {
        if (expected.empty() || text.substr(pos, expected.size()) != expected)
            return false;
        pos += expected.size();
        return true;
    };

    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.letter == 0) {
            if (!consume(token.text))
                return std::nullopt;
            continue;
        }
        if (isNumeric(token)) {
            bool abutting = i + 1 < tokens.size() && isNumeric(tokens[i + 1]);
            std::size_t digitsStart = pos;
            auto value = readNumber(std::size_t(token.count), abutting);
            if (!value)
                return std::nullopt;
            std::size_t digits = pos - digitsStart;
            switch (token.letter) {
            case 'y':
                year = int(*value);
                if (token.count == 2 && digits == 2)
                    year += year >= 69 ? 1900 : 2000;
                break;
            case 'M':
                month = int(*value);
                break;
            case 'd':
                day = int(*value);
                break;
            case 'H':
                hour24 = int(*value);
                break;
            case 'h':
                hour12 = int(*value);
                break;
            case 'm':
                minute = int(*value);
                break;
            case 's':
                second = int(*value);
                break;
            case 'S':
                fraction = double(*value) / std::pow(10.0, double(digits));
                break;
            }
            continue;
        }
        switch (token.letter) {
        case 'M': {
            auto value = readNumber(2, false);
            if (!value || !consume("月"))
                return std::nullopt;
            month = int(*value);
            break;
        }
        case 'a': {
            // The longer symbol first, in case one is a prefix of the other.
            bool pmFirst = m_pm.size() > m_am.size();
            if (consume(pmFirst ? m_pm : m_am))
                pm = pmFirst;
            else if (consume(pmFirst ? m_am : m_pm))
                pm = !pmFirst;
            else
                return std::nullopt;
            break;
        }
        case 'E': {
            bool found = false;
            for (const auto* names : { &longWeekdays, &shortWeekdays }) {
                for (const char* name : *names)
                    found = found || consume(name);
            }
            if (!found)
                return std::nullopt;
            break;
        }
        case 'Z': {
            if (consume("Z")) {
                offset = 0;
                break;
            }
            consume("GMT");
            if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
                return std::nullopt;
            int sign = text[pos++] == '-' ? -1 : 1;
            auto hours = readNumber(2, true);
            consume(":");
            auto minutes = readNumber(2, true);
            if (!hours || !minutes || *hours > 23 || *minutes > 59)
                return std::nullopt;
            offset = sign * int(*hours * 3600 + *minutes * 60);
            break;
        }
        default:
            if (!consume(std::string(std::size_t(token.count), token.letter)))
                return std::nullopt;
            break;
        }
    }
    if (pos != text.size())
        return std::nullopt;

    int hour = 0;
    if (hour12) {
        if (*hour12 > 12)
            return std::nullopt;
        hour = *hour12 % 12 + (pm ? 12 : 0);
    } else if (hour24) {
        hour = *hour24;
    }
    if (!CivilDate { year, month, day }.isValid() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    TimeZone zone = offset ? TimeZone::fixed(*offset) : m_zone;
    return dateFrom(year, month, day, hour, minute, double(second) + fraction, zone);
}

} // namespace qk
