#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

// The unit converters' sums, without any view. A page's quantity lives only in the texts of its
// fields (tag → text); an edit of one field fills the others from the typed number at full
// precision, each rounded to what its field shows.
namespace UnitConversion {

enum class Quantity { Length, Weight, Capacity, Area, DataSize, Temperature };

// One unit of a page. Its value in the pivot unit is value × toPivot ÷ perPivot, and back
// value × perPivot ÷ toPivot: two exact numbers (lengths, masses and volumes of their definitions),
// so a round trip through the pivot loses nothing but the rounding of the texts.
struct Unit {
    int tag;
    const char* caption;
    const char* field; // the text field's outlet
    const char* highlight; // its highlight picture's outlet
    const char* handler; // the message that brings its field to the pivot
    double toPivot = 1;
    double perPivot = 1;
    bool rounded = true; // filled with four decimals (all but the milligram field)
};

struct Table {
    Quantity quantity;
    const char* pageClass;
    const char* title;
    std::vector<Unit> units; // the pivot first, then the fill order
    double extraScrollHeight; // 0 for the pages that do not scroll
};

const Table& table(Quantity quantity);
const std::vector<Table>& tables();

// A double holds 15 significant decimal digits whatever its size: a number typed with more, or a
// result written with more, would show digits the sums never had.
constexpr int kSignificantDigits = 15;

// Why a field's text was not converted.
enum class Refusal {
    None,
    NotANumber, // anything but one decimal number: "1.2.3", "-", ".", "2.5km"
    TooManyDigits, // more significant digits than kSignificantDigits
    OutOfRange, // the number, or one of its conversions, beyond what a double holds
};

// What a page tells the user about a refused text, or "" for none.
std::string refusalText(Refusal refusal);

// r4(v) = floor(v × 10000 + 0.5) ÷ 10000.
double r4(double value);

struct Reading {
    double value = 0;
    Refusal refusal = Refusal::None;
};
// The one decimal number a text holds (spaces around it allowed, an exponent too, as the results
// of large values are written), or why it holds none.
Reading readNumber(std::string_view text);
// "%f" of a value.
std::string formatF(double value);
// Trailing zeros of a number text cut, at most six, and a point left last: "12.000000" → "12".
std::string changeDouble(std::string_view text);
// A result as a field shows it: at most kSignificantDigits digits, fixed-point below 10^15 (with
// at most six decimals, trimmed), else with an exponent: "2.589988110336e+21".
std::string numberText(double value);

using Fields = std::map<int, std::string>;

// The end of an edit of the field `tag`: every other field in its own unit; the edited field keeps
// its trimmed text (the square-metre field shows its value with four decimals instead). An empty
// text or an unknown tag changes nothing; a refused text stays, every other field is emptied
// (no result of an earlier number stands beside it), and the answer says why.
Refusal textFiledReturnEditing(Quantity quantity, int tag, Fields& fields);
// A unit's handler (the pivot method for the pivot): every field from its field's number, the
// pivot last; a refused text empties the other fields and says why.
Refusal unitChange(Quantity quantity, int tag, Fields& fields);

} // namespace UnitConversion
