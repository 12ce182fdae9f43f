#include "weather/ForecastChart.h"

#include "engine/QKGlobalDateHelpers.h"
#include "platform/foundation/Strings.h"

#include <charconv>

namespace {

// Where the cells of each column lie on a 320-point screen.
struct ColumnPlaces {
    double labels, dayPicture, nightPicture;
    double weekCaption, dateCaption, dayWord, nightWord; // columns 2-10 only
};
constexpr std::array<ColumnPlaces, ForecastChart::kColumns> kPlaces { {
    { 2, 7, 7, 0, 0, 0, 0 },
    { 60, 65, 65, 56, 56, 42, 42 },
    { 115, 120, 120, 112, 109, 96, 93 },
    { 170, 175, 175, 167, 166, 149, 149 },
    { 225, 229, 229, 221, 222, 205, 205 },
    { 280, 287, 285, 278, 278, 263, 263 },
    { 340, 345, 345, 334, 334, 314, 314 },
    { 396, 400, 400, 389, 389, 373, 373 },
    { 454, 458, 455, 445, 445, 429, 429 },
    { 509, 515, 515, 505, 505, 489, 489 },
} };

const ColumnPlaces& places(int column)
{
    return kPlaces.at(std::size_t(column - 1));
}

// The largest figure, either way, that the chart takes from its texts.
constexpr int kLargestFigure = 1000;

const std::string& element(const std::vector<std::string>& values, std::size_t index)
{
    static const std::string empty;
    return index < values.size() ? values[index] : empty;
}

} // namespace

ForecastChart::ForecastChart(const std::vector<std::string>& qxt, double screenWidth)
    : m_width(screenWidth)
    , m_step((screenWidth - 320) / 5)
{
    m_top = value(element(qxt, 0));
    m_bottom = value(element(qxt, 23));
    m_scale = scaleFor(m_top, m_bottom);
    m_drawsCurves = true;
    for (int column = 1; column <= kColumns; ++column) {
        m_highTexts[column - 1] = element(qxt, column == 1 ? 10 : std::size_t(column - 1));
        m_lowTexts[column - 1] = element(qxt, column == 1 ? 20 : std::size_t(column + 9));
        m_drawsCurves = m_drawsCurves && figure(m_highTexts[column - 1]) && figure(m_lowTexts[column - 1]);
    }
}

int ForecastChart::value(const std::string& text)
{
    // Figures no chart can hold read as missing, like text that is no number.
    return figure(text).value_or(0);
}

std::optional<int> ForecastChart::figure(const std::string& text)
{
    // intValue-like: leading blanks, a sign and the digits that follow.
    std::size_t start = text.find_first_not_of(" \t\n");
    if (start == std::string::npos)
        return std::nullopt;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (*first == '+')
        ++first;
    int result = 0;
    auto [end, error] = std::from_chars(first, last, result);
    if (error != std::errc())
        return std::nullopt;
    auto bounded = qk::boundedInteger(result, -kLargestFigure, kLargestFigure);
    return bounded ? std::optional<int>(int(*bounded)) : std::nullopt;
}

int ForecastChart::scaleFor(int top, int bottom)
{
    // Texts from the answer may hold any figure: a span that is none or too wide to draw gives no line.
    long long span = static_cast<long long>(top) - bottom;
    if (span == 0 || span > 2 * kLargestFigure || span < -2 * kLargestFigure)
        return 0;
    return static_cast<int>(150 / span);
}

const std::string& ForecastChart::highText(int column) const
{
    return m_highTexts.at(std::size_t(column - 1));
}

const std::string& ForecastChart::lowText(int column) const
{
    return m_lowTexts.at(std::size_t(column - 1));
}

int ForecastChart::high(int column) const
{
    return value(highText(column));
}

int ForecastChart::low(int column) const
{
    return value(lowText(column));
}

std::string ForecastChart::highLabel(int column) const
{
    return m_drawsCurves ? highText(column) + "°" : std::string();
}

std::string ForecastChart::lowLabel(int column) const
{
    return m_drawsCurves ? lowText(column) + "°" : std::string();
}

qk::Rect ForecastChart::highLabelFrame(int column) const
{
    return { shift(column, places(column).labels), double(offset(high(column)) + 105), 42, 30 };
}

qk::Rect ForecastChart::lowLabelFrame(int column) const
{
    return { shift(column, places(column).labels), double(offset(low(column)) + 145), 42, 30 };
}

qk::Rect ForecastChart::dayPictureFrame(int column) const
{
    return { shift(column, places(column).dayPicture), double(offset(high(column)) + 80), 30, 27 };
}

qk::Rect ForecastChart::nightPictureFrame(int column) const
{
    return { shift(column, places(column).nightPicture), double(offset(low(column)) + 170), 30, 27 };
}

double ForecastChart::weekCaptionX(int column) const
{
    return shift(column, places(column).weekCaption);
}

double ForecastChart::dateCaptionX(int column) const
{
    return shift(column, places(column).dateCaption);
}

double ForecastChart::dayWordX(int column) const
{
    return shift(column, places(column).dayWord);
}

double ForecastChart::nightWordX(int column) const
{
    return shift(column, places(column).nightWord);
}

qk::Point ForecastChart::highPoint(int column) const
{
    return { curveX(column), double(offset(high(column)) + 40) };
}

qk::Point ForecastChart::lowPoint(int column) const
{
    return { curveX(column), double(offset(low(column)) + 40) };
}

qk::Rect ForecastChart::highDot(int column) const
{
    return { curveX(column), double(offset(high(column)) + 39), 3, 3 };
}

qk::Rect ForecastChart::lowDot(int column) const
{
    return { curveX(column), double(offset(low(column)) + 39), 3, 3 };
}

namespace ForecastTexts {

namespace {

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string picture(const std::string& word, const char* sunny, const char* cloudy)
{
    if (startsWith(word, "晴"))
        return sunny;
    if (startsWith(word, "多云"))
        return cloudy;
    if (startsWith(word, "雷阵雨"))
        return "雷阵雨";
    if (endsWith(word, "雨"))
        return "雨";
    if (endsWith(word, "雪"))
        return "雪";
    return "阴";
}

} // namespace

std::string returnWeatherString(const std::string& word)
{
    return word == "大部多云" || word == "晴间多云" ? "多云" : word;
}

std::string getimageday(const std::string& word)
{
    return picture(word, "晴白天", "多云白天");
}

std::string getimagenight(const std::string& word)
{
    return picture(word, "晴晚上", "多云晚上");
}

std::string week(const std::string& digit)
{
    static const std::array<const char*, 6> names { "周一", "周二", "周三", "周四", "周五", "周六" };
    if (!digit.empty() && digit[0] >= '1' && digit[0] <= '6')
        return names[std::size_t(digit[0] - '1')];
    return "周日";
}

int getDayCountOfaMonth(int year, int month)
{
    return QKGlobal::getDayCountOfaMonth(month, year);
}

std::vector<std::string> weekCaptions(int weekday)
{
    std::vector<std::string> captions;
    for (int ahead = 2; ahead <= 8; ++ahead)
        captions.push_back(week(std::to_string((weekday - 1 + ahead) % 7 + 1)));
    return captions;
}

std::vector<std::string> dateCaptions(int year, int month, int day)
{
    int length = getDayCountOfaMonth(year, month);
    std::vector<std::string> captions;
    for (int ahead = 2; ahead <= 8; ++ahead) {
        int next = day + ahead;
        captions.push_back(std::to_string(next > length ? next - length : next) + "日");
    }
    return captions;
}

std::string lifeIndexText(int row, const std::string& brief, bool traditional)
{
    struct Row {
        const char* name[2];
        const char* error[2];
    };
    static const std::array<Row, 5> rows { {
        { { " 紫外线", " 紫外線" }, { " 紫外线网络异常", " 紫外線網絡異常" } },
        { { "洗车指数", "洗車指數" }, { "洗车指数网络异常", "洗車指數網絡異常" } },
        { { "旅行指数", "旅行指數" }, { "旅行指数网络异常", "旅行指數網絡異常" } },
        { { "感冒指数", "感冒指數" }, { "感冒指数网络异常", "感冒指數網絡異常" } },
        { { "运动指数", "運動指數" }, { "运动指数网络异常", "運動指數網絡異常" } },
    } };
    const Row& entry = rows.at(std::size_t(row));
    int script = traditional ? 1 : 0;
    return brief.empty() ? entry.error[script] : entry.name[script] + brief;
}

std::string recommendedText(bool traditional)
{
    return traditional ? "精品屋推薦" : "精品屋推荐";
}

bool cacheBelongsTo(const std::string& cachedCityName, const std::string& cityName)
{
    return !cityName.empty() && startsWith(cachedCityName, cityName);
}

} // namespace ForecastTexts
