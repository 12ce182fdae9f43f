#pragma once

#include <string>
#include <vector>

// Caption texts that the calendar families cut apart by position (day names, month letters, term
// names, stems, branches, animals), split into characters once and kept until the captions are
// reloaded in another script.
namespace QKGlobal::CalendarCaptions {

const std::vector<std::string>& characters(const std::string& key);
// Characters [index, index + count) of the caption; "" when the caption is too short.
std::string slice(const std::string& key, std::size_t index, std::size_t count = 1);
// Forgets one caption so that the next use fetches it again.
void reload(const std::string& key);

} // namespace QKGlobal::CalendarCaptions
