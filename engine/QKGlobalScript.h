#pragma once

#include <array>
#include <string>
#include <string_view>

// The script of every text the program shows. The caption and description lists come in both
// scripts already; everything else (texts built in code, downloaded content, settings values)
// is converted on its way to the screen, so a whole page follows the setting at once.
namespace QKGlobal {

// Words the calendar writes the same in both scripts, where OpenCC's conversion would change
// them: the branch 丑 (not 醜), the mansion 斗 (not 鬥), the stems of 年干 and 月干 (not 幹), 吃
// as the Pengzu sayings write it, and words of the traditional lists that the conversion, run a
// second time, would spoil (紀念 → 紀唸, 奧林匹克 → 奧林匹剋, 納采 → 納採). Reviewed one by one. The
// omen 凶 turns into 兇, as the almanac's own traditional tables write it.
inline constexpr std::array<std::string_view, 9> kKeptInTraditional { "丑", "斗", "年干", "月干", "吃", "紀念",
    "奧林匹克", "納采", "念佛" };
// Texts that stand alone as one word OpenCC reads as another, kept whole (inside a longer text
// the conversion reads them right): the length unit 里 (not 裏, "inside").
inline constexpr std::array<std::string_view, 1> kKeptWholeInTraditional { "里" };

// The list whose reviewed words the jokes are written in, built-in and downloaded alike: a joke
// on screen is qk::inWordsOf(text, kJokeWords).
inline constexpr std::string_view kJokeWords = "jrdesc";

// The text as the traditional script writes it: OpenCC's conversion, the kept words left as they
// are. A text OpenCC cannot convert comes back as given.
std::string ToTraditionalScript(std::string_view text);
// The text in the script the settings choose: as given in the simplified script.
std::string TextInScript(std::string_view text);
// The same for a text written in the words of a description list that has reviewed words (the
// jokes of "jrdesc"): the traditional script writes those words as its built-in twin does. The
// list's words are read from the bundle once; a list without them converts as TextInScript.
std::string TextInScript(std::string_view text, std::string_view words);
// The text with the list's reviewed words, whatever the setting; as ToTraditionalScript when the
// list has none or the words cannot be placed.
std::string ToTraditionalScript(std::string_view text, std::string_view words);
// Makes every text the views draw pass through TextInScript (the application, at start-up).
void ShowTextsInScript();
// The same for a process without the application's settings (the today widget), in the script
// it was handed: the simplified script draws every text as given.
void ShowTextsInScript(bool traditional);

} // namespace QKGlobal
