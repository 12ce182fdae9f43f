#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The twelve star signs and the day's fortune file of the content server.
namespace XingzuoFortune {

struct Sign {
    const char* name; // simplified, whatever the script
    const char* word; // in the file's path
};
// Index 0 白羊座 … 11 双鱼座.
const std::vector<Sign>& signs();
// "" outside 0 to 11.
std::string nameOf(long index);
std::string wordOf(long index);
// The sign a page shows for a stored index: 白羊座 for 0 and for any index outside the table.
std::string shownName(long index);

// Today's ("1.txt") or tomorrow's ("2.txt") file of a sign: "/Constellation/<word>/<n>.txt".
std::string filePath(long index, int day);

// Element 0 of a day file.
struct Record {
    long fortune = 0, love = 0, work = 0, money = 0;
    std::string color, number, helth, xz, result_zongj;
};
// The body loses its line breaks and tabs and is read as a JSON array; nothing when it is no
// array or its element 0 is no object. Integers come as numbers or as decimal text.
std::optional<Record> parse(std::string_view body);
// Stars drawn for a value: 0 to 5.
int starCount(long value);
// The information page's star-sign card for a sign and its record.
std::vector<std::string> card(long index, const Record& record);

// Documents/myXinZuo.plist: the chosen index (0 when missing, empty or not a number), and the
// choice stored with the file's other keys kept. The resource seeds a missing file.
long chosenSign();
bool storeChosenSign(long index);

} // namespace XingzuoFortune
