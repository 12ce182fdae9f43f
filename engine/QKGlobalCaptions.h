#pragma once

#include "platform/foundation/PropertyList.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

// Captions (every user-visible text, by key) and the description lists, each in the script the
// settings choose: the simplified list, or its traditional twin whose name ends in "FT".
namespace QKGlobal {

// The caption list of the current script, loaded on first use; Null when the bundle lacks it.
qk::Plist GetGlobalDictJTCaption();
// The simplified caption list, whatever the script.
qk::Plist GetGlobalDictJTCaptionAgain();

// "" for an empty key, or a key the list lacks.
std::string GetCaptionByKey(const std::string& key);
// The key whose caption is `value` (one trailing blank ignored), looked up in the current list
// and then in the simplified one; "" when none.
std::string GetCaptionByValue(const std::string& value);

// Where the functions that glue captions into texts look them up: by key, and back from a text
// to its key. The application's are GetCaptionByKey and GetCaptionByValue; a deliverable with
// caption lists of its own (the widget) passes its CaptionLists.
struct CaptionSource {
    std::function<std::string(const std::string&)> byKey;
    std::function<std::string(const std::string&)> byValue;
};
const CaptionSource& ApplicationCaptions();

// Two caption lists held by their owner: the list of its script and the simplified one, with the
// lookups of GetCaptionByKey and GetCaptionByValue over them.
class CaptionLists {
public:
    CaptionLists() = default;
    CaptionLists(qk::Plist current, qk::Plist simplified);

    const qk::Plist& current() const { return m_current; }
    const qk::Plist& simplified() const { return m_simplified; }
    std::string byKey(const std::string& key) const;
    std::string byValue(const std::string& value) const;
    // Lookups over these lists; they must outlive the source.
    CaptionSource source() const;

private:
    qk::Plist m_current;
    qk::Plist m_simplified;
    std::unordered_map<std::string, std::string> m_reverseCurrent;
    std::unordered_map<std::string, std::string> m_reverseSimplified;
};

// Festival names: simplified → traditional, from the reference database; held for the process.
qk::Plist GEtGlobalJieRiDataBase();
// The simplified name of a traditional festival name; none when the table lacks it.
std::optional<std::string> GEtGlobalJieRiJianTiName(const std::string& traditionalName);
// Forgets the festival names (tests, and the host after changing the sandbox).
void ForgetJieRiDataBase();

// Drops every caption text and every list chosen by the script, so the next use reloads them in
// the script now set.
void ClearCaption();
// Rises with every ClearCaption. Families that keep caption texts of their own (day names,
// term names, stems and branches, star signs) remember the generation they loaded at and
// reload when it has moved on.
std::uint64_t CaptionGeneration();

// Description lists: dictionaries from the bundle, Null when the list is missing.
qk::Plist GetJieRiDescaption();
qk::Plist GetJieDescaption();
qk::Plist GetShuDescaption();
qk::Plist GetNiuDescaption();
qk::Plist GetHuDescaption();
qk::Plist GetTuDescaption();
qk::Plist GetLongDescaption();
qk::Plist GetSheDescaption();
qk::Plist GetMaDescaption();
qk::Plist GetYangDescaption();
qk::Plist GetHouDescaption();
qk::Plist GetJiDescaption();
qk::Plist GetGouDescaption();
qk::Plist GetZhuDescaption();
qk::Plist GetJiaRiList();
qk::Plist GetXingXiuList();

} // namespace QKGlobal
