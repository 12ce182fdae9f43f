#pragma once

// Rows of the tables that earlier releases of the application carried. The generator compares its
// results with them so that every change of a shipped date is listed and explained
// (resources/README.md, "Calendar tables").

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace legacy {

// Year rows in the 19-digit layout of the lunar year table, as shipped.
inline constexpr std::array<std::pair<int, std::string_view>, 18> kYearRows { {
    { 1810, "0110010010110060130" },
    { 1869, "1001011101110000206" },
    { 1900, "0100101101101080131" },
    { 1901, "0100101011100000219" },
    { 1915, "1011010101000000214" },
    { 1916, "1101011010100000203" },
    { 1920, "0100100101110000220" },
    { 1987, "1010110110101060129" },
    { 1989, "1001010101110000206" },
    { 2000, "1100100101100000205" },
    { 2013, "1010110101010000210" },
    { 2017, "0101001010111060128" },
    { 2020, "0111010010101040125" },
    { 2023, "0100110110101020122" },
    { 2025, "1010010101110060129" },
    { 2033, "1000101011101070131" },
    { 2037, "1110001001010000215" },
    { 2100, "1101010100100000205" },
} };
inline constexpr std::pair<int, std::string_view> kLastYearRow { 2172, "1101010100100000209" };

// The lunar years 1810-1868 and 1870-1899 were shipped as copies of the rows 60 or 120 years later.
constexpr int copySourceYear(int year)
{
    return year < 1870 ? year + 120 : year + 60;
}

// The date pickers' table for 1901-2050: month-size mask (bit m-1 set = month m has 30 days, the
// leap month in the slot after its namesake) and leap month. Lunar 2000-01-01 is 2000-02-05.
struct MaskRow {
    std::uint16_t mask;
    std::uint8_t leap;
};
inline constexpr int kMaskFirstYear = 1901;
inline constexpr std::array<MaskRow, 150> kMaskRows { {
    // 1901-1950
    { 0x0752, 0 },
    { 0x0EA5, 0 },
    { 0x164A, 5 },
    { 0x064B, 0 },
    { 0x0A9B, 0 },
    { 0x1556, 4 },
    { 0x056A, 0 },
    { 0x0B59, 0 },
    { 0x1752, 2 },
    { 0x0752, 0 },
    { 0x1B25, 6 },
    { 0x0B25, 0 },
    { 0x0A4B, 0 },
    { 0x12AB, 5 },
    { 0x0AAD, 0 },
    { 0x056A, 0 },
    { 0x0B69, 2 },
    { 0x0DA9, 0 },
    { 0x1D92, 7 },
    { 0x0D92, 0 },
    { 0x0D25, 0 },
    { 0x1A4D, 5 },
    { 0x0A56, 0 },
    { 0x02B6, 0 },
    { 0x15B5, 4 },
    { 0x06D4, 0 },
    { 0x0EA9, 0 },
    { 0x1E92, 2 },
    { 0x0E92, 0 },
    { 0x0D26, 6 },
    { 0x052B, 0 },
    { 0x0A57, 0 },
    { 0x12B6, 5 },
    { 0x0B5A, 0 },
    { 0x06D4, 0 },
    { 0x0EC9, 3 },
    { 0x0749, 0 },
    { 0x1693, 7 },
    { 0x0A93, 0 },
    { 0x052B, 0 },
    { 0x0A5B, 6 },
    { 0x0AAD, 0 },
    { 0x056A, 0 },
    { 0x1B55, 4 },
    { 0x0BA4, 0 },
    { 0x0B49, 0 },
    { 0x1A93, 2 },
    { 0x0A95, 0 },
    { 0x152D, 7 },
    { 0x0536, 0 },
    // 1951-2000
    { 0x0AAD, 0 },
    { 0x15AA, 5 },
    { 0x05B2, 0 },
    { 0x0DA5, 0 },
    { 0x1D4A, 3 },
    { 0x0D4A, 0 },
    { 0x0A95, 8 },
    { 0x0A97, 0 },
    { 0x0556, 0 },
    { 0x0AB5, 6 },
    { 0x0AD5, 0 },
    { 0x06D2, 0 },
    { 0x0EA5, 4 },
    { 0x0EA5, 0 },
    { 0x064A, 0 },
    { 0x0C97, 3 },
    { 0x0A9B, 0 },
    { 0x155A, 7 },
    { 0x056A, 0 },
    { 0x0B69, 0 },
    { 0x1752, 5 },
    { 0x0B52, 0 },
    { 0x0B25, 0 },
    { 0x164B, 4 },
    { 0x0A4B, 0 },
    { 0x14AB, 8 },
    { 0x02AD, 0 },
    { 0x056D, 0 },
    { 0x0B69, 6 },
    { 0x0DA9, 0 },
    { 0x0D92, 0 },
    { 0x1D25, 4 },
    { 0x0D25, 0 },
    { 0x1A4D, 10 },
    { 0x0A56, 0 },
    { 0x02B6, 0 },
    { 0x05B5, 6 },
    { 0x06D5, 0 },
    { 0x0EC9, 0 },
    { 0x1E92, 5 },
    { 0x0E92, 0 },
    { 0x0D26, 0 },
    { 0x0A56, 3 },
    { 0x0A57, 0 },
    { 0x14D6, 8 },
    { 0x035A, 0 },
    { 0x06D5, 0 },
    { 0x16C9, 5 },
    { 0x0749, 0 },
    { 0x0693, 0 },
    // 2001-2050
    { 0x152B, 4 },
    { 0x052B, 0 },
    { 0x0A5B, 0 },
    { 0x155A, 2 },
    { 0x056A, 0 },
    { 0x1B55, 7 },
    { 0x0BA4, 0 },
    { 0x0B49, 0 },
    { 0x1A93, 5 },
    { 0x0A95, 0 },
    { 0x052D, 0 },
    { 0x0AAD, 4 },
    { 0x0AAD, 0 },
    { 0x15AA, 9 },
    { 0x05D2, 0 },
    { 0x0DA5, 0 },
    { 0x1D4A, 6 },
    { 0x0D4A, 0 },
    { 0x0C95, 0 },
    { 0x152E, 4 },
    { 0x0556, 0 },
    { 0x0AB5, 0 },
    { 0x15B2, 2 },
    { 0x06D2, 0 },
    { 0x0EA9, 6 },
    { 0x0725, 0 },
    { 0x064B, 0 },
    { 0x0C97, 5 },
    { 0x0CAB, 0 },
    { 0x055A, 0 },
    { 0x0AD6, 3 },
    { 0x0B69, 0 },
    { 0x1752, 11 },
    { 0x0B52, 0 },
    { 0x0B25, 0 },
    { 0x1A4B, 6 },
    { 0x0A4B, 0 },
    { 0x04AB, 0 },
    { 0x055B, 5 },
    { 0x05AD, 0 },
    { 0x0B6A, 0 },
    { 0x1B52, 2 },
    { 0x0D92, 0 },
    { 0x1D25, 7 },
    { 0x0D25, 0 },
    { 0x0A55, 0 },
    { 0x14AD, 5 },
    { 0x04B6, 0 },
    { 0x05B5, 0 },
    { 0x0DAA, 3 },
} };

// Solar-term bytes as shipped: first term day = 15 XOR high nibble, second = low nibble + 15.
inline constexpr std::array<std::pair<int, std::array<std::uint8_t, 12>>, 5> kTermRows { {
    { 1901, { 0x96, 0xb4, 0x96, 0xa6, 0x97, 0x97, 0x78, 0x79, 0x79, 0x69, 0x78, 0x77 } },
    { 1931, { 0x96, 0xa4, 0x96, 0x96, 0x97, 0x87, 0x79, 0x79, 0x79, 0x69, 0x78, 0x78 } },
    { 2000, { 0x96, 0xb4, 0xa5, 0xb5, 0xa6, 0xa6, 0x87, 0x88, 0x88, 0x78, 0x87, 0x86 } },
    { 2020, { 0x95, 0xb4, 0xa5, 0xb4, 0xa5, 0xa6, 0x97, 0x87, 0x87, 0x78, 0x87, 0x96 } },
    { 2100, { 0xa5, 0xb3, 0xa5, 0xa4, 0xa6, 0xa6, 0x88, 0x88, 0x88, 0x78, 0x87, 0x87 } },
} };

// The date pickers' solar-term bytes: first term day = high nibble, second = low nibble + 15.
inline constexpr std::array<std::pair<int, std::array<std::uint8_t, 12>>, 6> kPickerTermRows { {
    { 1901, { 0x66, 0x44, 0x66, 0x56, 0x67, 0x67, 0x88, 0x89, 0x89, 0x99, 0x88, 0x87 } },
    { 2000, { 0x66, 0x44, 0x55, 0x45, 0x56, 0x56, 0x77, 0x78, 0x78, 0x88, 0x77, 0x76 } },
    { 2020, { 0x65, 0x44, 0x55, 0x44, 0x55, 0x56, 0x67, 0x77, 0x77, 0x88, 0x77, 0x76 } },
    { 2033, { 0x55, 0x33, 0x55, 0x45, 0x56, 0x56, 0x78, 0x78, 0x78, 0x88, 0x77, 0x76 } },
    { 2034, { 0x55, 0x43, 0x55, 0x55, 0x56, 0x56, 0x78, 0x88, 0x78, 0x88, 0x77, 0x77 } },
    { 2050, { 0x55, 0x33, 0x55, 0x45, 0x56, 0x56, 0x77, 0x78, 0x88, 0x88, 0x77, 0x77 } },
} };

// Nines and dog days as shipped (24 digits a year).
inline constexpr std::array<std::pair<int, std::string_view>, 3> kNinesRows { {
    { 1931, "091827051423041424132331" },
    { 2000, "101928061524041424132231" },
    { 2020, "091827051423031626152130" },
} };

// The first entries of the New Year's Eve list (MMDD, from 1930).
inline constexpr std::array<std::pair<int, std::string_view>, 3> kNewYearsEve { {
    { 1930, "0129" },
    { 1931, "0216" },
    { 1932, "0205" },
} };

} // namespace legacy
