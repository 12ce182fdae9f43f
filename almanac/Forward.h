#pragma once

// The almanac's classes, for headers that only name them.
enum class AlmanacScript;
enum class AlmanacError;
class DayAlmanac;
class PengzuTaboos;
struct HourVerdict;
struct DayClash;
