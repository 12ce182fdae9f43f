#pragma once

// Every text of the almanac exists in the simplified and the traditional script; the numbers
// behind them (indexes, ages, years) are the same in both.
enum class AlmanacScript { Simplified, Traditional };

// The script the settings choose: the setting 0 is simplified, any other value traditional.
AlmanacScript currentAlmanacScript();
