/*
 * Checks the converters through whole pages of field texts, so reading, arithmetic, rounding and
 * formatting are tested together. For accepted numbers a field name is turned into its tag, the
 * text is typed into an otherwise empty page, the edit is ended, and the resulting texts are
 * compared as exact strings. Refused texts start from a page full of old results instead, to show
 * that these vanish. The text and rounding helpers are also called directly with border values.
 */
#include "tools/UnitConversion.h"

#include <gtest/gtest.h>

namespace {

using namespace UnitConversion;

// The fields of a page after typing `text` into the field `tag` and ending the edit.
Fields edited(Quantity quantity, int tag, const std::string& text)
{
    // The page starts with one empty text per unit, and the typed text goes in after that loop,
    // which would otherwise wipe it. The answer of the edit is dropped, so a refusal would show
    // here only as emptied fields.
    Fields fields;
    for (const auto& unit : table(quantity).units)
        fields[unit.tag] = "";
    fields[tag] = text;
    textFiledReturnEditing(quantity, tag, fields);
    return fields;
}

// Looks a field up by its outlet name, because a tag has a meaning only within its page: 12 is
// used on the Length, Temperature and DataSize pages alike.
int tagOf(Quantity quantity, std::string_view field)
{
    for (const auto& unit : table(quantity).units) {
        if (field == unit.field)
            return unit.tag;
    }
    // ADD_FAILURE marks the test as failed and lets the function reach its return; the fatal
    // macros return without a value and so compile only in void functions.
    ADD_FAILURE() << "no field " << field;
    return 0;
}

// Each case checks just the fields it lists. From 1 in textfieldMa, textfieldMi gets 0.9144, and
// textfieldGongLi, a thousandth of that, is 0.0009144 and shows 0.0009.
TEST(UnitConversion, EditsFillEveryFieldWithTheDefinedFactors)
{
    struct Case {
        Quantity quantity;
        const char* typedInto;
        const char* text;
        std::vector<std::pair<const char*, const char*>> expected;
    };
    const Quantity L = Quantity::Length, W = Quantity::Weight, C = Quantity::Capacity, A = Quantity::Area,
                   D = Quantity::DataSize, T = Quantity::Temperature;
    // The expected texts also pin down what is not rounded. With 10 in textfieldCun, textfieldMi
    // shows 0.3333 but textfieldHaoMi shows 333.3333; going through the shown text would give
    // 333.3. A typed 1.23456 stays whole in textfieldMu, while textfieldPingFangMi turns it into
    // 1.2346.
    const std::vector<Case> cases {
        { L, "textfieldMa", "1",
            { { "textfieldMi", "0.9144" }, { "textfieldGongLi", "0.0009" }, { "textfieldNiMi", "91.44" },
                { "textfieldLi", "0.0018" }, { "textfieldHaoMi", "914.4" }, { "textfieldYingLi", "0.0006" },
                { "textfieldHaiLi", "0.0005" }, { "textfieldCun", "27.432" }, { "textfieldYingCun", "36" },
                { "textfieldChi", "2.7432" }, { "textfieldYingChi", "3" }, { "textfieldZhang", "0.2743" },
                { "textfieldMa", "1" } } },
        { L, "textfieldMi", "1",
            { { "textfieldYingCun", "39.3701" }, { "textfieldYingChi", "3.2808" }, { "textfieldMa", "1.0936" },
                { "textfieldCun", "30" }, { "textfieldZhang", "0.3" } } },
        { L, "textfieldMi", "-5",
            { { "textfieldGongLi", "-0.005" }, { "textfieldMa", "-5.4681" }, { "textfieldYingCun", "-196.8504" } } },
        { L, "textfieldHaoMi", "0.0001",
            { { "textfieldMi", "0" }, { "textfieldGongLi", "0" }, { "textfieldYingCun", "0" },
                { "textfieldHaoMi", "0.0001" } } },
        { L, "textfieldChi", "1.50", { { "textfieldChi", "1.5" }, { "textfieldMi", "0.5" } } },
        { W, "textfieldBang", "1",
            { { "textfieldJin", "0.9072" }, { "textfieldKe", "453.5924" }, { "textfieldGongJin", "0.4536" },
                { "textfieldQianKe", "0.4536" }, { "textfieldAngSi", "16" } } },
        { W, "textfieldJin", "1",
            { { "textfieldKe", "500" }, { "textfieldGongJin", "0.5" }, { "textfieldDan", "0.01" },
                { "textfieldLiang", "10" }, { "textfieldAngSi", "17.637" }, { "textfieldQian", "100" },
                { "textfieldBang", "1.1023" }, { "textfieldChangDun", "0.0005" }, { "textfieldDun", "0.0005" },
                { "textfieldDuanDun", "0.0006" }, { "textfieldHaoKe", "500000" } } },
        { W, "textfieldDuanDun", "1", { { "textfieldJin", "1814.3695" } } }, // not the old 1814.3749
        { C, "textfieldMeiJiaLun", "1",
            { { "textfieldSheng", "3.7854" }, { "textfieldLiFangYingCun", "231" }, { "textfieldKuaTuo", "4" },
                { "textfieldPinTuo", "8" }, { "textfieldAngSiYeTi", "128" }, { "textfieldJiEr", "32" } } },
        { C, "textfieldSheng", "1",
            { { "textfieldMeiJiaLun", "0.2642" }, { "textfieldYingJiaLun", "0.22" },
                { "textfieldLiFangYingCun", "61.0237" }, { "textfieldLiFangYingChi", "0.0353" },
                { "textfieldTong", "0.0063" } } },
        { A, "textfieldYingMu", "1", { { "textfieldPingFangYingChi", "43560" }, { "textfieldMu", "6.0703" } } },
        { A, "textfieldMu", "1", { { "textfieldPingFangMi", "666.6667" }, { "textfieldGongQing", "0.0667" } } },
        { A, "textfieldPingFangMi", "1.23456", { { "textfieldPingFangMi", "1.2346" } } },
        { A, "textfieldMu", "1.23456", { { "textfieldMu", "1.23456" } } },
        { D, "textfieldB", "1", { { "textfieldM", "0" }, { "textfieldK", "0.001" }, { "textfieldB", "1" } } },
        { D, "textfieldM", "1", { { "textfieldK", "1024" }, { "textfieldG", "0.001" }, { "textfieldT", "0" } } },
        // Carried at full precision, so units defined from one another meet exactly.
        { D, "textfieldK", "1", { { "textfieldB", "1024" }, { "textfieldM", "0.001" } } },
        { L, "textfieldCun", "10", { { "textfieldHaoMi", "333.3333" }, { "textfieldMi", "0.3333" } } },
        { C, "textfieldJiEr", "1", { { "textfieldMeiJiaLun", "0.0313" }, { "textfieldAngSiYeTi", "4" } } },
        { W, "textfieldHaoKe", "1", { { "textfieldKe", "0.001" }, { "textfieldJin", "0" } } },
        { T, "textFieldHuaShi", "98.6", { { "textFieldSheShi", "37" } } },
        { T, "textFieldHuaShi", "100", { { "textFieldSheShi", "37.7778" } } },
        { T, "textFieldHuaShi", "0", { { "textFieldSheShi", "-17.7778" } } },
        { T, "textFieldSheShi", "37", { { "textFieldHuaShi", "98.6" } } },
        { T, "textFieldSheShi", "-40", { { "textFieldHuaShi", "-40" } } },
        { T, "textFieldSheShi", "100.0", { { "textFieldHuaShi", "212" }, { "textFieldSheShi", "100" } } },
    };
    for (const auto& c : cases) {
        // The checks below sit in a loop, so their own position does not tell which case failed;
        // the trace adds page, field and typed text to the message.
        SCOPED_TRACE(std::string(table(c.quantity).pageClass) + " " + c.typedInto + " " + c.text);
        // A new page for each case, so no text left by an earlier case can satisfy a check.
        auto fields = edited(c.quantity, tagOf(c.quantity, c.typedInto), c.text);
        for (const auto& [field, text] : c.expected)
            EXPECT_EQ(fields[tagOf(c.quantity, field)], text) << field;
    }
}

// An empty text is no refusal: a refusal would empty field 12, while here its 7 has to survive
// both calls.
TEST(UnitConversion, EmptyAndUnknownEditsChangeNothing)
{
    Fields fields { { 11, "" }, { 12, "7" } };
    EXPECT_EQ(textFiledReturnEditing(Quantity::Length, 11, fields), Refusal::None);
    EXPECT_EQ(fields[12], "7");
    // Tag 99 is neither in the map nor a unit of the page.
    textFiledReturnEditing(Quantity::Length, 99, fields);
    EXPECT_EQ(fields[12], "7");
}

// Every text goes into field 12 of a page whose other fields hold 7, first through the end of an
// edit, then, except for Temperature, through the unit's handler.
TEST(UnitConversion, AFieldHoldsOneNumberOrTheEditIsRefusedAndNoOtherFieldShowsAResult)
{
    // Digits are counted from the first one that is not zero: 0.1234567890123456 has sixteen and
    // is refused, its leading 0 left out. The range cases differ in where they fail: 1e999 cannot
    // be read into a double at all, while 1e307 can, and overflows only when multiplied by 1024 to
    // the fourth, about 1.1e12.
    struct Case {
        Quantity quantity;
        const char* text;
        Refusal refusal;
    } cases[] = {
        { Quantity::Length, "1.2.3", Refusal::NotANumber },
        { Quantity::Length, "-", Refusal::NotANumber },
        { Quantity::Length, ".", Refusal::NotANumber },
        { Quantity::Length, "+.", Refusal::NotANumber },
        { Quantity::Length, "abc", Refusal::NotANumber },
        { Quantity::Length, "2.5km", Refusal::NotANumber },
        { Quantity::Length, "1e", Refusal::NotANumber },
        { Quantity::Length, "inf", Refusal::NotANumber },
        { Quantity::Length, "nan", Refusal::NotANumber },
        { Quantity::Length, "0x10", Refusal::NotANumber },
        { Quantity::Temperature, "1.2.3", Refusal::NotANumber },
        { Quantity::Temperature, "-", Refusal::NotANumber },
        // Forty digits: a double keeps fifteen of them.
        { Quantity::Length, "1234567890123456789012345678901234567890", Refusal::TooManyDigits },
        { Quantity::Length, "0.1234567890123456", Refusal::TooManyDigits },
        { Quantity::Temperature, "1234567890123456", Refusal::TooManyDigits },
        { Quantity::Length, "1e999", Refusal::OutOfRange },
        // A number a double holds whose conversion it does not: 10^307 T in B.
        { Quantity::DataSize, "1e307", Refusal::OutOfRange },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Fields fields;
        for (const auto& unit : table(c.quantity).units)
            fields[unit.tag] = "7";
        // Written after the loop, which puts a 7 into field 12 as well.
        fields[12] = c.text;
        EXPECT_EQ(textFiledReturnEditing(c.quantity, 12, fields), c.refusal);
        EXPECT_EQ(fields[12], c.text); // left as typed, for the user to mend
        // The 7s were the results of an earlier number, not of this text.
        for (const auto& unit : table(c.quantity).units) {
            if (unit.tag != 12) {
                EXPECT_EQ(fields[unit.tag], "") << unit.tag;
            }
        }
        // No case in the table expects Refusal::None, the one answer that has no message.
        EXPECT_FALSE(refusalText(c.refusal).empty());
        // A unit's handler refuses the same way.
        for (const auto& unit : table(c.quantity).units)
            fields[unit.tag] = "7";
        // The first call emptied the other fields, so the 7s had to be put back; without them the
        // check of field 11 would pass even if unitChange did nothing.
        fields[12] = c.text;
        if (c.quantity != Quantity::Temperature) {
            EXPECT_EQ(unitChange(c.quantity, 12, fields), c.refusal);
            EXPECT_EQ(fields[12], c.text);
            EXPECT_EQ(fields[11], "");
        }
    }
    // Halves and these whole numbers are exact in binary, so comparing doubles with EXPECT_EQ is
    // sound here.
    EXPECT_EQ(readNumber(" -.5 ").value, -0.5);
    EXPECT_EQ(readNumber("-.5").refusal, Refusal::None);
    EXPECT_EQ(readNumber("1.5e3").value, 1500);
    // Zeros around the digits carry nothing the sums could lose.
    EXPECT_EQ(readNumber("000123456789012345.000000").refusal, Refusal::None);
    // Twenty-two digits are accepted because only the leading 1 is significant; the zeros after it
    // just give the size.
    EXPECT_EQ(readNumber("1000000000000000000000").value, 1e21);
}

// Covers the change from fixed-point to exponent and the cut to fifteen digits: 123456789012345 ×
// 1024 is 126419751948641280, shown as 1.26419751948641e+17. The last case rounds a tiny negative
// value to 0, which must appear without a minus sign.
TEST(UnitConversion, ResultsShowNoMoreDigitsThanTheSumsHold)
{
    struct Case {
        Quantity quantity;
        const char* typedInto;
        const char* text;
        const char* checked;
        const char* expected;
    } cases[] = {
        // 999999999999999 square miles in square metres: 2.589988110336e21, not 22 digits of noise.
        { Quantity::Area, "textfieldPingFangYingLi", "999999999999999", "textfieldPingFangMi", "2.589988110336e+21" },
        { Quantity::DataSize, "textfieldT", "1000000", "textfieldB", "1.099511627776e+18" },
        { Quantity::DataSize, "textfieldM", "123456789012345", "textfieldK", "1.26419751948641e+17" },
        { Quantity::Length, "textfieldGongLi", "123456789012.345", "textfieldMi", "123456789012345" },
        { Quantity::Length, "textfieldMi", "123456789012.345", "textfieldNiMi", "12345678901234.5" },
        { Quantity::Length, "textfieldMi", "1e21", "textfieldGongLi", "1e+18" },
        { Quantity::Length, "textfieldMi", "-1e21", "textfieldGongLi", "-1e+18" },
        { Quantity::Length, "textfieldMi", "-0.00001", "textfieldGongLi", "0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto fields = edited(c.quantity, tagOf(c.quantity, c.typedInto), c.text);
        EXPECT_EQ(fields[tagOf(c.quantity, c.checked)], c.expected);
        for (const auto& [tag, text] : fields) {
            // Only digits before the exponent count. Without an e, find gives npos and substr
            // takes the whole text; 2.589988110336e+21 counts 13.
            std::size_t digits = 0;
            for (char ch : text.substr(0, text.find('e')))
                digits += ch >= '0' && ch <= '9';
            // The bound is wider than kSignificantDigits because zeros in front count here too:
            // 0.0009 has five digits but one significant one.
            EXPECT_LE(digits, 18u) << text; // the width of a field
        }
    }
}

// The limit shows in 5.0000000: six of its seven zeros go, so the point is not last and stays. The
// zeros of 100 are kept, as they carry its size.
TEST(UnitConversion, ChangeDoubleTrimsAtMostSixZeros)
{
    struct Case {
        const char* text;
        const char* trimmed;
    } cases[] = { { "12.000000", "12" }, { "0.500000", "0.5" }, { "1.234500", "1.2345" }, { ".", "" },
        { "5.0000000", "5.0" }, { "100", "100" }, { "", "" }, { "-5.468100", "-5.4681" } };
    for (const auto& c : cases)
        EXPECT_EQ(changeDouble(c.text), c.trimmed) << c.text;
    // floor(-177777.7 + 0.5) is -177778, so the result is -17.7778.
    EXPECT_EQ(r4(-17.77777), -17.7778);
    // 10^15 is the first value written with an exponent; one less, with its fifteen digits, is
    // still written out.
    EXPECT_EQ(numberText(1e15), "1e+15");
    EXPECT_EQ(numberText(999999999999999), "999999999999999");
}

} // namespace
